#pragma once

#include "format/emoji/EmojiItem.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// What the tests know of the emoji table: Unicode's own list (emoji-test.txt, read here, not
// through the generator) and the entries an EmojiModel shows.
namespace emojitest {

struct UnicodeEmoji
{
    QString group;
    QString code; // "1f44b-1f3fb"
    QString name;
};

// The fully-qualified emoji of emoji-test.txt in file order, without the "Component" group.
QList<UnicodeEmoji> unicodeEmoji();

// The text of a code ("1f44b-1f3fb").
QString textOfCode(const QString &code);

// Every item of the model's category rows, in row and file order.
QList<emoji::EmojiItem> itemsOf(const QAbstractItemModel &model);

QList<emoji::EmojiItem> itemsIn(const QVariant &list);

} // namespace emojitest
