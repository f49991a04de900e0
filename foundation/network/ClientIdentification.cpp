#include "foundation/network/ClientIdentification.h"

#include "foundation/BuildVersion.h"

#include <QLocale>
#include <QSysInfo>

namespace dwel::network {

namespace {

constexpr char kPlatform[] = "macos";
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
        {"X-Vorlane-App-Version", vorlane::build::version},
        {"X-Vorlane-App-Build", vorlane::build::buildNumberText},
        {"X-Vorlane-App-Id", kAppId},
        {"X-Vorlane-App-Locale", QLocale().name().toUtf8()},
    };
}

} // namespace dwel::network
