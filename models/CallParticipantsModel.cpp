/*
 * Keeps the list of people in one call session, fed by call events rather than by a database
 * query. setEnvironment() subscribes once to the events, and each handler compares the event's
 * session with the current one before it touches a row. A joining participant is checked once
 * against the stored call; a key hash that fails the check stays in the list but is shown as
 * empty. The session id therefore has to be set before participants join.
 */
#include "models/CallParticipantsModel.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/InfoEnvironment.h"
#include "models/ModelEnvironment.h"
#include "models/ModelValues.h"

#include "proto/call.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCallParticipantsModel, "CallParticipantsModel")

using dwel::persistor::QProtobufPersistObject;

namespace {

// The own row carries this id whatever id the join event brought, so there is one fixed id to find
// it by.
constexpr qint64 kOwnParticipantId = 1;

} // namespace

CallParticipantsModel::CallParticipantsModel(QObject *parent) : QAbstractListModel(parent) { }

void CallParticipantsModel::componentComplete()
{
    // Searches only if no environment was given beforehand through setEnvironment().
    if (!m_models)
        setEnvironment(ModelEnvironment::find(this), InfoEnvironment::find(this));
}

void CallParticipantsModel::setEnvironment(ModelEnvironment *models, InfoEnvironment *info)
{
    // The first call with a model environment wins; later ones are ignored, which also keeps the
    // events from being connected twice.
    if (!models || m_models)
        return;
    m_models = models;
    if (!info)
        return;
    InfoEvents *events = info->infoEvents();
    // Each event counts only for this model's session.
    connect(events, &InfoEvents::callSessionClosed, this, [this](const QString &session) {
        if (session == m_sessionId)
            clear();
    });
    connect(events, &InfoEvents::callParticipantJoined, this,
            [this](const QString &session, qlonglong id, const QString &pkHash) {
                // The join event carries no video state, so a participant starts without video
                // until a video event says otherwise.
                if (session == m_sessionId)
                    participantJoined(pkHash, id, false);
            });
    connect(events, &InfoEvents::callParticipantLeft, this,
            [this](const QString &session, qlonglong id) {
                if (session == m_sessionId)
                    participantLeaved(id);
            });
    connect(events, &InfoEvents::callParticipantSpeakingChanged, this,
            [this](const QString &session, qlonglong id, bool speaking) {
                if (session == m_sessionId)
                    participantSpeakingChanged(id, speaking);
            });
    connect(events, &InfoEvents::callParticipantHasVideoChanged, this,
            [this](const QString &session, qlonglong id, bool hasVideo) {
                if (session == m_sessionId)
                    participantVideoChanged(id, hasVideo);
            });
}

void CallParticipantsModel::setSessionId(const QString &sessionId)
{
    if (sessionId == m_sessionId)
        return;
    // The rows stay as they are; emptying them is left to clear().
    m_sessionId = sessionId;
    emit sessionIdChanged();
}

int CallParticipantsModel::rowCount(const QModelIndex &) const
{
    return count();
}

QHash<int, QByteArray> CallParticipantsModel::roleNames() const
{
    return {{PkHashRole, "pkHash"},
            {IdRole, "id"},
            {HasVideoRole, "hasVideo"},
            {SpeakingRole, "speaking"}};
}

QString CallParticipantsModel::shownKeyHash(const CallParticipant &participant) const
{
    return participant.known ? participant.pkHash : QString();
}

QVariant CallParticipantsModel::data(const QModelIndex &index, int role) const
{
    // Read for every frame the call window draws: no log line here.
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const CallParticipant &participant = m_rows.at(index.row());
    switch (role) {
    case PkHashRole:
        return shownKeyHash(participant);
    case IdRole:
        return qlonglong(participant.id);
    case HasVideoRole:
        return participant.hasVideo;
    case SpeakingRole:
        return participant.speaking;
    default:
        return {};
    }
}

int CallParticipantsModel::findParticipant(qlonglong id) const
{
    // Id 0 stands for the own participant, who is looked up by key hash instead of by id. The hash
    // is fetched once, before the loop, and only for that case.
    const QString own
        = id == 0 && m_models ? QString::fromLatin1(m_models->ownKeyHash(true)) : QString();
    for (int row = 0; row < count(); ++row) {
        const CallParticipant &participant = m_rows.at(row);
        // With rows of ids 1 and 7, id 7 gives row 1. If the own key hash is empty, id 0 matches
        // no row, not even one whose hash is empty too.
        if (id != 0 ? participant.id == id : (!own.isEmpty() && participant.pkHash == own))
            return row;
    }
    return -1;
}

