/*
 * Reads Unicode's list into entries and unpacks a model's items for the tests to compare. Codes
 * are lower-case hex joined by hyphens on both sides, so they compare as plain strings. Group
 * lines set the category for the entries after them, which makes file order matter.
 */
#include "EmojiTable.h"

#include "format/emoji/EmojiModel.h"

#include "support/TestFiles.h"

#include <QAbstractItemModel>
#include <QRegularExpression>

namespace emojitest {

QList<UnicodeEmoji> unicodeEmoji()
{
    QList<UnicodeEmoji> result;
    // "1F44B 1F3FB ; fully-qualified # (glyph) E1.0 waving hand: light skin tone" gives the code
    // points and the name; lines of another status do not match.
    static const QRegularExpression entry(
        QStringLiteral("^([0-9A-F ]+?)\\s*; fully-qualified\\s*# \\S+ E\\d+\\.\\d+ (.+)$"));
    QString group;
    for (const QByteArray &bytes :
         readFile(QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt")).split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(QLatin1String("# group: "))) {
            group = line.mid(9);
            continue;
        }
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch() || group == QLatin1String("Component"))
            continue;
        result.append({group, match.captured(1).toLower().replace(u' ', u'-'), match.captured(2)});
    }
    return result;
}

QString textOfCode(const QString &code)
{
    QString text;
    for (const QString &part : code.split(u'-')) {
        const char32_t point = part.toUInt(nullptr, 16);
        text += QString::fromUcs4(&point, 1);
    }
    return text;
}

QList<emoji::EmojiItem> itemsIn(const QVariant &list)
{
    QList<emoji::EmojiItem> items;
    for (const QVariant &value : list.toList())
        items.append(value.value<emoji::EmojiItem>());
    return items;
}

QList<emoji::EmojiItem> itemsOf(const QAbstractItemModel &model)
{
    QList<emoji::EmojiItem> items;
    // Starts at 1 to skip the header; during a search this gives nothing.
    for (int row = 1; row < model.rowCount(); ++row)
        items += itemsIn(model.index(row, 0).data(emoji::EmojiModel::EmojiRole));
    return items;
}

} // namespace emojitest
