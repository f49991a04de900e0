/*
 * Recognises the two texture classes by their meta-object names, since inherits() with a string
 * needs no symbol of theirs, then casts to reach the pixmap.
 */
#include "quickitems/SoftwarePixmap.h"

#include <QSGTexture>

#include <private/qsgsoftwarelayer_p.h>
#include <private/qsgsoftwarepixmaptexture_p.h>

QPixmap softwarePixmap(QSGTexture *texture)
{
    if (!texture)
        return {};
    if (texture->inherits("QSGSoftwarePixmapTexture"))
        return static_cast<QSGSoftwarePixmapTexture *>(texture)->pixmap();
    if (texture->inherits("QSGSoftwareLayer"))
        return static_cast<QSGSoftwareLayer *>(texture)->pixmap();
    return {};
}
