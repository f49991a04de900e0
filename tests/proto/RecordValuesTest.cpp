/*
 * Checks the generated record classes from three sides: their meta-objects against a schema
 * description fetched once from the wire oracle, their setters and copies for sharing and
 * detaching, and their behaviour in variants and behind the common base pointer. initTestCase()
 * has to succeed first, because the data functions make their rows from the schema it stores.
 * Tests over the whole schema take records and values from RandomRecords and address fields by
 * name through RecordsByName; the others use small hand-made samples. Sharing is observed through
 * the addresses that reference-returning getters give.
 */
#include "RandomRecords.h"
#include "RecordsByName.h"
#include "WireOracle.h"

#include "proto/appversion.qpb.h"
#include "proto/attachment.qpb.h"
#include "proto/call.qpb.h"
#include "proto/callreport.qpb.h"
#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"
#include "support/TestMain.h"

#include <QMetaEnum>
#include <QSharedPointer>
#include <QTest>

#include <type_traits>

#include <functional>

namespace {

// The records one copy-on-write case works on; their getters that return references show whether
// two of them still share a field block.
struct Records
{
    // Between them the four records have integer, bool, text, enumeration, bytes and double
    // fields, and oneofs both held and empty.
    Proto::Message message;
    Proto::Attachment image;
    Proto::Attachment location;
    Proto::SignalMessage signal;
};
using Change = std::function<void(Records &)>;

Proto::AttachmentImage sampleImage()
{
    // A new image is built on each call, so two results are equal in value without being copies of
    // one another.
    Proto::AttachmentImage image;
    image.setWidth(640);
    image.setHeight(480);
    image.setPreview(QByteArray("\xff\xd8 jpeg \xff\xd9"));
    return image;
}

Proto::AttachmentLocation sampleLocation()
{
    // The longitude stays at its default 0.0, which the negative-zero case of copyOnWrite() relies
    // on.
    Proto::AttachmentLocation location;
    location.setLatitude(55.75);
    return location;
}

Records sampleRecords()
{
    // Each record has a text field set, whose address shareBlocks() compares. The signal's oneof
    // is left unset on purpose: one case clears it and expects no change.
    Records records;
    records.message.setMessageId(1718000000500);
    records.message.setText(QStringLiteral("hello"));
    records.message.setSystemType(9);
    records.message.setIncoming(true);
    records.image.setFileName(QStringLiteral("photo.jpg"));
    records.image.setLoadingState(Proto::LoadingStateGadget::Loaded);
    records.image.setImage(sampleImage());
    records.location.setFileName(QStringLiteral("here.json"));
    records.location.setLocation(sampleLocation());
    records.signal.setStatus(QStringLiteral("sending"));
    return records;
}

bool shareBlocks(const Records &a, const Records &b)
{
    // The getters return references into the field block, so equal addresses mean one block. A
    // change to any one of the four records is enough to make this false.
    return &a.message.text() == &b.message.text() && &a.image.fileName() == &b.image.fileName()
        && &a.location.fileName() == &b.location.fileName()
        && &a.signal.status() == &b.signal.status();
}

QByteArray bytesOf(const Records &records)
{
    // The separator just keeps the four parts apart; the result is meant for comparing, not for
    // parsing.
    return records.message.serialize() + '|' + records.image.serialize() + '|'
        + records.location.serialize() + '|' + records.signal.serialize();
}

} // namespace

Q_DECLARE_METATYPE(Change)

// Value semantics of the generated records: sharing and detaching, equality, the property layout
// against Google's view of the schema, oneof helpers, enumeration gadgets, QVariant and the common
// base.
class RecordValuesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this one first, and if it fails the other tests are not run. Each slot ending
    // in _data fills the table for the slot of the same name, which is then called once per row.
    void initTestCase();
    void propertyLayout_data();
    void propertyLayout();
    void singleFieldChangeMakesRecordsUnequal_data();
    void singleFieldChangeMakesRecordsUnequal();
    void copyOnWrite_data();
    void copyOnWrite();
    void oneofOfSignalMessage();
    void oneofOfAttachment();
    void mutableMemberAccessor();
    void enumerationGadgets_data();
    void enumerationGadgets();
    void enumerationListConversions();
    void recordsInVariants();
    void commonBase();
    void failedParseKeepsRecord();

