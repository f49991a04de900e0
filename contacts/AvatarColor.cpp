/*
 * Maps a byte string to one of the fixed palette entries by a seeded hash, so changing the
 * palette's order or length changes colours already in use.
 */
#include "contacts/AvatarColor.h"

#include <QHash>

namespace vorlane {

const QStringList &avatarColorPalette()
{
    static const QStringList palette {
        QStringLiteral("#F44336"), QStringLiteral("#E91E63"), QStringLiteral("#9C27B0"),
        QStringLiteral("#673AB7"), QStringLiteral("#3F51B5"), QStringLiteral("#2196F3"),
        QStringLiteral("#03A9F4"), QStringLiteral("#00BCD4"), QStringLiteral("#009688"),
        QStringLiteral("#4CAF50"), QStringLiteral("#8BC34A"), QStringLiteral("#CDDC39"),
        QStringLiteral("#FFC107"), QStringLiteral("#FF9800"), QStringLiteral("#FF5722"),
        QStringLiteral("#795548"), QStringLiteral("#607D8B"),
    };
    return palette;
}

QString byteArrayToColor(const QByteArray &bytes)
{
    const QStringList &palette = avatarColorPalette();
    // Unsigned, so the remainder is a valid index: with 17 colours, 20 gives 3, "#673AB7".
    const auto h = quint32(qHash(QByteArrayView(bytes), 0));
    return palette.at(int(h % quint32(palette.size())));
}

} // namespace vorlane
