/*
 * Checks how an object over a protocol record yields values by field name, singly or in a batch,
 * how it is dumped, parsed, hashed and cast back, and how the column, index and order descriptors
 * behave. Qt Test runs the private slots as tests and calls the _data slot first to fill the rows
 * its partner fetches. The tests share no fixture: each one builds its own objects, and those that
 * check logging create a LogCapture before the reads in question.
 */
#include "MessageTable.h"

#include "persistor/Field.h"
#include "persistor/IndexedColumn.h"
#include "persistor/OrderedColumn.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/contact.qpb.h"
#include "proto/message.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QTest>

using namespace dwel::persistor;

// Stored objects over protocol records, and the column, index and order descriptors.
class ObjectsTest : public QObject
{
    Q_OBJECT

private slots:
    void hashIsTheMd5OfTheBytes();
    void valuesComeAsPlainQtTypes();
    void nestedValues();
    void valuesReadAtOnceAsOneByOne_data();
    void valuesReadAtOnceAsOneByOne();
    void valuesFollowAChangedList();
    void unknownFieldLogsOnce();
    void objectWithoutRecord();
    void dumpAndParseRoundTrip();
    void bytesThatDoNotDecodeGiveNoObject();
    void castSharesTheRecord();

    void fieldFlags();
    void fieldValueType();
    void fieldNames();
    void indexNames();
};