private:
    template<typename Record>
    void addFieldEnum()
    {
        // The key is the qualified class name, such as Proto::Message, the form in which
        // propertyLayout() looks it up. The enumeration is a compile-time type, so each record
        // needs its own call.
        m_fieldEnums.insert(QString::fromLatin1(Record::staticMetaObject.className()),
                            QMetaEnum::fromType<typename Record::QtProtobufFieldEnum>());
    }

    // Record name to the array of its fields, each with "name", "number" and "oneof", the last one
    // empty for a plain field.
    QJsonObject m_messages;
    // Full enumeration name to an array of pairs, the key first and its number second.
    QJsonObject m_enums;
    // Filled by addFieldEnum() and read by propertyLayout().
    QHash<QString, QMetaEnum> m_fieldEnums;
};

static QString capitalized(const QString &name)
{
    // Changes the first letter and keeps the rest, so "fileName" becomes "FileName"; the generated
    // names are built this way.
    return name.left(1).toUpper() + name.mid(1);
}

void RecordValuesTest::initTestCase()
{
    QString error;
    // One request gives one answer, so the first element holds the whole schema.
    const QJsonArray answers = WireOracle::run({WireOracle::schemaRequest()}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_messages = answers.first()[u"messages"].toObject();
    m_enums = answers.first()[u"enums"].toObject();

    // A record type added to the schema needs a line here as well.
    addFieldEnum<Proto::AppVersion>();
    addFieldEnum<Proto::Contact>();
    addFieldEnum<Proto::Group>();
    addFieldEnum<Proto::GroupMember>();
    addFieldEnum<Proto::Message>();
    addFieldEnum<Proto::CallSignalMessage>();
    addFieldEnum<Proto::SignalMessage>();
    addFieldEnum<Proto::Chat>();
    addFieldEnum<Proto::AttachmentMessage>();
    addFieldEnum<Proto::AttachmentDocument>();
    addFieldEnum<Proto::AttachmentImage>();
    addFieldEnum<Proto::AttachmentContact>();
    addFieldEnum<Proto::AttachmentAudio>();
    addFieldEnum<Proto::AttachmentVoice>();
    addFieldEnum<Proto::AttachmentLocation>();
    addFieldEnum<Proto::AttachmentVideo>();
    addFieldEnum<Proto::Attachment>();
    addFieldEnum<Proto::Call>();
    addFieldEnum<Proto::User>();
    addFieldEnum<Proto::FriendRequest>();
    addFieldEnum<Proto::CallReport>();
    // Catches a record that is in the schema but not in the list above, before propertyLayout()
    // would look up its enumeration and get an invalid one.
    QCOMPARE(m_fieldEnums.size(), m_messages.size());
}

void RecordValuesTest::propertyLayout_data()
{
    QTest::addColumn<QString>("type");
    // The rows come from the schema, so a new record type is covered without a change here.
    for (const QString &type : m_messages.keys())
        QTest::newRow(qPrintable(type)) << type;
}

void RecordValuesTest::propertyLayout()
{
    QFETCH(QString, type);
    const QByteArray cppName = RecordsByName::cppTypeName(type);
    // Looking the type up by its name works only when it is registered, and the list type has to
    // be registered along with it.
    const QMetaType metaType = QMetaType::fromName(cppName);
    QVERIFY(metaType.isValid());
    QVERIFY(QMetaType::fromName("QList<" + cppName + '>').isValid());
    const QMetaObject *meta = metaType.metaObject();
    QCOMPARE(meta->superClass(), &QProtobufMessage::staticMetaObject);
    // The base class adds no properties of its own, so a record's property indexes start at 0,
    // which the count below depends on.
    QCOMPARE(meta->propertyOffset(), 0);

    // Fields in number order; a oneof member takes two places, its pointer and its has-flag.
    const QJsonArray fields = m_messages[type].toArray();
    // Oneof name to its members, each as a capitalized name and field number, in schema order;
    // checked against the oneof enumerations at the end.
    QMap<QString, QList<QPair<QString, int>>> oneofs;
    // Walks the properties in step with the fields. For a plain field, a oneof member and another
    // plain field, the properties are 0, then 1 and 2, then 3.
    int index = 0;
    for (const QJsonValue &field : fields) {
        const QString name = field[u"name"].toString();
        if (field[u"oneof"].toString().isEmpty()) {
            const QMetaProperty property = meta->property(index++);
            QCOMPARE(QString::fromLatin1(property.name()), name);
            QVERIFY(property.isWritable());
            continue;
        }
        oneofs[field[u"oneof"].toString()].append({capitalized(name), field[u"number"].toInt()});
        const QMetaProperty pointer = meta->property(index++);
        // A member named image has the properties image_p and hasImage.
        QCOMPARE(QString::fromLatin1(pointer.name()), name + QStringLiteral("_p"));
        QVERIFY(pointer.isWritable());
        QVERIFY(pointer.metaType().flags().testFlag(QMetaType::PointerToGadget));
        const QMetaProperty has = meta->property(index++);
        QCOMPARE(QString::fromLatin1(has.name()), QStringLiteral("has") + capitalized(name));
        QCOMPARE(has.metaType(), QMetaType::fromType<bool>());
        // The flag follows from the member held and can't be set by itself; code that picks fields
        // by isWritable() skips it for this reason.
        QVERIFY(!has.isWritable());
    }
    // Both walks have to end together; a property left over belongs to no field.
    QCOMPARE(meta->propertyCount(), index);

    const QMetaEnum fieldEnum = m_fieldEnums.value(QString::fromLatin1(cppName));
    // The keys are the capitalized field names with a suffix: width gives WidthProtoFieldNumber.
    QCOMPARE(fieldEnum.keyCount(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        QCOMPARE(QString::fromLatin1(fieldEnum.key(i)),
                 capitalized(fields[i][u"name"].toString()) + QStringLiteral("ProtoFieldNumber"));
        QCOMPARE(fieldEnum.value(i), fields[i][u"number"].toInt());
    }
    const QMetaObject *nested = fieldEnum.enclosingMetaObject();
    QCOMPARE(QByteArray(nested->className()), cppName + "_QtProtobufNested");
    // The nested gadget holds the field-number enumeration and one more for each oneof, so a
    // record without oneofs has exactly one.
    QCOMPARE(nested->enumeratorCount(), 1 + int(oneofs.size()));
    for (auto it = oneofs.cbegin(); it != oneofs.cend(); ++it) {
        // A oneof called attach gives AttachFields.
        const QByteArray enumName = capitalized(it.key()).toLatin1() + "Fields";
        const QMetaEnum oneofEnum = nested->enumerator(nested->indexOfEnumerator(enumName));
        QVERIFY2(oneofEnum.isValid(), enumName.constData());
        // The extra key at the front is the state in which no member is held. Its value 0 can't
        // collide with a member, because field numbers start at 1.
        QCOMPARE(oneofEnum.keyCount(), it->size() + 1);
        QCOMPARE(oneofEnum.key(0), "UninitializedField");
        QCOMPARE(oneofEnum.value(0), 0);
        for (int i = 0; i < it->size(); ++i) {
            // Index 0 is taken by the unset state, so member i stands at key i + 1.
            QCOMPARE(QString::fromLatin1(oneofEnum.key(i + 1)), it->at(i).first);
            QCOMPARE(oneofEnum.value(i + 1), it->at(i).second);
        }
    }
}

void RecordValuesTest::singleFieldChangeMakesRecordsUnequal_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("property");
    // One row for each writable property of each record type; a oneof member counts through its
    // pointer property. The has-flags are left out, as they can't be written.
    for (const QString &type : m_messages.keys()) {
        const QByteArray cppName = RecordsByName::cppTypeName(type);
        const QMetaObject *meta = QMetaType::fromName(cppName).metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.isWritable())
                QTest::addRow("%s.%s", cppName.constData(), property.name())
                    << cppName << QByteArray(property.name());
        }
    }
}