// Ties a key hash from an event to stored data: the contact of a one-to-one call, or a member of
// the call's group. A missing database, session id, hash or call record counts as not known.
bool CallParticipantsModel::isKnownToCall(const QString &pkHash) const
{
    DatabaseManager *db = m_models ? m_models->modelDatabase() : nullptr;
    const QString normalized = Utils::normalizePkHash(pkHash);
    if (!db || normalized.isEmpty() || m_sessionId.isEmpty())
        return false;
    const auto call = QProtobufPersistObject::cast<Proto::Call>(
        db->calls()->loadByUnique(QStringLiteral("sessionId"), m_sessionId));
    if (!call)
        return false;
    if (call->groupUuid().isEmpty())
        return Utils::isSameBase64(call->contactPkHash(), normalized);
    // Both conditions are needed: a contact who is a member of some other group does not belong to
    // this call.
    const auto members = db->groupMembers()->loadCount(
        ModelValues::allOf({ModelValues::equal("groupUuid", call->groupUuid()),
                            ModelValues::equal("contactPkHash", normalized)}));
    return members > 0;
}

void CallParticipantsModel::participantJoined(const QString &pkHash, qlonglong id, bool hasVideo)
{
    qCDebug(lcCallParticipantsModel)
        << "participantJoined" << pkHash << id << "has video:" << hasVideo;
    // The own user needs no lookup in the call, whose record names the other side.
    const bool isSelf
        = m_models && Utils::isSameBase64(pkHash, QString::fromLatin1(m_models->ownKeyHash(true)));
    if (isSelf) {
        qCDebug(lcCallParticipantsModel) << "participantJoined"
                                         << "is self, replacing with id=1";
        // Replaced before the search below, so a repeated own join finds the existing row: a first
        // join with id 9 is stored as 1, and another with id 12 updates that row.
        id = kOwnParticipantId;
    }
    const int row = findParticipant(id);
    if (row >= 0) {
        // A repeated join adds no second row; it only takes over the video state, and the known
        // flag keeps its first result.
        setFlag(id, &CallParticipant::hasVideo, hasVideo, HasVideoRole);
        return;
    }
    CallParticipant participant;
    participant.id = id;
    participant.pkHash = pkHash;
    participant.hasVideo = hasVideo;
    // Decided once, at the join. Later changes to the group's members do not alter this row.
    participant.known = isSelf || isKnownToCall(pkHash);
    if (!participant.known)
        qCWarning(lcCallParticipantsModel)
            << "participantJoined: a key hash the call does not know; shown as unknown" << id;
    // The new row's index is the count before the append: with two rows present it is 2. The
    // append has to stay between the two calls, or views would see a row count that does not fit
    // the announcement.
    beginInsertRows(QModelIndex(), count(), count());
    m_rows.append(participant);
    endInsertRows();
    qCDebug(lcCallParticipantsModel) << "participantJoined"
                                     << "Added new participant";
    emit countChanged();
}

void CallParticipantsModel::participantLeaved(qlonglong id)
{
    const int row = findParticipant(id);
    // An id without a row is ignored, and no count change is announced.
    if (row < 0)
        return;
    // Logged first, because the row's key hash is gone after the removal.
    qCDebug(lcCallParticipantsModel) << "participantLeaved" << m_rows.at(row).pkHash << id;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void CallParticipantsModel::participantVideoChanged(qlonglong id, bool hasVideo)
{
    setFlag(id, &CallParticipant::hasVideo, hasVideo, HasVideoRole);
}

void CallParticipantsModel::participantSpeakingChanged(qlonglong id, bool speaking)
{
    setFlag(id, &CallParticipant::speaking, speaking, SpeakingRole);
}

// Serves both flags through a pointer to member; role has to be the one data() answers from that
// same flag, or the view would refresh the wrong value. An unknown id or an unchanged value emits
// nothing.
void CallParticipantsModel::setFlag(qlonglong id, bool CallParticipant::*flag, bool value, int role)
{
    // Speaking changes come many times a second: no log line per change.
    const int row = findParticipant(id);
    if (row < 0 || m_rows.at(row).*flag == value)
        return;
    m_rows[row].*flag = value;
    const QModelIndex changed = index(row, 0);
    // Naming the role spares the view from reading the row's other values again.
    emit dataChanged(changed, changed, {role});
}

void CallParticipantsModel::clear()
{
    // A reset drops all rows in one announcement instead of one removal each.
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

bool CallParticipantsModel::hasParticipant(const QString &pkHash) const
{
    for (const CallParticipant &participant : m_rows) {
        // Unknown participants do not count as present, in keeping with the empty hash shown for
        // them. The comparison is by exact text, so the hash has to be in the form the join event
        // gave.
        if (participant.known && participant.pkHash == pkHash)
            return true;
    }
    return false;
}
