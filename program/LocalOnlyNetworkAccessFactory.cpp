/*
 * Gives a QML engine network managers that refuse http and https.
 */
#include "program/LocalOnlyNetworkAccessFactory.h"

#include "program/LocalOnlyNetworkAccessManager.h"

#include <QQmlEngine>

QNetworkAccessManager *LocalOnlyNetworkAccessFactory::create(QObject *parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}

void LocalOnlyNetworkAccessFactory::install(QQmlEngine *engine)
{
    // Static, since the engine keeps a bare pointer to it.
    static LocalOnlyNetworkAccessFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}
