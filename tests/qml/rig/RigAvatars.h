#pragma once

#include <QQuickImageProvider>

// The "avatar" image provider of the rig, in place of the program's, which reads the avatar
// store: every id gives a disc of a colour of its own, at the requested size (64 by 64 without
// one), so that a screen showing avatars draws them without stored pictures.
class RigAvatars : public QQuickImageProvider
{
public:
    RigAvatars();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