void RecordValuesTest::singleFieldChangeMakesRecordsUnequal()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, property);
    // The seed comes from the row itself, so a row gets the same values whether it runs alone or
    // after others.
    RandomRecords random(qHash(type + property));
    const RecordsByName::RecordPtr original = random.make(type);
    // Taken before the copy is made, to show later that changing the copy left the original alone.
    const QByteArray before = original->serialize();
    const RecordsByName::RecordPtr changed = RecordsByName::copy(*original);
    QVERIFY(RecordsByName::equal(*original, *changed));

    const QMetaObject *meta = original->metaObject();
    const QMetaProperty field = meta->property(meta->indexOfProperty(property.constData()));
    // differentValue() makes plain values only, so a different oneof member is drawn here, as a
    // whole record.
    if (field.metaType().flags().testFlag(QMetaType::PointerToGadget)) {
        const QByteArray memberType = field.metaType().metaObject()->className();
        // Points to the member that "changed" has now, or to an empty one when it holds none of
        // this kind. It is used before the property is set, since setting may replace what it
        // points to.
        const QProtobufMessage *current = RecordsByName::member(changed->property(property));
        RecordsByName::RecordPtr member = random.make(memberType);
        while (RecordsByName::equal(*member, *current))
            member = random.make(memberType);
        QVERIFY(changed->setProperty(property, RecordsByName::memberPointer(field, *member)));
    } else {
        QVERIFY(changed->setProperty(property,
                                     random.differentValue(field, changed->property(property))));
    }

    // The change has to show in the comparison and in the bytes alike; a field missing from either
    // would fail its own row here.
    QVERIFY(!RecordsByName::equal(*original, *changed));
    QCOMPARE(original->serialize(), before);
    QVERIFY(changed->serialize() != before);
}

