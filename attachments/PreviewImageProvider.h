#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// "image://preview/" followed by a decimal attachment id: the small preview picture stored in
// the attachment record, for image and video bubbles before the attachment itself can be shown.
// Reads only the record, through a read-only connection of the request's own (DatabaseReader),
// since QML asks from its image loader thread as well as from the GUI thread; it never touches
// a file.
class PreviewImageProvider : public QQuickImageProvider
{
public:
    // The account database file the records are read from.
    explicit PreviewImageProvider(const QString &databasePath);

    // Null without a record or a stored picture. *size is 96 by 96 for every record found, as
    // the bubbles lay out; a requested size with both sides above 0 stretches the picture to
    // it, any other gives the picture as stored.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QString m_databasePath;
};
