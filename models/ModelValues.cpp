/*
 * Builds the small values and bound query conditions that list models share, so that they format
 * ids and times and filter messages alike. The condition helpers differ in their operator and go
 * through ConditionUtil; allOf and anyOf join their results. chatCondition adds the account's own
 * key hashes, read from the environment. Nothing here keeps state.
 */
#include "models/ModelValues.h"

#include "contacts/ChatRows.h"
#include "messenger/parsing/Peer.h"
#include "models/ModelEnvironment.h"
#include "persistor/ConditionUtil.h"

#include <QRandomGenerator>

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::OrderedColumn;

namespace ModelValues {

namespace {

// The pointers refer to the caller's list, which must stay alive and unchanged until unionAll
// returns.
Condition joined(const QList<Condition> &conditions, ConditionUtil::UnionType type)
{
    // unionAll puts each further condition to the left; hand them over reversed so that the
    // statement reads in the caller's order.
    QList<const Condition *> pointers;
    for (auto it = conditions.crbegin(); it != conditions.crend(); ++it)
        pointers.append(&*it);
    return ConditionUtil::unionAll(pointers, type);
}

} // namespace

QString emptyText()
{
    return QStringLiteral("");
}

QString idText(qint64 id)
{
    return QString::number(id);
}

QDateTime utcTime(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// The first character never counts: "abcdef" gives 98 + 99 + 100 + 101 + 102 = 500. The result can
// be negative, so a caller that picks from a list of colours has to bring it into range first.
int avatarColorIndex(const QString &key)
{
    if (key.size() < 6)
        return 0;
    int sum = 0;
    for (int i = 1; i <= 5; ++i) {
        const char16_t code = key.at(i).unicode();
        // Codes from 0x80 to 0xFF count as negative: 0xE9 adds -23, not 233.
        if (code <= 0xFF)
            sum += int(static_cast<signed char>(static_cast<unsigned char>(code)));
    }
    return sum;
}

QString privateAvatarUrl(const QString &key)
{
    // The upper bound is exclusive, so the number runs from 0 to 0x7ffffffe.
    const quint32 query = QRandomGenerator::global()->bounded(quint32(0x7fffffff));
    return QStringLiteral("image://avatar/%1?q=%2").arg(key).arg(query);
}

Condition equal(const char *column, const QVariant &value)
{
    return ConditionUtil::make(QString::fromLatin1(column), value, ConditionUtil::Equal);
}

Condition notEqual(const char *column, const QVariant &value)
{
    return ConditionUtil::make(QString::fromLatin1(column), value, ConditionUtil::NotEqual);
}

Condition notIn(const char *column, const QList<QString> &values)
{
    return ConditionUtil::makeIn(QString::fromLatin1(column), values, ConditionUtil::NotIn);
}

Condition in(const char *column, const QList<QString> &values)
{
    return ConditionUtil::makeIn(QString::fromLatin1(column), values, ConditionUtil::In);
}

Condition isEmptyText(const char *column)
{
    return ConditionUtil::make(QString::fromLatin1(column), emptyText(), ConditionUtil::Is);
}

Condition isNotEmptyText(const char *column)
{
    return ConditionUtil::make(QString::fromLatin1(column), emptyText(), ConditionUtil::IsNot);
}

QList<QString> orEmptyText(const QList<QString> &values)
{
    return values.isEmpty() ? QList<QString> {emptyText()} : values;
}

// The id breaks ties in descending order even when the time ascends, so messages of one time keep
// the same order among themselves either way.
QList<OrderedColumn> messageOrder(OrderedColumn::Order timeOrder)
{
    return {OrderedColumn(QStringLiteral("time"), timeOrder),
            OrderedColumn(QStringLiteral("messageId"), OrderedColumn::Desc)};
}

QList<QString> ownKeyHashes(const ModelEnvironment *environment)
{
    if (!environment)
        return {};
    // The own hash takes the first place; the main device's follows only when there is one, so the
    // list has one or two entries.
    QList<QString> own {QString::fromLatin1(environment->ownKeyHash(true))};
    const QByteArray sync = environment->syncKeyHash(true);
    if (!sync.isEmpty())
        own.append(QString::fromLatin1(sync));
    return own;
}

Condition chatCondition(const vorlane::Peer &peer, const ModelEnvironment *environment)
{
    // A default-made condition is the invalid one, which callers must tell from a real filter.
    if (peer.type() == vorlane::PeerData::PeerTypeUnkown)
        return {};
    return vorlane::ChatRows::messagesOfChat({peer.type(), peer.peerId()},
                                             ownKeyHashes(environment));
}

Condition allOf(const QList<Condition> &conditions)
{
    return joined(conditions, ConditionUtil::And);
}

Condition anyOf(const QList<Condition> &conditions)
{
    return joined(conditions, ConditionUtil::Or);
}

} // namespace ModelValues
