#pragma once

#include "persistor/Persistor.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <functional>

// Re-emits the change signals of writable persistors on readable ones, on this object's thread:
// every signal that arrived before its event loop next runs is re-emitted in that turn, in the
// order the writers emitted them. Writers on any thread may emit; one queued call carries them all,
// however many there were.
class ChangeRelay : public QObject
{
    Q_OBJECT

public:
    explicit ChangeRelay(QObject *parent = nullptr);

    // The signals of from are re-emitted by to while to exists.
    void relay(dwel::persistor::Persistor *from, dwel::persistor::Persistor *to);

private:
    void post(std::function<void()> emission);
    void flush();

    QMutex m_mutex;
    QList<std::function<void()>> m_pending;
    bool m_flushQueued = false;
};
