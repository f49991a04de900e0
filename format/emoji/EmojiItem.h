#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantList>

namespace emoji {

// One emoji of the table as QML reads it from a variant: its code points in hexadecimal
// ("1f441-200d-1f5e8"), its text, and the codes of its five skin-tone variants (empty when it
// has none). The names (English, Russian, Arabic) serve the search only.
struct EmojiItem
{
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString glyph MEMBER glyph)
    Q_PROPERTY(QVariantList modifiers MEMBER modifiers)

public:
    QString code;
    QString glyph;
    QVariantList names;
    QVariantList modifiers;
};

} // namespace emoji

Q_DECLARE_METATYPE(emoji::EmojiItem)
