#pragma once

#include <QString>

namespace selvano {

// The key-value preferences store.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual bool getBool(const QString& key, bool fallback) const = 0;
    // Throws when the store could not write the value.
    virtual void setBool(const QString& key, bool value) = 0;
};

// QSettings("Selvano", "Selvano"), written through at once.
class SettingsPreferences : public Preferences {
public:
    bool getBool(const QString& key, bool fallback) const override;
    void setBool(const QString& key, bool value) override;
};

// The store the program uses; tests replace it with an in-memory one.
Preferences& preferences();
void setPreferencesForTesting(Preferences* replacement); // nullptr restores the real store

} // namespace selvano
