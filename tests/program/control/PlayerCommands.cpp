/*
 * Reports which media player class the running window made: finds the window among the engine's
 * root objects, calls its player() function and walks up the meta-objects of the result.
 */
#include "PlayerCommands.h"

#include <QJsonArray>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

QHash<QString, ControlServer::Command> playerCommands(QQmlApplicationEngine *engine)
{
    // The guarded pointer turns null once the engine is destroyed; the root list is then empty and
    // the command answers with the error.
    return {
        {QStringLiteral("mediaPlayer"), [engine = QPointer(engine)](const QJsonObject &) {
             QQuickWindow *window = nullptr;
             for (QObject *root : engine ? engine->rootObjects() : QList<QObject *>())
                 if ((window = qobject_cast<QQuickWindow *>(root)))
                     break;
             QVariant player;
             if (!window
                 || !QMetaObject::invokeMethod(window, "player", Q_RETURN_ARG(QVariant, player)))
                 return QJsonObject {{QStringLiteral("ok"), false},
                                     {QStringLiteral("error"),
                                      QStringLiteral("no window with a player() function")}};
             QJsonArray classes;
             // A null player skips the walk, so the answer is still ok, with an empty list.
             if (const QObject *object = player.value<QObject *>())
                 for (const QMetaObject *meta = object->metaObject(); meta;
                      meta = meta->superClass())
                     classes.append(QString::fromLatin1(meta->className()));
             return QJsonObject {{QStringLiteral("ok"), true},
                                 {QStringLiteral("classes"), classes}};
         }}};
}
