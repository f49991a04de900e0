#pragma once

#include "persistor/Condition.h"
#include "persistor/OrderedColumn.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class ModelEnvironment;

namespace vorlane {
class Peer;
}

// Values and conditions the list models share.
namespace ModelValues {

// A stored 64-bit id as the interface gets it: decimal text.
QString idText(qint64 id);
// A stored time (milliseconds since the epoch) as a UTC date-time.
QDateTime utcTime(qint64 msecs);
// The avatar colour index of a key text: the sum of its 2nd to 6th characters as signed Latin-1
// bytes (0 beyond Latin-1); 0 for a text shorter than 6 characters.
int avatarColorIndex(const QString &key);
// "image://avatar/<key>?q=<n>" with a fresh n, so that the image provider is asked again.
QString privateAvatarUrl(const QString &key);

// The empty text as a value to bind: a null QString would bind SQL NULL.
QString emptyText();
// column = value, bound.
dwel::persistor::Condition equal(const char *column, const QVariant &value);
// column <> value, bound.
dwel::persistor::Condition notEqual(const char *column, const QVariant &value);
// column NOT IN (values), each value bound.
dwel::persistor::Condition notIn(const char *column, const QList<QString> &values);
// column IN (values), each value bound.
dwel::persistor::Condition in(const char *column, const QList<QString> &values);
// column IS / IS NOT the empty text.
dwel::persistor::Condition isEmptyText(const char *column);
dwel::persistor::Condition isNotEmptyText(const char *column);
// values, or the list of the empty text when there are none: an empty (NOT) IN list stands for
// it, so that a record with an empty key is treated as one with a listed key.
QList<QString> orEmptyText(const QList<QString> &values);
// Messages by time in the given order; those of one time by id, newest first.
QList<dwel::persistor::OrderedColumn> messageOrder(dwel::persistor::OrderedColumn::Order timeOrder);
// The account's key hashes, URL-safe: the own and, when linked, the main device's; none without
// an environment.
QList<QString> ownKeyHashes(const ModelEnvironment *environment);
// The messages of the chat with peer: a user's one-to-one messages, the favourites chat's notes
// to self (told by the environment's own key hashes) or a group's; invalid for a peer of unknown
// type.
dwel::persistor::Condition chatCondition(const vorlane::Peer &peer,
                                         const ModelEnvironment *environment);
// The join of the valid conditions, in order; invalid when none is.
dwel::persistor::Condition allOf(const QList<dwel::persistor::Condition> &conditions);
dwel::persistor::Condition anyOf(const QList<dwel::persistor::Condition> &conditions);

} // namespace ModelValues
