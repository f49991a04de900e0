#pragma once

#include <QQuickImageProvider>

class AvatarStorage;

// The "avatar" image provider: "image://avatar/<key>[?public=true][&q=<counter>]" answers with the
// stored avatar of the key at the requested size (100 x 100 when a side is 0); "support" and,
// while nothing is stored for it, "favorites" are drawn; any other missing avatar is a
// transparent image. A "/" in the key stands for the URL-safe "_". Runs on the engine's image
// threads and only reads through the store. The store is not owned; without one nothing is
// stored.
class AvatarImageProvider : public QQuickImageProvider
{
public:
    explicit AvatarImageProvider(AvatarStorage *storage);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The SVG over a dark disc 3 pixels in from every edge.
    static QImage generateImage(const QString &svgPath, const QSize &size);

private:
    AvatarStorage *m_storage;
};