void RecordValuesTest::copyOnWrite_data()
{
    // Each row has an edit made to the copy and whether the copy should still share its blocks
    // with the original afterwards. A setter given an equal value is expected not to detach.
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("stillShared");
    const Records sample = sampleRecords();
    const QString text = sample.message.text();

    QTest::newRow("equal int64") << Change([](Records &r) {
        r.message.setMessageId(1718000000500);
    }) << true;
    QTest::newRow("new int64") << Change([](Records &r) { r.message.setMessageId(-1); }) << false;
    QTest::newRow("equal int32") << Change([](Records &r) { r.message.setSystemType(9); }) << true;
    QTest::newRow("new int32") << Change([](Records &r) { r.message.setSystemType(0); }) << false;
    QTest::newRow("equal bool") << Change([](Records &r) { r.message.setIncoming(true); }) << true;
    QTest::newRow("new bool") << Change([](Records &r) { r.message.setIncoming(false); }) << false;
    // This constructor copies the characters, so the text is equal but lies in another buffer; the
    // setter has to compare contents and not addresses.
    QTest::newRow("equal text from another string")
        << Change([text](Records &r) { r.message.setText(QString(text.constData(), text.size())); })
        << true;
    // The temporary string can bind to a setter that moves, which has to compare before it takes
    // the string.
    QTest::newRow("equal text moved in")
        << Change([](Records &r) { r.message.setText(QStringLiteral("hello")); }) << true;
    QTest::newRow("new text") << Change([](Records &r) {
        r.message.setText(QStringLiteral("bye"));
    }) << false;
    // The new text begins with the old one, so a comparison that stopped at the shorter length
    // would miss the change.
    QTest::newRow("text of another length")
        << Change([](Records &r) { r.message.setText(QStringLiteral("hello!")); }) << false;
    QTest::newRow("equal enumeration")
        << Change([](Records &r) { r.image.setLoadingState(Proto::LoadingStateGadget::Loaded); })
        << true;
    QTest::newRow("new enumeration")
        << Change([](Records &r) { r.image.setLoadingState(Proto::LoadingStateGadget::Error); })
        << false;
    // The member comes from another sampleImage() call, so the setter must compare the members
    // field by field to find them equal.
    QTest::newRow("equal oneof member built apart")
        << Change([](Records &r) { r.image.setImage(sampleImage()); }) << true;
    // The pointer is to a local that ends with the lambda, so the record may not keep it, whether
    // or not the values are equal.
    QTest::newRow("equal oneof member through its pointer") << Change([](Records &r) {
        Proto::AttachmentImage image = sampleImage();
        r.image.setImage_p(&image);
    }) << true;
    QTest::newRow("oneof member with new bytes") << Change([](Records &r) {
        Proto::AttachmentImage image = sampleImage();
        image.setPreview(QByteArray("other"));
        r.image.setImage(image);
    }) << false;
    // The new member is empty but of another kind, which alone is a change.
    QTest::newRow("another oneof member")
        << Change([](Records &r) { r.image.setVideo(Proto::AttachmentVideo()); }) << false;
    // Width goes from 640 to 1 through a reference into the copy, so the accessor has to detach
    // before it returns; a setter can still compare, the accessor can't know what will be written.
    QTest::newRow("mutable member accessor")
        << Change([](Records &r) { r.image.mutImage().setWidth(1); }) << false;
    QTest::newRow("equal doubles")
        << Change([](Records &r) { r.location.setLocation(sampleLocation()); }) << true;
    // The == operator finds 0.0 and -0.0 equal, yet they serialize differently, so the setter has
    // to tell them apart or the new value would be lost.
    QTest::newRow("negative zero is another double") << Change([](Records &r) {
        Proto::AttachmentLocation location = sampleLocation();
        location.setLongitude(-0.0);
        r.location.setLocation(location);
    }) << false;
    // The sample signal holds no member, so there is nothing to clear and no reason to detach.
    QTest::newRow("clearing an empty oneof")
        << Change([](Records &r) { r.signal.clearMessageType(); }) << true;
    QTest::newRow("clearing a held oneof")
        << Change([](Records &r) { r.image.clearAttach(); }) << false;
}

