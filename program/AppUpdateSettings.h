#pragma once

#include "app/updater/UpdateSettings.h"

class AppSettings;

namespace dwel::config {
class Config;
}

// The updater's two settings over the application settings. Marking an update ready writes the
// settings file at once, so the hand-over at the next start sees it even after a crash.
class AppUpdateSettings : public core::UpdateSettings
{
public:
    AppUpdateSettings(AppSettings *settings, dwel::config::Config *config);

    bool autoUpdate() const override;
    bool readyToUpdate() const override;
    void setReadyToUpdate(bool ready) override;

private:
    AppSettings *m_settings;
    dwel::config::Config *m_config;
};
