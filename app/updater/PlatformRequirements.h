#pragma once

#include <QString>

namespace core {

// The operating-system requirements of an announced version, from its JSON text
// ("os_version_string", "version_major", "version_minor", "version_micro"). Missing keys read as
// empty or 0, text that is not a JSON object as no keys. The versions in it are macOS versions:
// they say nothing about other systems, which meet them.
struct PlatformRequirements
{
    QString displayText;
    int major = 0;
    int minor = 0;
    int micro = 0;

    static PlatformRequirements parse(const QString &json);
    // The required version is lower than or equal to major.minor.micro, component by component.
    bool isMetBy(int systemMajor, int systemMinor, int systemMicro) const;
    bool isMetByRunningSystem() const;
};

} // namespace core