void RecordValuesTest::copyOnWrite()
{
    QFETCH(Change, change);
    QFETCH(bool, stillShared);
    const Records original = sampleRecords();
    const QByteArray before = bytesOf(original);
    Records copy = original;
    // The copy must start out shared, or the result after the change would prove nothing.
    QVERIFY(shareBlocks(copy, original));

    change(copy);
    QCOMPARE(shareBlocks(copy, original), stillShared);
    // Checked for every row: whatever the edit does to the copy, the original keeps its bytes.
    QCOMPARE(bytesOf(original), before);
    // Ties sharing to content: the bytes stay the same exactly when the blocks are still shared,
    // so no row may detach without a change or change without detaching.
    QCOMPARE(bytesOf(copy) == before, stillShared);
}

void RecordValuesTest::oneofOfSignalMessage()
{
    Proto::SignalMessage signal;
    signal.setSystemType(10012);
    QVERIFY(!signal.hasCallMessage());
    QCOMPARE(signal.messageTypeField(),
             Proto::SignalMessage::MessageTypeFields::UninitializedField);
    // Reading a member that is not held gives an empty one and doesn't make the oneof hold it, as
    // the bytes below confirm.
    QVERIFY(signal.callMessage().callId().isEmpty());
    QCOMPARE(signal.callMessage().startTime(), 0);
    // One field alone is written. 78 is field 15 with wire type 0 (15 * 8 = 120). 10012 is 78 *
    // 128 + 28, sent low group first: 28 with the continuation bit is 9c, and 78 is 4e.
    QCOMPARE(signal.serialize().toHex(), QByteArray("789c4e"));

    // An empty member still counts as held. It has to be written even though it has no content, so
    // that the parsed record below knows of it.
    signal.setCallMessage(Proto::CallSignalMessage());
    QVERIFY(signal.hasCallMessage());
    QCOMPARE(signal.messageTypeField(), Proto::SignalMessage::MessageTypeFields::CallMessage);
    QCOMPARE(signal.property("hasCallMessage"), QVariant(true));

    Proto::SignalMessage parsed;
    QVERIFY(parsed.deserialize(signal.serialize()));
    QVERIFY(parsed.hasCallMessage());
    QCOMPARE(parsed, signal);

    signal.clearMessageType();
    QVERIFY(!signal.hasCallMessage());
    QCOMPARE(signal.messageTypeField(),
             Proto::SignalMessage::MessageTypeFields::UninitializedField);
    // The signals now differ just in whether an empty member is held, and equality has to see
    // that.
    QVERIFY(signal != parsed);
}

