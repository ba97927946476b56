#pragma once

namespace selvano {

// The intro-seen flag, the one setting kept in the preferences store.
class IntroService {
public:
    static constexpr const char* kKey = "has_seen_intro_v1";
    bool hasSeenIntro() const;
    // Throws when the store could not write the flag.
    void markSeen();
};

} // namespace selvano
