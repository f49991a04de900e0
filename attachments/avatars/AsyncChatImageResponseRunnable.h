#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

namespace vorlane::quick {

class ChatImageProvider;

// One request of "image://chat/<attachment id>": the attachment decrypted and scaled to the
// requested size, through the encrypted preview cache of that size. Runs on the provider's pool.
class AsyncChatImageResponseRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    AsyncChatImageResponseRunnable(const QString &id, const QSize &requestedSize,
                                   ChatImageProvider *provider);
    void run() override;

signals:
    void done(QImage image);

private:
    QImage load();

    QString m_id;
    QSize m_requestedSize;
    ChatImageProvider *m_provider;
};

} // namespace vorlane::quick
