/*
 * Records one time stamp in a slot that two lambdas share: a frameSwapped handler fills it and the
 * command reads it on request.
 */
#include "FrameCommands.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <memory>

QHash<QString, ControlServer::Command> frameCommands(QQmlApplicationEngine *engine)
{
    // Written on the render thread, read on the GUI thread.
    auto firstFrameNs = std::make_shared<std::atomic<qint64>>(0);
    for (QObject *root : engine->rootObjects()) {
        auto *window = qobject_cast<QQuickWindow *>(root);
        if (!window)
            continue;
        // Direct, so the clock is read as the frame is swapped; a queued call would add the GUI
        // thread's delay.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [firstFrameNs] {
                qint64 none = 0;
                const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count();
                // Succeeds only while the slot holds 0, so later frames keep the first time.
                firstFrameNs->compare_exchange_strong(none, now);
            },
            Qt::DirectConnection);
        break;
    }
    return {{QStringLiteral("firstFrame"), [firstFrameNs](const QJsonObject &) {
                 const qint64 ns = firstFrameNs->load();
                 // Text, since a double is exact only to 2^53, about 104 days of nanoseconds.
                 return QJsonObject {
                     {QStringLiteral("ok"), true},
                     {QStringLiteral("monotonicNs"), ns ? QString::number(ns) : QString()}};
             }}};
}
