#include "program/ImageReaderEnd.h"

#include "attachments/avatars/AsyncImageResponse.h"

#include <QDeadlineTimer>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

#include <private/qobject_p.h>
#include <private/qobject_p_p.h>

Q_LOGGING_CATEGORY(lcImageReaderEnd, "imagereaderend")

namespace {

// The objects of thread's own connected to one of its slots: its end's trigger among them.
QList<QPointer<QObject>> ownSenders(QThread *thread)
{
    QList<QPointer<QObject>> found;
    const auto *connections = QObjectPrivate::get(thread)->connections.loadRelaxed();
    for (auto *c = connections ? connections->senders : nullptr; c; c = c->next) {
        if (c->sender && c->sender->thread() == thread)
            found.append(c->sender);
    }
    return found;
}

void waitForResponses()
{
    // Each response is finished and deleted on the image thread.
    const QDeadlineTimer deadline(ImageReaderEnd::kResponsesWait);
    while (vorlane::quick::liveAsyncImageResponses.load() > 0 && !deadline.hasExpired())
        QThread::msleep(2);
    if (const int left = vorlane::quick::liveAsyncImageResponses.load(); left > 0)
        qCWarning(lcImageReaderEnd) << "endThreads"
                                    << "image responses still loading at the end:" << left;
}

} // namespace

namespace ImageReaderEnd {

int endThreads(QObject *engine)
{
    if (!engine)
        return 0;
    QList<QThread *> readers;
    for (QThread *thread : engine->findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(thread->metaObject()->className(), kReaderClass) == 0 && thread->isRunning())
            readers.append(thread);
    }
    if (readers.isEmpty())
        return 0;
    waitForResponses();
    for (QThread *reader : std::as_const(readers)) {
        reader->quit();
        reader->wait();
        // After its end no thread touches the connections. The reader's own destructor posts to
        // these; they go once it has run, cut from the reader first.
        QObject::connect(reader, &QObject::destroyed, [reader, stranded = ownSenders(reader)] {
            for (const QPointer<QObject> &object : stranded) {
                if (object) {
                    QObject::disconnect(object.data(), nullptr, reader, nullptr);
                    delete object.data();
                }
            }
        });
    }
    return int(readers.size());
}

void endThreadsOnDestruction(QObject *engine)
{
    QObject::connect(
        engine, &QObject::destroyed, engine, [](QObject *gone) { endThreads(gone); },
        Qt::DirectConnection);
}

} // namespace ImageReaderEnd
