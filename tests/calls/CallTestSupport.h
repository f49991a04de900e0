#pragma once

#include "calls/CallContactBook.h"
#include "calls/CallEnvironment.h"
#include "calls/WebRtcCall.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The account as the call transports see it: addresses and key hashes set by the test, the
// system clock shifted by clockOffsetMs.
class TestCallEnvironment : public vorlane::calls::CallEnvironment
{
public:
    TestCallEnvironment();

    QString channelAddress() const override { return channel; }
    QString serverAddress() const override { return server; }
    QString myPkHash(bool urlSafe) const override;
    QByteArray selfPkHash(bool urlSafe) const override;
    qint64 currentMSecs() override;

    QString channel;
    QString server;
    QByteArray ownHash; // this device's key hash, raw bytes
    QByteArray identityHash; // the identity it acts under (the main device's when linked)
    qint64 clockOffsetMs = 0;
};

// The contact list as the call manager hands it over: the key hashes it knows, the contacts the
// calls added (with their kinds) and each moment a contact was seen in a call.
class TestContactBook : public vorlane::calls::CallContactBook
{
public:
    bool isNewContact(const QString &pkHash) const override { return !known.contains(pkHash); }
    void addUnknownContact(const QString &pkHash, int kind) override
    {
        added.append(pkHash);
        kinds.append(kind);
        known.append(pkHash);
    }
    void markSeen(const QString &pkHash, qint64 time) override { seen.append({pkHash, time}); }

    QStringList known;
    QStringList added;
    QList<int> kinds;
    QList<QPair<QString, qint64>> seen;
};

// A key hash: 32 random bytes.
QByteArray randomKeyHash();
// The canonical text of a key hash: URL-safe Base64 with padding.
QString urlSafeHash(const QByteArray &hash);

// Stands in for the call page: records every signal the bridge sends to the page, in order;
// the test plays the page's part by calling the bridge's slots itself.
class FakeCallPage : public QObject
{
    Q_OBJECT

public:
    struct Event
    {
        QString name;
        QVariantList args;
    };

    explicit FakeCallPage(vorlane::calls::WebRtcCall *call, QObject *parent = nullptr);

    QList<Event> events() const { return m_events; }
    QList<Event> events(const QString &name) const;
    qsizetype count(const QString &name) const { return events(name).size(); }
    // The arguments of the last event of that name; empty when there was none.
    QVariantList last(const QString &name) const;
    QStringList names() const;

private:
    void record(const QString &name, const QVariantList &args);

    QList<Event> m_events;
};
