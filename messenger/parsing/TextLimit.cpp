#include "messenger/parsing/TextLimit.h"

namespace vorlane::TextLimit {

QString cutMark()
{
    return QStringLiteral("\n[\u2026]");
}

bool cut(QString &text)
{
    if (text.size() <= kMaxLength)
        return false;
    const QString mark = cutMark();
    qsizetype kept = kMaxLength - mark.size();
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    text.truncate(kept);
    text += mark;
    return true;
}

} // namespace vorlane::TextLimit
