#pragma once

namespace selvano {

// Holds the implementation a system seam answers with: a test replacement first, then the
// desktop implementation registered at start-up, then a fallback that does nothing. Core code
// cannot construct widgets, so the desktop side registers itself from the GUI library.
template <class Interface> class SeamSlot {
public:
    Interface& get(Interface& fallback) const {
        if (m_testing)
            return *m_testing;
        return m_desktop ? *m_desktop : fallback;
    }
    void setDesktop(Interface* desktop) { m_desktop = desktop; }
    // Returns the replacement that was installed before, so a scope can restore it.
    Interface* setTesting(Interface* replacement) {
        Interface* previous = m_testing;
        m_testing = replacement;
        return previous;
    }

private:
    Interface* m_desktop = nullptr;
    Interface* m_testing = nullptr;
};

} // namespace selvano
