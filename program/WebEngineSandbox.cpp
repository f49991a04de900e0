#include "program/WebEngineSandbox.h"

#include <QList>
#include <QLoggingCategory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebEngineSandbox, "WebEngineSandbox")

namespace {

const char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
const char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

} // namespace

bool webEngineSandboxMustGo(uid_t euid, bool disableVariableSet, const QByteArray &chromiumFlags)
{
    if (euid != 0 || disableVariableSet)
        return false;
    return !chromiumFlags.simplified().split(' ').contains(QByteArrayLiteral("--no-sandbox"));
}

void disableWebEngineSandboxForRoot()
{
    if (!webEngineSandboxMustGo(::geteuid(), qEnvironmentVariableIsSet(kDisableSandbox),
                                qgetenv(kChromiumFlags)))
        return;
    qputenv(kDisableSandbox, "1");
    qCWarning(lcWebEngineSandbox) << "disableWebEngineSandboxForRoot"
                                  << "Running as root: the call page's web engine runs without "
                                     "its sandbox";
}
