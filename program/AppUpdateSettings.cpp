/*
 * Forwards the updater's questions and its ready mark to the application settings, keeping no copy
 * here; both pointers are borrowed and have to outlive this object.
 */
#include "program/AppUpdateSettings.h"

#include "app/settings/AppSettings.h"
#include "foundation/config/Config.h"

AppUpdateSettings::AppUpdateSettings(AppSettings *settings, dwel::config::Config *config)
    : m_settings(settings), m_config(config)
{ }

bool AppUpdateSettings::autoUpdate() const
{
    return m_settings->applicationAutoUpdate();
}

bool AppUpdateSettings::readyToUpdate() const
{
    return m_settings->applicationReadyToUpdate();
}

void AppUpdateSettings::setReadyToUpdate(bool ready)
{
    m_settings->setApplicationReadyToUpdate(ready);
    m_config->sync();
}
