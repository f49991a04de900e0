#include "app/platform/PlainFileName.h"

#include "foundation/text/DirectionControls.h"
#include "foundation/text/FileNameLength.h"

namespace core {

namespace {

constexpr qsizetype kMaxNameBytes = 200;

} // namespace

QString cleanFileName(const QString &name)
{
    static const QString reserved = QStringLiteral("\\/:*?\"<>|");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : dwel::text::withoutDirectionControls(name))
        safe.append(reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f
                            || c.category() == QChar::Other_Control
                        ? QLatin1Char('_')
                        : c);
    if (safe.trimmed().isEmpty() || safe.count(QLatin1Char('.')) == safe.size())
        return QStringLiteral("untitled");
    for (int i = 0; i < safe.size() && safe.at(i) == QLatin1Char('.'); ++i)
        safe[i] = QLatin1Char('_');
    return dwel::text::cutKeepingSuffix(safe, kMaxNameBytes);
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.size() > 255)
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace core
