/*
 * Maps avatar keys to PNG file names and finds, removes and writes those files. path builds the
 * names and isFileOf recognises them, so a change to the form of one needs the same change in the
 * other.
 */
#include "attachments/avatars/AvatarFiles.h"

#include "api/Base64Text.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>

namespace AvatarFiles {

QString normalizedKey(const QString &key)
{
    return vorlane::Base64Text::urlSafe(vorlane::Base64Text::decodeAny(key));
}

QString path(const QString &folder, const QString &key, const QSize &size)
{
    const QString name = normalizedKey(key);
    if (name.isEmpty())
        return {};
    QString result = folder + QLatin1Char('/') + name;
    if (size.width() > 0 && size.height() > 0)
        result += QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
    return result + QStringLiteral(".png");
}

namespace {

// Compares with the ASCII range because QChar::isDigit would also accept digits of other scripts.
bool isDecimal(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool isFileOf(const QString &fileName, const QString &normalizedKey, bool withBase)
{
    if (normalizedKey.isEmpty() || !fileName.startsWith(normalizedKey)
        || !fileName.endsWith(QLatin1String(".png")))
        return false;
    // Cuts off the key and the four characters of ".png": "N_40x40.png" leaves "_40x40", a base
    // file leaves nothing.
    const QStringView rest = QStringView(fileName).mid(normalizedKey.size()).chopped(4);
    if (rest.isEmpty())
        return withBase;
    // "_<w>x<h>": decimal sides only, so "N_x.png" or a longer key's base file stay apart.
    if (!rest.startsWith(QLatin1Char('_')))
        return false;
    const qsizetype cross = rest.indexOf(QLatin1Char('x'));
    // For "_40x40" cross is 3 and both sides read "40". Without an "x" cross is -1, and an empty
    // side fails in isDecimal.
    return cross > 0 && isDecimal(rest.mid(1, cross - 1)) && isDecimal(rest.mid(cross + 1));
}

void removeFiles(const QString &folder, const QString &normalizedKey, bool withBase)
{
    if (normalizedKey.isEmpty())
        return;
    QDir dir(folder);
    // The pattern is only a first sieve: it also lists a longer key's "Nabc.png" and ignores case,
    // which Base64 does not. isFileOf makes the exact choice.
    const QStringList names
        = dir.entryList({normalizedKey + QStringLiteral("*.png")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (isFileOf(name, normalizedKey, withBase))
            dir.remove(name);
    }
}

bool writePng(const QImage &image, const QString &path, int quality)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed encoding drops the staging file, and whatever was stored at path stays.
    if (!image.save(&file, "PNG", quality)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace AvatarFiles