void ObjectsTest::hashIsTheMd5OfTheBytes()
{
    const QByteArray bytes("\x08\x01", 2);
    const QByteArray hash = PersistableObject::hash(MessageTable::object(1), bytes);
    QCOMPARE(hash.size(), 16);
    QCOMPARE(hash, QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    // The hash depends on the bytes alone: a different object with the same bytes gives the same
    // result, and a null object is accepted too.
    QCOMPARE(PersistableObject::hash(MessageTable::object(2), bytes), hash);
    QCOMPARE(PersistableObject::hash({}, {}).toHex(),
             QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
}

void ObjectsTest::valuesComeAsPlainQtTypes()
{
    Proto::Message message = MessageTable::message(42, QStringLiteral("text"));
    message.setSystemType(3);
    message.setIncoming(true);
    const PersistableObjectPtr object = MessageTable::object(message);

    const QVariant id = object->value(QStringLiteral("messageId"));
    // The type is checked apart from the number, because toLongLong() would also convert from an
    // int or a string.
    QCOMPARE(id.typeId(), int(QMetaType::LongLong));
    QCOMPARE(id.toLongLong(), 42);
    QCOMPARE(object->value(QStringLiteral("systemType")).typeId(), int(QMetaType::Int));
    QCOMPARE(object->value(QStringLiteral("incoming")), QVariant(true));
    QCOMPARE(object->value(QStringLiteral("text")), QVariant(QStringLiteral("text")));
}

void ObjectsTest::nestedValues()
{
    Proto::SignalMessage signal;
    signal.setMessageId(7);
    signal.mutCallMessage().setCallId(QStringLiteral("call-1"));
    const PersistableObjectPtr object = QProtobufPersistObject::create(signal);
    // The dot steps from the property callMessage_p into the nested record and reads callId there.
    QCOMPARE(object->value(QStringLiteral("callMessage_p.callId")),
             QVariant(QStringLiteral("call-1")));

    // A oneof member that is not set reads as the empty record.
    LogCapture log;
    const PersistableObjectPtr without = QProtobufPersistObject::create(Proto::SignalMessage());
    QCOMPARE(without->value(QStringLiteral("callMessage_p.callId")), QVariant(QStringLiteral("")));
    QVERIFY(log.entries().isEmpty());
    // An unknown name differs from an unset member: it gives an invalid QVariant and a log line.
    // That line names the step that failed, noSuchField, directly after "field", not the whole
    // path.
    QVERIFY(!object->value(QStringLiteral("callMessage_p.noSuchField")).isValid());
    QVERIFY(log.contains(QStringLiteral("failed to find field noSuchField")));
}

void ObjectsTest::valuesReadAtOnceAsOneByOne_data()
{
    QTest::addColumn<PersistableObjectPtr>("object");
    QTest::addColumn<QList<QString>>("names");

    Proto::Message message = MessageTable::message(42, QStringLiteral("привет"));
    message.setSystemType(3);
    message.setIncoming(true);
    const QList<QString> messageFields = {
        QStringLiteral("messageId"), QStringLiteral("text"),         QStringLiteral("systemType"),
        QStringLiteral("incoming"),  QStringLiteral("senderPkHash"), QStringLiteral("links")};
    QTest::newRow("message") << MessageTable::object(message) << messageFields;
    // The same names over a record with nothing set, so that default values are compared as well.
    QTest::newRow("default message")
        << QProtobufPersistObject::create<Proto::Message>() << messageFields;
    Proto::SignalMessage signal;
    signal.setMessageId(7);
    signal.mutCallMessage().setCallId(QStringLiteral("call-1"));
    QTest::newRow("nested path") << QProtobufPersistObject::create(signal)
                                 << QList<QString> {QStringLiteral("messageId"),
                                                    QStringLiteral("callMessage_p.callId")};
    QTest::newRow("contact") << QProtobufPersistObject::create(Proto::Contact())
                             << QList<QString> {QStringLiteral("contactId"),
                                                QStringLiteral("pkHash"), QStringLiteral("name")};
    // The known name comes after the unknown one, so a failed lookup must neither end the batch
    // nor shift the results behind it.
    QTest::newRow("unknown name") << MessageTable::object(
        1) << QList<QString> {QStringLiteral("noSuchField"), QStringLiteral("messageId")};
    // An object exists here but its record pointer is null; both ways of reading have to agree on
    // that too.
    QTest::newRow("no record") << PersistableObjectPtr(new QProtobufPersistObject({}))
                               << messageFields;
    // With no names the target list is empty as well, so values() must cope with having nothing to
    // write.
    QTest::newRow("no names") << MessageTable::object(1) << QList<QString>();
}

void ObjectsTest::valuesReadAtOnceAsOneByOne()
{
    QFETCH(PersistableObjectPtr, object);
    QFETCH(QList<QString>, names);
    LogCapture log;
    // Twice: the second read finds the readers kept by the first.
    for (int round = 0; round < 2; ++round) {
        // values() writes through a bare pointer and cannot grow the list, so there must be one
        // element per name beforehand.
        QList<QVariant> values(names.size());
        object->values(names, values.data());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QVariant expected = object->value(names.at(i));
            // QVariant equality converts between numeric types, so an int 3 equals a qlonglong 3;
            // a wrong type would go unseen without this line.
            QCOMPARE(values.at(i).metaType(), expected.metaType());
            QCOMPARE(values.at(i), expected);
        }
    }
    // The one-by-one reads logged an unknown name as often as the reads at once.
    const qsizetype unknown = log.matching(QStringLiteral("failed to find field")).size();
    // Two rounds, each with one batch read and one single read of the unknown name, make 2 * 2 = 4
    // lines. The other rows expect none, including the one without a record.
    QCOMPARE(unknown, names.contains(QStringLiteral("noSuchField")) ? 4 : 0);
}

void ObjectsTest::valuesFollowAChangedList()
{
    const PersistableObjectPtr object = MessageTable::object(5, QStringLiteral("text"));
    QList<QString> names = {QStringLiteral("messageId"), QStringLiteral("text")};
    QList<QVariant> values(names.size());
    object->values(names, values.data());
    QCOMPARE(values, QList<QVariant>({qlonglong(5), QStringLiteral("text")}));
    // Changed in place, then grown: each time read anew.
    names[0] = QStringLiteral("text");
    // The list object and its length are the same as before and only an element differs, so
    // readers remembered by address or size alone would still return 5 in the first place.
    object->values(names, values.data());
    QCOMPARE(values, QList<QVariant>({QStringLiteral("text"), QStringLiteral("text")}));
    names.append(QStringLiteral("messageId"));
    // The target has to grow along with the names, since the next call writes three results.
    values.resize(names.size());
    object->values(names, values.data());
    QCOMPARE(values,
             QList<QVariant>({QStringLiteral("text"), QStringLiteral("text"), qlonglong(5)}));
}

void ObjectsTest::unknownFieldLogsOnce()
{
    const PersistableObjectPtr object = MessageTable::object(1);
    LogCapture log;
    // Once means once per read, not once per name: repeated reads of an unknown name log again, as
    // the count of 4 in valuesReadAtOnceAsOneByOne() shows.
    QVERIFY(!object->value(QStringLiteral("noSuchField")).isValid());
    const QStringList lines
        = log.matching(QStringLiteral("Shouldn't happen - failed to find field"));
    // A failed QCOMPARE leaves the test, which keeps first() from being called on an empty list.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QStringLiteral("noSuchField")));
}

void ObjectsTest::objectWithoutRecord()
{
    // The braces give a null record pointer, so this is an object without a record, unlike the
    // null object pointers passed to cast and dump below.
    const QProtobufPersistObject empty({});
    QVERIFY(empty.isNull());
    LogCapture log;
    QVERIFY(!empty.value(QStringLiteral("messageId")).isValid());
    // A missing record reads as invalid without a log line, whereas an unknown field of an
    // existing record is logged.
    QVERIFY(log.entries().isEmpty());
    QVERIFY(!QProtobufPersistObject::cast<Proto::Message>({}));
    QVERIFY(QProtobufPersistObject::dump<Proto::Message>({}).isEmpty());
}

void ObjectsTest::dumpAndParseRoundTrip()
{
    const ObjectBuilder builder = QProtobufPersistObject::builder<Proto::Message>();
    // Cyrillic letters and the emoji take two and four bytes in UTF-8, and the emoji is a
    // surrogate pair in QString, so a lossy text conversion would show up.
    const PersistableObjectPtr object = MessageTable::object(5, QStringLiteral("привет 👍"));
    const QByteArray dump = builder.dump(object);
    // The dump is exactly the record's own serialization, with no header or wrapper around it.
    QCOMPARE(dump, MessageTable::record(object).serialize());
    const PersistableObjectPtr parsed = builder.parse(dump);
    // Checked first because record() turns a null object into a default record, which would hide a
    // failed parse behind a plain mismatch.
    QVERIFY(parsed);
    QCOMPARE(MessageTable::record(parsed), MessageTable::record(object));
    QCOMPARE(builder.dump(parsed), dump);
    QCOMPARE(builder.hash(parsed, dump), QCryptographicHash::hash(dump, QCryptographicHash::Md5));
}

void ObjectsTest::bytesThatDoNotDecodeGiveNoObject()
{
    LogCapture log;
    // Field 1 as a varint whose continuation never ends.
    QVERIFY(!QProtobufPersistObject::parse<Proto::Message>(QByteArray("\x08\xff\xff", 3)));
    QVERIFY(log.contains(QStringLiteral("Failed to parse a stored Proto::Message of 3 bytes")));
    // Empty input is a valid encoding of a record whose fields are all unset, so it gives an
    // object over a default record and not a null pointer.
    const PersistableObjectPtr empty = QProtobufPersistObject::parse<Proto::Message>({});
    QVERIFY(empty);
    QCOMPARE(MessageTable::record(empty), Proto::Message());
}

void ObjectsTest::castSharesTheRecord()
{
    const PersistableObjectPtr object = QProtobufPersistObject::create<Proto::Message>();
    const QSharedPointer<Proto::Message> record
        = QProtobufPersistObject::cast<Proto::Message>(object);
    QVERIFY(record);
    // The cast hands out the object's own record and not a copy, so a write through it changes
    // what the object returns afterwards.
    record->setText(QStringLiteral("changed"));
    QCOMPARE(object->value(QStringLiteral("text")), QVariant(QStringLiteral("changed")));
    // Shared pointers compare by address, so equal contents would not be enough here.
    QCOMPARE(QProtobufPersistObject::cast<Proto::Message>(object), record);
    QVERIFY(!QProtobufPersistObject::cast<Proto::Contact>(object));
}

void ObjectsTest::fieldFlags()
{
    const Field both(QStringLiteral("k"), QMetaType::LongLong,
                     Field::Flags(Field::PrimaryKey) | Field::Unique);
    const Field key(QStringLiteral("k"), QMetaType::LongLong, Field::PrimaryKey);
    const Field unique(QStringLiteral("u"), QMetaType::QString, Field::Unique);
    const Field indexed(QStringLiteral("i"), QMetaType::QString, Field::Index);

    // testFlag() takes a single enum value, so the pair is combined as ints and cast back. Both
    // bits must be set, which is why the key alone fails, while testAnyFlags() is content with one
    // of them.
    QVERIFY(both.testFlag(Field::Flag(int(Field::PrimaryKey) | int(Field::Unique))));
    QVERIFY(!key.testFlag(Field::Flag(int(Field::PrimaryKey) | int(Field::Unique))));
    QVERIFY(key.testAnyFlags(Field::Flags(Field::PrimaryKey) | Field::Unique));
    QVERIFY(!indexed.testAnyFlags(Field::Flags(Field::PrimaryKey) | Field::Unique));
    // NoFlags matches a field without flags; it is not trivially contained in a field that has
    // some.
    QVERIFY(!key.testFlag(Field::NoFlags));
    QVERIFY(Field(QStringLiteral("n"), QMetaType::Int).testFlag(Field::NoFlags));

    // A primary key counts as a unique index even without the Unique flag, while a plain Index
    // does not.
    QVERIFY(key.isUniqueIndex());
    QVERIFY(unique.isUniqueIndex());
    QVERIFY(!indexed.isUniqueIndex());

    Field changed = indexed;
    changed.setFlag(Field::Unique);
    QVERIFY(changed.testFlag(Field::Index) && changed.testFlag(Field::Unique));
    // Clearing one flag must leave the others in place, so Unique remains.
    changed.setFlag(Field::Index, false);
    QCOMPARE(changed.flags(), Field::Flags(Field::Unique));

    QVERIFY(!Field().isValid());
    // A type and a flag do not make a field valid when its name is empty.
    QVERIFY(!Field(QString(), QMetaType::Int, Field::PrimaryKey).isValid());
}

void ObjectsTest::fieldValueType()
{
    // A value given to the field overrides the declared type: Int with a string value reports
    // QString. Without a value the declared type stands.
    QCOMPARE(Field(QStringLiteral("x"), QMetaType::Int, {}, {}, QStringLiteral("x")).valueType(),
             QMetaType::QString);
    QCOMPARE(Field(QStringLiteral("x"), QMetaType::Int).valueType(), QMetaType::Int);
    // A QVariant around a null QString still carries the type QString, so it counts as a value and
    // does not fall back to Int.
    QCOMPARE(Field(QStringLiteral("x"), QMetaType::Int, {}, {}, QVariant(QString())).valueType(),
             QMetaType::QString);
}

void ObjectsTest::fieldNames()
{
    Field field(QStringLiteral("a-b c"), QMetaType::QString);
    // Dash and space each become an underscore, as does the dot in chat.id below; name() keeps the
    // original spelling.
    QCOMPARE(field.escName(), QStringLiteral("a_b_c"));
    QCOMPARE(Field().escName(), QString());
    Field other = field;
    other.setEscName(QStringLiteral("custom"));
    QCOMPARE(other.escName(), QStringLiteral("custom"));
    QCOMPARE(other, field); // the escaped name takes no part in equality
    // Unlike the escaped name, the value does take part in equality.
    other.setValue(1);
    QVERIFY(other != field);

    const OrderedColumn column(QStringLiteral("chat.id"), OrderedColumn::Desc);
    QCOMPARE(column.escName(), QStringLiteral("chat_id"));
    QCOMPARE(column.name(), QStringLiteral("chat.id"));
    QCOMPARE(column.order(), OrderedColumn::Desc);
}

void ObjectsTest::indexNames()
{
    const IndexedColumn index({OrderedColumn(QStringLiteral("a"))}, QStringLiteral("uniqueKey"),
                              IndexedColumn::Unique);
    // The table name is part of the index name because SQLite index names are unique per database,
    // not per table. One descriptor with the key uniqueKey can therefore serve several tables.
    QCOMPARE(index.getIndexName(QStringLiteral("groupMember")),
             QStringLiteral("idx_groupMember_uniqueKey"));
    QCOMPARE(index.getIndexName(QStringLiteral("messages")),
             QStringLiteral("idx_messages_uniqueKey"));
    // The table name is escaped as well, so its space becomes an underscore.
    QCOMPARE(index.getIndexName(QStringLiteral("my table")),
             QStringLiteral("idx_my_table_uniqueKey"));
}

// The class uses Q_OBJECT inside a source file, so the moc output has to be included below, after
// the class definition.
VORLANE_TEST_MAIN(ObjectsTest)
#include "ObjectsTest.moc"
