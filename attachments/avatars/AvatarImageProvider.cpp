/*
 * Answers avatar requests by taking the key and the folder choice from the id and asking the store
 * for the picture. Where the store has none, it hands back a drawn icon or a transparent image of
 * the target size instead of a null one.
 */
#include "attachments/avatars/AvatarImageProvider.h"

#include "attachments/avatars/AvatarStorage.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace {

const QString kSupportSvg = QStringLiteral(":/images/avatar_support_40.svg");
const QString kFavoritesSvg = QStringLiteral(":/images/avatar/40/favourites.svg");

} // namespace

AvatarImageProvider::AvatarImageProvider(AvatarStorage *storage)
    : QQuickImageProvider(QQmlImageProviderBase::Image), m_storage(storage)
{ }

QImage AvatarImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('?'));
    QString keyText = parts.first();
    // The slash is replaced before percent-decoding and only in the part ahead of "?":
    // "ab/c?public=true" gives the key "ab_c".
    keyText.replace(QLatin1Char('/'), QLatin1Char('_'));
    const bool isPublic = id.contains(QLatin1String("public=true"));
    const QString key
        = QString::fromUtf8(QByteArray::fromPercentEncoding(keyText.toLocal8Bit(), '%'));
    // One side at 0 or below replaces both: 0 x 50 becomes 100 x 100.
    const QSize target = requestedSize.width() <= 0 || requestedSize.height() <= 0 ? QSize(100, 100)
                                                                                   : requestedSize;

    if (key == QLatin1String("support"))
        return generateImage(kSupportSvg, target);
    // The favourites chat without a picture of its own is the usual case, not a missing file.
    if (key == QLatin1String("favorites")
        && (!m_storage || m_storage->getImagePath(key, QSize(), isPublic).isEmpty()))
        return generateImage(kFavoritesSvg, target);
    const QImage image = m_storage ? m_storage->getImage(key, target, isPublic) : QImage();
    if (image.isNull()) {
        // A new QImage holds uninitialised pixels, so it has to be filled before use.
        QImage transparent(target, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        return transparent;
    }
    if (size)
        *size = image.size();
    return image;
}

QImage AvatarImageProvider::generateImage(const QString &svgPath, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1D, 0x1D, 0x1F));
    // A QRect made from two points includes both: at 100 x 100 it spans 3 to 96, leaving pixels 0
    // to 2 and 97 to 99 free.
    painter.drawEllipse(QRect(QPoint(3, 3), QPoint(size.width() - 4, size.height() - 4)));
    QSvgRenderer renderer(svgPath);
    // The icon's area is a square of the width, so the height does not stretch it.
    renderer.render(&painter, QRectF(0, 0, size.width(), size.width()));
    return image;
}
