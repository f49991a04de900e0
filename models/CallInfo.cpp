/*
 * Loads one call record by its id and copies it into text and bool properties, each announced when
 * its value changes. A new call id triggers update(), which reads the record from the calls table;
 * announced changes and removals of that same id keep the properties current afterwards. Before
 * the environment brings a database, an id is merely stored, and environmentSet() does the first
 * read.
 */
#include "models/CallInfo.h"

#include "database/DatabaseManager.h"

#include "proto/call.qpb.h"

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

CallInfo::CallInfo(QObject *parent) : InfoObject(parent)
{
    // Connected in the constructor, so it runs before later listeners of callIdChanged, which then
    // find the new call's fields already loaded if the database is there.
    connect(this, &CallInfo::callIdChanged, this, &CallInfo::update);
}

void CallInfo::environmentSet()
{
    if (!db())
        return;
    const auto changed = [this](const ObjectPtrVector &records) {
        onCallChanged(records);
    };
    // The same handler is passed twice because it reloads nothing: it picks this call out of the
    // announced records, whichever way they were announced.
    follow(db()->calls(), changed, changed,
           [this](const ObjectIdVector &ids) { onCallRemoved(ids); });
    // Catches up with an id set before the database was known, when update() had to return early.
    update();
}

bool CallInfo::isActive() const
{
    return !m_callId.isEmpty() && m_callId != u"0";
}

void CallInfo::update()
{
    if (!isActive()) {
        setValid(false);
        return;
    }
    // Leaves valid as it was: without a database nothing is known about the record.
    if (!db())
        return;
    const auto call = QProtobufPersistObject::cast<Proto::Call>(db()->calls()->loadById(m_callId));
    if (call)
        updateWithCallPtr(call);
    else
        setValid(false);
}

void CallInfo::updateWithCallPtr(const QSharedPointer<Proto::Call> &call)
{
    if (!call)
        return;
    setSessionId(call->sessionId());
    setContactPkHash(call->contactPkHash());
    setGroupUuid(call->groupUuid());
    setStartedAt(QString::number(call->startedAt()));
    setConnectedTime(QString::number(call->connectedTime()));
    setVoiceStartedAt(QString::number(call->voiceStartedAt()));
    setEndTime(QString::number(call->endTime()));
    setDuration(QString::number(call->duration()));
    setIncoming(call->incoming());
    // Set last, so that a listener of validChanged reads the fields of the record, not those left
    // from an earlier one.
    setValid(true);
}

void CallInfo::onCallChanged(const ObjectPtrVector &records)
{
    if (!isActive())
        return;
    // By the call's own id: before the record is found the session id is empty, and records of
    // other calls without one must not be taken for it.
    const auto call = firstMatch<Proto::Call>(
        records, [this](const Proto::Call &c) { return QString::number(c.callId()) == m_callId; });
    if (call)
        updateWithCallPtr(call);
}

bool CallInfo::isThisCall(const QVariant &id) const
{
    // Ids arrive as text or as numbers. A number is compared through its decimal form, so 42
    // matches the call id "42", and a value that converts to no number matches nothing.
    if (id.typeId() == QMetaType::QString)
        return id.toString() == m_callId;
    bool isNumber = false;
    const qint64 value = id.toLongLong(&isNumber);
    return isNumber && QString::number(value) == m_callId;
}

void CallInfo::onCallRemoved(const ObjectIdVector &ids)
{
    if (!isActive())
        return;
    for (const QVariant &id : ids) {
        if (isThisCall(id)) {
            // Only valid changes; the other properties keep the removed call's last values.
            setValid(false);
            return;
        }
    }
}

void CallInfo::setValid(bool valid)
{
    if (assign(m_valid, valid))
        emit validChanged(valid);
}

void CallInfo::setCallId(const QString &callId)
{
    if (assign(m_callId, callId))
        emit callIdChanged(callId);
}

void CallInfo::setSessionId(const QString &sessionId)
{
    if (assign(m_sessionId, sessionId))
        emit sessionIdChanged(sessionId);
}

void CallInfo::setContactPkHash(const QString &contactPkHash)
{
    if (assign(m_contactPkHash, contactPkHash))
        emit contactPkHashChanged(contactPkHash);
}

void CallInfo::setGroupUuid(const QString &groupUuid)
{
    if (assign(m_groupUuid, groupUuid))
        emit groupUuidChanged(groupUuid);
}

void CallInfo::setStartedAt(const QString &startedAt)
{
    if (assign(m_startedAt, startedAt))
        emit startedAtChanged(startedAt);
}

void CallInfo::setConnectedTime(const QString &connectedTime)
{
    if (assign(m_connectedTime, connectedTime))
        emit connectedTimeChanged(connectedTime);
}

void CallInfo::setVoiceStartedAt(const QString &voiceStartedAt)
{
    if (assign(m_voiceStartedAt, voiceStartedAt))
        emit voiceStartedAtChanged(voiceStartedAt);
}

void CallInfo::setEndTime(const QString &endTime)
{
    if (assign(m_endTime, endTime))
        emit endTimeChanged(endTime);
}

void CallInfo::setDuration(const QString &duration)
{
    if (assign(m_duration, duration))
        emit durationChanged(duration);
}

void CallInfo::setIncoming(bool incoming)
{
    if (assign(m_incoming, incoming))
        emit incomingChanged(incoming);
}

} // namespace vorlane
