#pragma once

#include <QQuickImageProvider>

// The attachment picture providers of the rig ("preview", "chat", "viewer",
// "encryptedVideoPreview") on the fakes, in place of the program's, which decrypt stored
// files: every id gives a landscape of a hue of its own (a sky over a field with a sun), at the
// requested size (800 by 600 without one), so that a screen of pictures draws them without
// stored files.
class RigPictures : public QQuickImageProvider
{
public:
    RigPictures();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
