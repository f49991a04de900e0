#pragma once

namespace core {

// The two application settings the updater and the launcher use: "application.autoUpdate" and
// "application.readyToUpdate". The application's settings object provides them.
class UpdateSettings
{
public:
    virtual ~UpdateSettings() = default;
    virtual bool autoUpdate() const = 0;
    virtual bool readyToUpdate() const = 0;
    virtual void setReadyToUpdate(bool ready) = 0;
};

} // namespace core
