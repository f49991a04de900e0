/*
 * Builds the message table the persistence tests run on: column and index descriptors, a persistor
 * wired to them, sample records, and conversions between records and persistable objects. The
 * functions share no state. create() joins fields() and indexes() with a builder for
 * Proto::Message, while object() wraps a record and record() and ids() unwrap it for comparison.
 */
#include "MessageTable.h"

#include "persistor/QProtobufPersistObject.h"
#include "persistor/SqlUtils.h"

#include <QDir>
#include <QTest>

using namespace dwel::persistor;

namespace MessageTable {

QList<Field> fields()
{
    return {
        Field(QStringLiteral("messageId"), QMetaType::LongLong, Field::PrimaryKey),
        Field(QStringLiteral("time"), QMetaType::LongLong, Field::Index),
        Field(QStringLiteral("remoteMessageId"), QMetaType::LongLong),
        Field(QStringLiteral("senderPkHash"), QMetaType::QString),
        Field(QStringLiteral("status"), QMetaType::QString),
        Field(QStringLiteral("text"), QMetaType::QString, Field::NullIfEmpty),
        Field(QStringLiteral("incoming"), QMetaType::Bool),
    };
}

QList<IndexedColumn> indexes()
{
    // Uniqueness covers the pair, so two rows may share a remoteMessageId as long as their
    // senderPkHash differs.
    return {IndexedColumn({OrderedColumn(QStringLiteral("remoteMessageId")),
                           OrderedColumn(QStringLiteral("senderPkHash"))},
                          QStringLiteral("uniqueKey"), IndexedColumn::Unique)};
}

QSharedPointer<Persistor> create(const PersistorDatabasePtr &database, const QString &table)
{
    return QSharedPointer<Persistor>::create(database, table, QString(), fields(),
                                             QProtobufPersistObject::builder<Proto::Message>(),
                                             indexes());
}

Proto::Message message(qint64 id, const QString &text)
{
    Proto::Message message;
    message.setMessageId(id);
    // Id 5 gives remote id 1005 and time 1700000000050. Since the sender is constant, the distinct
    // remote ids are what keep records apart under the unique key, and a higher id also means a
    // later time.
    message.setRemoteMessageId(id + 1000);
    message.setTime(1700000000000 + id * 10);
    message.setSenderPkHash(QStringLiteral("sender"));
    message.setStatus(QStringLiteral("sent"));
    message.setText(text);
    return message;
}

PersistableObjectPtr object(qint64 id, const QString &text)
{
    return object(message(id, text));
}

PersistableObjectPtr object(const Proto::Message &message)
{
    return QProtobufPersistObject::create(message);
}

Proto::Message record(const PersistableObjectPtr &object)
{
    // The cast is null for an empty pointer or another record type. Falling back to a default
    // record means ids() still returns one entry per object.
    const auto held = QProtobufPersistObject::cast<Proto::Message>(object);
    return held ? *held : Proto::Message();
}

QList<qint64> ids(const PersistableObjectPtrVector &objects)
{
    QList<qint64> result;
    for (const PersistableObjectPtr &object : objects)
        result.append(record(object).messageId());
    return result;
}

QString databasePath(const QString &folder)
{
    // currentDataTag() is null in a test without data rows; fromLatin1 turns that into an empty
    // string, so the name then ends in the dash.
    const QString name = QString::fromLatin1(QTest::currentTestFunction()) + u'-'
        + QString::fromLatin1(QTest::currentDataTag());
    return QDir(folder).filePath(dwel::persistor::utils::escapeFieldName(name)
                                 + QStringLiteral(".sqlite"));
}

} // namespace MessageTable
