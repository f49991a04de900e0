/*
 * Fetches the messenger through ModelEnvironment and casts it to InfoEnvironment.
 */
#include "models/InfoEnvironment.h"

#include "models/ModelEnvironment.h"

InfoEnvironment *InfoEnvironment::find(QObject *object)
{
    return qobject_cast<InfoEnvironment *>(ModelEnvironment::messengerObject(object));
}
