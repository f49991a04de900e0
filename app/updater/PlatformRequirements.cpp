/*
 * Turns the requirement text of a version into three numbers and a display string, and compares
 * the numbers with the running macOS.
 */
#include "app/updater/PlatformRequirements.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>

namespace core {

PlatformRequirements PlatformRequirements::parse(const QString &json)
{
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    PlatformRequirements requirements;
    requirements.displayText = object.value(QLatin1String("os_version_string")).toString();
    // toInt gives 0 for a value that is not a whole number, including a string such as "11".
    requirements.major = object.value(QLatin1String("version_major")).toInt();
    requirements.minor = object.value(QLatin1String("version_minor")).toInt();
    requirements.micro = object.value(QLatin1String("version_micro")).toInt();
    return requirements;
}

bool PlatformRequirements::isMetBy(int systemMajor, int systemMinor, int systemMicro) const
{
    // The first differing component decides: required 10.15.4 is met by 11.0.0, as 10 < 11, but
    // not by 10.15.3, as 4 <= 3 is false.
    if (major != systemMajor)
        return major < systemMajor;
    if (minor != systemMinor)
        return minor < systemMinor;
    return micro <= systemMicro;
}

bool PlatformRequirements::isMetByRunningSystem() const
{
    const QOperatingSystemVersion system = QOperatingSystemVersion::current();
    if (system.type() != QOperatingSystemVersion::MacOS)
        return true;
    return isMetBy(system.majorVersion(), system.minorVersion(), system.microVersion());
}

} // namespace core
