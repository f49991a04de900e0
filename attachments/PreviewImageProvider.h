#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

class DatabaseManager;

// "image://preview/" followed by a decimal attachment id: the small preview picture stored in
// the attachment record, for image and video bubbles before the attachment itself can be shown.
// Reads only the record, through the database's readable connection, on the thread QML asks
// from; it never touches a file.
class PreviewImageProvider : public QQuickImageProvider
{
public:
    // The database manager is borrowed from the messenger.
    explicit PreviewImageProvider(DatabaseManager *database);

    // Null without a record or a stored picture. *size is 96 by 96 for every record found, as
    // the bubbles lay out; a requested size with no negative side stretches the picture to it.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<DatabaseManager> m_database;
};
