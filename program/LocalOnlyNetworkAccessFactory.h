#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

// Makes a LocalOnlyNetworkAccessManager for each of the engine's threads. Stateless: one
// instance serves every engine of the process.
class LocalOnlyNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

    // The process's factory, set on engine; the engine does not own it.
    static void install(QQmlEngine *engine);
};
