#include "messenger/parsing/PendingMarkers.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

Condition equal(const char *column, const QVariant &value)
{
    return ConditionUtil::make(QString::fromLatin1(column), value, ConditionUtil::Equal);
}

Condition allOf(const QList<Condition> &conditions)
{
    QList<const Condition *> pointers;
    for (const Condition &condition : conditions)
        pointers.append(&condition);
    return ConditionUtil::unionAll(pointers, ConditionUtil::And);
}

} // namespace

PendingMarkers::PendingMarkers(DatabaseManager *database) : m_database(database) { }

void PendingMarkers::hold()
{
    m_held = true;
    m_heldAny.reset();
}

void PendingMarkers::release()
{
    m_held = false;
    m_heldAny.reset();
}

bool PendingMarkers::mayHoldMarkers() const
{
    if (!m_held)
        return true;
    if (!m_heldAny) {
        const Condition markers = ConditionUtil::makeIn(
            QStringLiteral("status"),
            QStringList {QStringLiteral("delete"), QStringLiteral("edit"), QStringLiteral("clear")},
            ConditionUtil::In);
        m_heldAny = m_database->wsignalMessages()->loadCount(markers) > 0;
    }
    return *m_heldAny;
}

PendingMarkers::ObjectPtrVector PendingMarkers::find(const QString &status, qint64 remoteId,
                                                     const QString &sender,
                                                     const QString &groupUuid) const
{
    if (!mayHoldMarkers())
        return {};
    return load(allOf({equal("remoteMessageId", remoteId), equal("groupUuid", groupUuid),
                       equal("status", status)}),
                sender, false);
}

PendingMarkers::ObjectPtrVector PendingMarkers::clearings(const QString &groupUuid,
                                                          const QString &sender) const
{
    if (!mayHoldMarkers())
        return {};
    const Condition chat
        = allOf({equal("groupUuid", groupUuid), equal("status", QStringLiteral("clear"))});
    return load(chat, groupUuid.isEmpty() ? std::optional<QString>(sender) : std::nullopt, true);
}

PendingMarkers::ObjectPtrVector PendingMarkers::load(const Condition &condition,
                                                     const std::optional<QString> &sender,
                                                     bool latestFirst) const
{
    QList<OrderedColumn> order;
    if (latestFirst)
        order.append(OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc));
    const ObjectPtrVector rows = m_database->wsignalMessages()->load(condition, order);
    if (!sender)
        return rows;
    // The sender is compared here rather than in SQL: rows may hold either Base64 alphabet.
    const QString wanted = Utils::normalizePkHash(*sender);
    ObjectPtrVector matching;
    if (wanted.isEmpty())
        return matching;
    for (const auto &row : rows) {
        const auto marker = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (marker && Utils::normalizePkHash(marker->senderPkHash()) == wanted)
            matching.append(row);
    }
    return matching;
}

void PendingMarkers::remove(const ObjectPtrVector &markers) const
{
    const auto transaction = m_database->beginWritableTransaction();
    m_database->wsignalMessages()->remove(markers);
    m_database->endWritableTransaction(transaction, true);
}

bool PendingMarkers::store(const Proto::SignalMessage &marker) const
{
    const auto transaction = m_database->beginWritableTransaction();
    const bool stored
        = m_database->wsignalMessages()->persist({QProtobufPersistObject::create(marker)});
    m_database->endWritableTransaction(transaction, stored);
    if (m_held)
        m_heldAny = true;
    return stored;
}

} // namespace vorlane
