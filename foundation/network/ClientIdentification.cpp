#include "foundation/network/ClientIdentification.h"

#include <QLocale>
#include <QSysInfo>

namespace dwel::network {

namespace {

constexpr char kPlatform[] = "macos";
constexpr char kAppVersion[] = "1.1.0";
constexpr char kAppBuild[] = "259";
constexpr char kAppId[] = "dwel.vorlane.desktop";

} // namespace

QList<QPair<QByteArray, QByteArray>> clientIdentificationHeaders()
{
    return {
        {"X-Vorlane-Device-Family", QSysInfo::currentCpuArchitecture().toUtf8()},
        {"X-Vorlane-Device-Platform", kPlatform},
        {"X-Vorlane-App-Install-Source", kPlatform},
        {"X-Vorlane-Device-OS-Version", QSysInfo::prettyProductName().toUtf8()},
        {"X-Vorlane-Device-Locale", QLocale::system().name().toUtf8()},
        {"X-Vorlane-App-Version", kAppVersion},
        {"X-Vorlane-App-Build", kAppBuild},
        {"X-Vorlane-App-Id", kAppId},
        {"X-Vorlane-App-Locale", QLocale().name().toUtf8()},
    };
}

} // namespace dwel::network
