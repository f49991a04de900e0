/*
 * Looks up the "Messenger" singleton through an object's QML engine and casts it to the interface,
 * passing null along at each step.
 */
#include "models/ModelEnvironment.h"

#include <QQmlEngine>

ModelEnvironment *ModelEnvironment::find(QObject *object)
{
    return qobject_cast<ModelEnvironment *>(messengerObject(object));
}

QObject *ModelEnvironment::messengerObject(QObject *object)
{
    return messengerObject(object ? qmlEngine(object) : nullptr);
}

QObject *ModelEnvironment::messengerObject(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    const int typeId = qmlTypeId("dwel.vorlane", 1, 0, "Messenger");
    // qmlTypeId gives -1 when no such type is registered.
    if (typeId < 0)
        return nullptr;
    return engine->singletonInstance<QObject *>(typeId);
}
