#include "attachments/SafeFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace vorlane {

namespace SafeFileNames {

namespace {

constexpr int kMaxNameBytes = 200;
const QString kReserved = QStringLiteral("\\/:*?\"<>|");

QString cutToBytes(const QString &text, int maxBytes)
{
    QString cut = text;
    while (cut.toUtf8().size() > maxBytes)
        cut.chop(cut.size() > 1 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
    return cut;
}

} // namespace

QString safeName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(kReserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f
                        ? QLatin1Char('_')
                        : c);
    if (safe.trimmed().isEmpty() || safe.count(QLatin1Char('.')) == safe.size())
        return QStringLiteral("_");
    if (safe.toUtf8().size() <= kMaxNameBytes)
        return safe;
    const int dot = safe.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? cutToBytes(safe.mid(dot), 32) : QString();
    return cutToBytes(safe.left(dot > 0 ? dot : safe.size()),
                      kMaxNameBytes - suffix.toUtf8().size())
        + suffix;
}

QString freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString first = dir.absoluteFilePath(name);
    if (!QFileInfo::exists(first))
        return first;
    const QFileInfo info(first);
    const QString pattern = info.baseName() + QStringLiteral(" (%1).") + info.completeSuffix();
    for (int n = 1;; ++n) {
        const QString candidate = dir.absoluteFilePath(pattern.arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool isInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString cleaned = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    return cleaned.startsWith(root + QLatin1Char('/')) && cleaned.size() > root.size() + 1;
}

} // namespace SafeFileNames

} // namespace vorlane