void RecordValuesTest::oneofOfAttachment()
{
    Proto::Attachment attachment;
    // Fresh enumeration fields hold the enumerator with the number 0, which is the proto3 default.
    QCOMPARE(attachment.loadingState(), Proto::LoadingStateGadget::Encrypting);
    QCOMPARE(attachment.type(), Proto::AttachmentTypeGadget::AttachmentTypeDocument);
    QCOMPARE(attachment.attachField(), Proto::Attachment::AttachFields::UninitializedField);
    for (const char *has : {"hasMessage", "hasDocument", "hasImage", "hasContact", "hasAudio",
                            "hasVoice", "hasLocation", "hasVideo"})
        QCOMPARE(attachment.property(has), QVariant(false));

    Proto::AttachmentVideo video;
    video.setDuration(3);
    attachment.setVideo(video);
    QVERIFY(attachment.hasVideo());
    QCOMPARE(attachment.video().duration(), 3);
    // The getter and the pointer property give the same object, not a copy.
    QCOMPARE(attachment.video_p(), &attachment.video());
    // The member may be shared with copies (or be the shared empty one): read only.
    static_assert(std::is_same_v<decltype(attachment.video_p()), const Proto::AttachmentVideo *>);
    // Setting one member drops the one held before.
    attachment.setImage(sampleImage());
    QVERIFY(!attachment.hasVideo());
    QVERIFY(attachment.hasImage());
    QCOMPARE(attachment.attachField(), Proto::Attachment::AttachFields::Image);
    QCOMPARE(attachment.video().duration(), 0); // the empty video, not the replaced one
    QVERIFY(!attachment.hasVideo());

    // A null pointer doesn't clear the oneof: it makes it hold an empty image. Clearing is done by
    // clearAttach().
    attachment.setImage_p(nullptr);
    QVERIFY(attachment.hasImage());
    QCOMPARE(attachment.image(), Proto::AttachmentImage());

    // Both members are empty, so the kind held is the sole difference between these two records.
    Proto::Attachment document;
    document.setDocument(Proto::AttachmentDocument());
    Proto::Attachment voice;
    voice.setVoice(Proto::AttachmentVoice());
    QVERIFY(document != voice);
    QVERIFY(document != Proto::Attachment());

    Proto::Attachment empty;
    // Clearing an unset oneof changes nothing, and clearing a held one leads to the same state, so
    // the two records end up equal.
    empty.clearAttach();
    QCOMPARE(empty.attachField(), Proto::Attachment::AttachFields::UninitializedField);
    document.clearAttach();
    QCOMPARE(document.attachField(), Proto::Attachment::AttachFields::UninitializedField);
    QCOMPARE(document, empty);
}

void RecordValuesTest::mutableMemberAccessor()
{
    Proto::Attachment received;
    received.setLocation(Proto::AttachmentLocation());
    // Shares its block and the location inside it with "received". The edits below have to detach
    // on both levels, or they would show up here too.
    const Proto::Attachment stored = received;

    received.mutLocation().setLatitude(48.8566);
    // The second call goes on with the member the first one changed, so the latitude is still
    // there.
    received.mutLocation().setLongitude(2.3522);
    QCOMPARE(received.location().latitude(), 48.8566);
    QCOMPARE(received.location().longitude(), 2.3522);
    QCOMPARE(stored.location().latitude(), 0.0);

    // Asking for another kind makes the oneof hold an empty one of it.
    received.mutVideo().setPreviewPath(QStringLiteral("/p"));
    QVERIFY(received.hasVideo());
    QVERIFY(!received.hasLocation());
    QCOMPARE(received.video().previewPath(), QStringLiteral("/p"));
    QCOMPARE(received.video().width(), 0);
}

