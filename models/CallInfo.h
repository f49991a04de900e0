/*
 * Declares the object that shows a single call to the user interface. Setting callId is the one
 * input needed: the change signal leads to update(), and updateWithCallPtr() fills the remaining
 * properties from the record. Readers check valid first, since the other values are not emptied
 * when a call is missing or removed.
 */
#pragma once

#include "models/InfoObject.h"

namespace Proto {
// A forward declaration is enough, as the signatures below only pass shared pointers to the record
// by reference; code that reads its fields includes the generated header.
class Call;
}

namespace vorlane {

// One call record by its id (the id of the call's chat message), read only, with its times as
// decimal texts ("0" when unset). Follows the calls table: changes of the record by its id, and
// its removal. An empty callId or "0" shows no call.
class CallInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString callId READ callId WRITE setCallId NOTIFY callIdChanged)
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(
        QString contactPkHash READ contactPkHash WRITE setContactPkHash NOTIFY contactPkHashChanged)
    Q_PROPERTY(QString groupUuid READ groupUuid WRITE setGroupUuid NOTIFY groupUuidChanged)
    Q_PROPERTY(QString startedAt READ startedAt WRITE setStartedAt NOTIFY startedAtChanged)
    Q_PROPERTY(
        QString connectedTime READ connectedTime WRITE setConnectedTime NOTIFY connectedTimeChanged)
    Q_PROPERTY(QString voiceStartedAt READ voiceStartedAt WRITE setVoiceStartedAt NOTIFY
                   voiceStartedAtChanged)
    Q_PROPERTY(QString endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
    Q_PROPERTY(QString duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool incoming READ incoming WRITE setIncoming NOTIFY incomingChanged)

public:
    explicit CallInfo(QObject *parent = nullptr);

    bool valid() const { return m_valid; }
    // Changes the flag alone; neither the call id nor the copied fields follow it.
    void setValid(bool valid);
    QString callId() const { return m_callId; }
    // Setting the id already held does nothing, so it does not read the record again; update()
    // does.
    void setCallId(const QString &callId);
    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &sessionId);
    QString contactPkHash() const { return m_contactPkHash; }
    void setContactPkHash(const QString &contactPkHash);
    QString groupUuid() const { return m_groupUuid; }
    void setGroupUuid(const QString &groupUuid);
    QString startedAt() const { return m_startedAt; }
    void setStartedAt(const QString &startedAt);
    QString connectedTime() const { return m_connectedTime; }
    void setConnectedTime(const QString &connectedTime);
    QString voiceStartedAt() const { return m_voiceStartedAt; }
    void setVoiceStartedAt(const QString &voiceStartedAt);
    QString endTime() const { return m_endTime; }
    void setEndTime(const QString &endTime);
    QString duration() const { return m_duration; }
    void setDuration(const QString &duration);
    bool incoming() const { return m_incoming; }
    void setIncoming(bool incoming);

    // Reads the record again by the current id. A record not found, or an id that stands for no
    // call, makes the object invalid.
    void update();
    // Reached from update() and from change announcements, so an override sees both. It ignores
    // null and does not compare the record's id with callId: the caller passes the matching
    // record. An override that still wants the fields filled calls this one.
    virtual void updateWithCallPtr(const QSharedPointer<Proto::Call> &call);

signals:
    void validChanged(bool valid);
    void callIdChanged(const QString &callId);
    void sessionIdChanged(const QString &sessionId);
    void contactPkHashChanged(const QString &contactPkHash);
    void groupUuidChanged(const QString &groupUuid);
    void startedAtChanged(const QString &startedAt);
    void connectedTimeChanged(const QString &connectedTime);
    void voiceStartedAtChanged(const QString &voiceStartedAt);
    void endTimeChanged(const QString &endTime);
    void durationChanged(const QString &duration);
    void incomingChanged(bool incoming);

protected:
    // Subscribes to the calls table and reads the record for an id that was set earlier.
    void environmentSet() override;

private:
    bool isActive() const;
    // Compares an announced id, text or number, with callId.
    bool isThisCall(const QVariant &id) const;
    void onCallChanged(const ObjectPtrVector &records);
    void onCallRemoved(const ObjectIdVector &ids);

    // False until a record has been copied, and again once it is removed or not found.
    bool m_valid = false;
    // The key for loading and for matching announcements; updateWithCallPtr() never writes it.
    QString m_callId;
    QString m_sessionId;
    QString m_contactPkHash;
    QString m_groupUuid;
    // This and the other times are empty until the first record is copied, and decimal text after
    // that.
    QString m_startedAt;
    QString m_connectedTime;
    QString m_voiceStartedAt;
    QString m_endTime;
    QString m_duration;
    bool m_incoming = false;
};

} // namespace vorlane
