/*
 * Publishes the given values and the application object as context properties, which documents
 * look up by name.
 */
#include "program/QmlRootContext.h"

#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QUrl>

void fillQmlRootContext(QQmlContext *context, const QmlRootContextValues &values)
{
    context->setContextProperty(QStringLiteral("isDebug"), QString());
    context->setContextProperty(QStringLiteral("qApp"), qGuiApp);
    qDebug().nospace() << "Is master: " << values.isMaster;
    context->setContextProperty(QStringLiteral("isMaster"), values.isMaster);
    const QString webrtcFile = values.dataRoot + QStringLiteral("/webrtc.html");
    // The root is tested on its own because an empty one would turn the path into "/webrtc.html",
    // at the top of the file system.
    if (!values.dataRoot.isEmpty() && QFileInfo::exists(webrtcFile)) {
        qDebug() << "Using webrtc file:" << webrtcFile;
        context->setContextProperty(QStringLiteral("webrtcLocation"),
                                    QUrl::fromLocalFile(webrtcFile));
    } else {
        context->setContextProperty(QStringLiteral("webrtcLocation"),
                                    QStringLiteral("qrc:/webrtc.html"));
    }
    // The same object as qApp, under a second name; documents may use either.
    context->setContextProperty(QStringLiteral("qtApp"), qGuiApp);
    context->setContextProperty(QStringLiteral("clipboard"), values.clipboard);
}