void RecordValuesTest::enumerationGadgets_data()
{
    QTest::addColumn<QString>("protoName");
    QTest::addColumn<QMetaEnum>("meta");
    // The name is the key in the oracle's answer, and the enumeration is what the generated gadget
    // declares.
    QTest::newRow("AttachmentType")
        << QStringLiteral("Proto.AttachmentType")
        << QMetaEnum::fromType<Proto::AttachmentTypeGadget::AttachmentType>();
    QTest::newRow("DocumentType") << QStringLiteral("Proto.DocumentType")
                                  << QMetaEnum::fromType<Proto::DocumentTypeGadget::DocumentType>();
    QTest::newRow("LoadingState") << QStringLiteral("Proto.LoadingState")
                                  << QMetaEnum::fromType<Proto::LoadingStateGadget::LoadingState>();
}

void RecordValuesTest::enumerationGadgets()
{
    QFETCH(QString, protoName);
    QFETCH(QMetaEnum, meta);
    // As many as there are rows above; an enumeration added to the schema fails here until it has
    // a row of its own.
    QCOMPARE(m_enums.size(), 3);
    const QJsonArray values = m_enums[protoName].toArray();
    QCOMPARE(meta.keyCount(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        // Keys are compared in order of declaration, so a mere change of order is noticed as well.
        QCOMPARE(QString::fromLatin1(meta.key(i)), values[i][0].toString());
        QCOMPARE(meta.value(i), values[i][1].toInt());
    }
    // Drops the six characters of "Proto.": Proto.LoadingState gives LoadingState, and with it the
    // type name Proto::LoadingStateGadget::LoadingState.
    const QByteArray gadget = protoName.mid(6).toLatin1();
    const QByteArray enumType = "Proto::" + gadget + "Gadget::" + gadget;
    QCOMPARE(QByteArray(meta.enclosingMetaObject()->className()), "Proto::" + gadget + "Gadget");
    QVERIFY(QMetaType::fromName(enumType).isValid());
    QVERIFY(QMetaType::fromName("QList<" + enumType + '>').isValid());
}

void RecordValuesTest::enumerationListConversions()
{
    using State = Proto::LoadingStateGadget::LoadingState;
    const QList<State> states {Proto::LoadingStateGadget::Loaded, Proto::LoadingStateGadget::Error,
                               Proto::LoadingStateGadget::None};

    // A list of states converts to a list of numbers and back without loss; the keys below make
    // the same round trip.
    QVariant numbers = QVariant::fromValue(states);
    QVERIFY(numbers.convert(QMetaType::fromType<QList<QtProtobuf::int64>>()));
    QCOMPARE(numbers.value<QList<QtProtobuf::int64>>(), (QList<QtProtobuf::int64> {4, 6, 10}));
    QVERIFY(numbers.convert(QMetaType::fromType<QList<State>>()));
    QCOMPARE(numbers.value<QList<State>>(), states);

    QVariant keys = QVariant::fromValue(states);
    QVERIFY(keys.convert(QMetaType::fromType<QStringList>()));
    QCOMPARE(
        keys.toStringList(),
        (QStringList {QStringLiteral("Loaded"), QStringLiteral("Error"), QStringLiteral("None")}));
    QVERIFY(keys.convert(QMetaType::fromType<QList<State>>()));
    QCOMPARE(keys.value<QList<State>>(), states);

    // One unknown key fails the whole conversion, although the other one is valid.
    QVariant unknownKey
        = QVariant::fromValue(QStringList {QStringLiteral("Loaded"), QStringLiteral("Unheard")});
    QVERIFY(!unknownKey.convert(QMetaType::fromType<QList<State>>()));
    // 2^40 does not fit an enumeration of 32 bits. Cut to its low bits it would be 0 and pass for
    // a valid state, so the conversion has to refuse it.
    QVariant tooLarge = QVariant::fromValue(QList<QtProtobuf::int64> {1, qint64(1) << 40});
    QVERIFY(!tooLarge.convert(QMetaType::fromType<QList<State>>()));
    // An enumeration variable may hold a number without a key, but there is no text to convert it
    // to.
    QVariant unnamed = QVariant::fromValue(QList<State> {State(99)});
    QVERIFY(!unnamed.convert(QMetaType::fromType<QStringList>()));
}

void RecordValuesTest::recordsInVariants()
{
    Proto::Message message;
    message.setText(QStringLiteral("hi"));
    // The record converts to a variant implicitly and keeps its own type in it.
    const QVariant variant = message;
    QCOMPARE(variant.metaType(), QMetaType::fromName("Proto::Message"));
    QCOMPARE(variant.value<Proto::Message>(), message);

    Proto::Message other = message;
    // Variants compare by the record's own equality, so a copy is equal to the first one until its
    // text changes.
    QCOMPARE(QVariant(other), variant);
    other.setText(QStringLiteral("ho"));
    QVERIFY(QVariant(other) != variant);

    const QVariant list = QVariant::fromValue(QList<Proto::Message> {message, other});
    QCOMPARE(list, QVariant::fromValue(QList<Proto::Message> {message, other}));
    // The same records in another order make a different list.
    QVERIFY(list != QVariant::fromValue(QList<Proto::Message> {other, message}));
}

void RecordValuesTest::commonBase()
{
    // The pointer is to the base, so what follows reaches the fields by name through the real
    // class's meta-object.
    const QSharedPointer<QProtobufMessage> stored(new Proto::Attachment);
    QVERIFY(stored->setProperty("attachmentId", QtProtobuf::int64(1718000000501)));
    QVERIFY(stored->setProperty(QStringLiteral("fileName"), QStringLiteral("a.jpg")));
    QVERIFY(stored->setProperty("loadingState",
                                QVariant::fromValue(Proto::LoadingStateGadget::Loading)));
    // Setting by name reports failure for an unknown property and for a read-only one, such as a
    // has-flag.
    QVERIFY(!stored->setProperty("noSuchField", 1));
    QVERIFY(!stored->setProperty("hasImage", true));

    const QVariant id = stored->property("attachmentId");
    QCOMPARE(id.metaType(), QMetaType::fromType<qlonglong>());
    QCOMPARE(id.toLongLong(), 1718000000501);
    QCOMPARE(stored->property(QStringLiteral("fileName")).toString(), QStringLiteral("a.jpg"));
    QCOMPARE(stored->property("loadingState").toInt(), 1);
    // An unknown name reads as an invalid variant.
    QVERIFY(!stored->property("noSuchField").isValid());

    // Both pointers share one object, so the image set below through the derived one is also seen
    // through the base.
    const QSharedPointer<Proto::Attachment> attachment
        = qSharedPointerDynamicCast<Proto::Attachment>(stored);
    QVERIFY(attachment);
    QVERIFY(!qSharedPointerDynamicCast<Proto::Message>(stored));
    attachment->setImage(sampleImage());
    // Serializing through the base writes the real class's fields, the image included.
    QCOMPARE(stored->serialize(), attachment->serialize());

    // A oneof member's pointer property converts to the base, so nested fields read by name.
    const QProtobufMessage *image = RecordsByName::member(stored->property("image_p"));
    QVERIFY(image);
    QCOMPARE(image->property("width").toInt(), 640);

    const QSharedPointer<QProtobufMessage> parsed(new Proto::Attachment);
    // Parsing through the base also fills the fields of the class that was really created.
    QVERIFY(parsed->deserialize(stored->serialize()));
    QCOMPARE(*qSharedPointerDynamicCast<Proto::Attachment>(parsed), *attachment);
}

void RecordValuesTest::failedParseKeepsRecord()
{
    Proto::Attachment attachment;
    attachment.setFileName(QStringLiteral("kept.txt"));
    attachment.setImage(sampleImage());
    // The expected state, taken as a copy before the parse.
    const Proto::Attachment before = attachment;

    Proto::Attachment other;
    // The id stands complete in the cut bytes, so a parser that wrote into the record as it read
    // could leave 7 behind.
    other.setAttachmentId(7);
    other.setImage(sampleImage());
    QByteArray bytes = other.serialize();
    bytes.chop(1); // cuts the image's preview short
    QVERIFY(!attachment.deserialize(bytes));
    // The parse has to be all or nothing: the failure is reported and none of the other record's
    // fields remain.
    QCOMPARE(attachment, before);
    QCOMPARE(attachment.fileName(), QStringLiteral("kept.txt"));
}

// The test class is declared in a .cpp, so the moc output is included below, after the class it
// refers to.
VORLANE_TEST_MAIN(RecordValuesTest)
#include "RecordValuesTest.moc"
