#include "program/WebEngineSandbox.h"

#include <QList>
#include <QLoggingCategory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebEngineSandbox, "WebEngineSandbox")

namespace {

const char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
const char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
const char kNoZygote[] = "--no-zygote";

bool hasFlag(const QByteArray &chromiumFlags, const char *flag)
{
    return chromiumFlags.simplified().split(' ').contains(QByteArray(flag));
}

} // namespace

bool webEngineSandboxMustGo(uid_t euid, bool disableVariableSet, const QByteArray &chromiumFlags)
{
    if (euid != 0 || disableVariableSet)
        return false;
    return !hasFlag(chromiumFlags, "--no-sandbox");
}

QByteArray withoutZygote(const QByteArray &chromiumFlags)
{
    if (hasFlag(chromiumFlags, kNoZygote))
        return chromiumFlags;
    return chromiumFlags.simplified().isEmpty() ? QByteArray(kNoZygote)
                                                : chromiumFlags + ' ' + kNoZygote;
}

void disableWebEngineSandboxForRoot()
{
    if (::geteuid() != 0)
        return;
    const QByteArray flags = qgetenv(kChromiumFlags);
    if (webEngineSandboxMustGo(0, qEnvironmentVariableIsSet(kDisableSandbox), flags)) {
        qputenv(kDisableSandbox, "1");
        qCWarning(lcWebEngineSandbox) << "disableWebEngineSandboxForRoot"
                                      << "Running as root: the call page's web engine runs "
                                         "without its sandbox";
    }
    qputenv(kChromiumFlags, withoutZygote(flags));
}
