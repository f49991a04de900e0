/*
 * Both functions work from their arguments alone and share hasFlag(), which matches whole words.
 */
#include "program/WebEngineSandbox.h"

#include <QList>

namespace {

const char kNoZygote[] = "--no-zygote";

bool hasFlag(const QByteArray &chromiumFlags, const char *flag)
{
    // simplified() folds tabs and repeated spaces into single ones, so the split yields clean
    // words; "--no-zygote-x" does not count as "--no-zygote".
    return chromiumFlags.simplified().split(' ').contains(QByteArray(flag));
}

} // namespace

bool webEngineSandboxMustGo(uid_t euid, bool disableVariableSet, const QByteArray &chromiumFlags)
{
    if (euid != 0 || disableVariableSet)
        return false;
    return !hasFlag(chromiumFlags, "--no-sandbox");
}

QByteArray chromiumFlagsWithNoZygote(const QByteArray &chromiumFlags)
{
    if (hasFlag(chromiumFlags, kNoZygote))
        return chromiumFlags;
    return chromiumFlags.simplified().isEmpty() ? QByteArray(kNoZygote)
                                                : chromiumFlags + ' ' + kNoZygote;
}
