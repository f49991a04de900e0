#pragma once

#include <QString>

class QObject;
class QQmlContext;

// The names the program's documents meet in the engine's root context, in the order the program
// sets them: isDebug (empty), qApp, isMaster, webrtcLocation (the data root's webrtc.html when
// there is one, else the call page of the resources), qtApp and clipboard. The program and the
// Qt Quick tests both fill it here, so a document tested on fakes sees what it sees in the
// program.
struct QmlRootContextValues
{
    bool isMaster = false;
    QString dataRoot;
    QObject *clipboard = nullptr;
};

void fillQmlRootContext(QQmlContext *context, const QmlRootContextValues &values);
