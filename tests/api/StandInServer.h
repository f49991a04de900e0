#pragma once

#include "support/PythonServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// Runs the stand-in messaging server (tests/server/run_server.py) on a free loopback port
// for the life of the object and speaks to its control interface.
class StandInServer
{
public:
    StandInServer() = default;
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;

    bool start(QString *error);
    QString url() const { return m_url; }

    // One control call under /__control/; the answer's JSON (empty when none came).
    QJsonDocument control(const QByteArray &method, const QString &pathAndQuery,
                          const QJsonObject &body = {});
    void reset() { control("POST", QStringLiteral("/reset")); }
    void addFault(const QJsonObject &rule) { control("POST", QStringLiteral("/faults"), rule); }
    // The recorded requests to path, waiting until at least minCount were answered.
    QJsonArray requests(const QString &path, int minCount = 1);

private:
    PythonServer m_server;
    QString m_url;
};

// One call of the control interface of the stand-in server at baseUrl (also behind nginx);
// the answer's JSON (empty when none came). GET and DELETE carry no body.
QJsonDocument controlCall(const QString &baseUrl, const QByteArray &method,
                          const QString &pathAndQuery, const QJsonObject &body = {});
