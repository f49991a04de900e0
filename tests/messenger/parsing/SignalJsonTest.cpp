// The service-message JSON as written from stored rows, against fixtures written by hand from
// the format (key order carries no meaning, every value's JSON type and text does), and read
// back by the intake's own readers.

#include "crypto/packet/MessagePacket.h"
#include "messenger/parsing/MessageTime.h"
#include "messenger/parsing/SignalRequestJson.h"

#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
namespace SignalJson = vorlane::SignalRequestJson;

namespace {

// The last millisecond of a leap day in UTC, 1709251199999. The 999 ms matter because document()
// parses the written send time and compares it with this value, so a text form that dropped the
// fraction would not match.
const qint64 rowTime
    = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch();
// One millisecond later is already 1 March, so a document that took its date from the wrong one of
// the two times would differ in day and month. It must stay below rowTime, as both are initialised
// at run time in the order they are declared.
const qint64 now = rowTime + 1;

// Every step of this lookup falls back to an empty object: text that doesn't parse, a name that
// isn't there, a value that isn't an object. Callers therefore have to check for empty before
// comparing.
QJsonObject fixture(const QString &name)
{
    const QByteArray fixtures = readFile(
        QStringLiteral(VORLANE_TESTS_DIR "/messenger/parsing/fixtures/signal_requests.json"));
    return QJsonDocument::fromJson(fixtures).object().value(name).toObject();
}

// Both ids and the time share rowTime, which lets document() check the sendtime and the messageid
// it reads back against that one constant. Cases then set only the fields their type needs.
Proto::SignalMessage row(int systemType)
{
    Proto::SignalMessage r;
    r.setMessageId(rowTime);
    r.setRemoteMessageId(rowTime);
    r.setTime(rowTime);
    r.setSystemType(systemType);
    r.setStatus(u"sending"_s);
    return r;
}

} // namespace

class SignalJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Streaming a row into the table copies it, so a variable can be changed and used again for a
    // later case, as removal is, without altering the case already added.
    void document_data()
    {
        QTest::addColumn<Proto::SignalMessage>("row");
        QTest::addColumn<QString>("fixture");

        auto read = row(0);
        read.setReadMessageId(u"1700000000001"_s);
        QTest::newRow("read receipt") << read << "read";
        // Both ids are set, yet the expected fixture is the one for the plain read receipt, so the
        // delivery id must leave no trace in the document.
        auto both = read;
        both.setDeliverMessageId(u"1700000000002"_s);
        QTest::newRow("read and delivered: read only") << both << "read";
        auto delivered = row(0);
        delivered.setDeliverMessageId(u"1700000000002"_s);
        QTest::newRow("delivery receipt") << delivered << "delivered";
        QTest::newRow("receipt without an id") << row(0) << "nothing acknowledged";
        auto edit = row(6);
        edit.setEditMessageId(1700000000003);
        edit.setEditText(u"new text"_s);
        QTest::newRow("edit") << edit << "edit";
        auto removal = row(7);
        removal.setRemoveMessageId(1700000000004);
        // A row queued by an earlier version holds no author.
        QTest::newRow("removal queued without an author") << removal << "removal without an author";
        removal.setRemoveMessageAuthor(u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="_s);
        QTest::newRow("removal") << removal << "removal";
        QTest::newRow("clear") << row(8) << "clear";
        QTest::newRow("delete") << row(120) << "delete";

        // For the contact types the text field holds a whole JSON object. Add and update share
        // this one, so their fixtures start from the same input and only the system type differs.
        const QString contact = uR"({"pkHash":"P","name":"N","organization":"","position":"Q"})"_s;
        auto add = row(10001);
        add.setEditText(contact);
        QTest::newRow("contact_add") << add << "contact_add";
        auto update = row(10002);
        update.setEditText(contact);
        QTest::newRow("contact_update") << update << "contact_update";
        auto avatar = row(10007);
        avatar.setEditText(uR"({"pkHash":"P","fileUuid":"F"})"_s);
        QTest::newRow("contact_avatar_update") << avatar << "contact_avatar_update";
        auto remove = row(10003);
        // Here the text is the bare key hash, not JSON as in the contact cases above.
        remove.setEditText(u"P"_s);
        QTest::newRow("contact_remove") << remove << "contact_remove";
        auto answer = row(10004);
        answer.setEditText(u"later"_s);
        answer.setSenderPkHash(u"S"_s);
        answer.setIncoming(true);
        QTest::newRow("quick_call_answer") << answer << "quick_call_answer";
        auto deleteSelf = row(10005);
        // The text is a JSON array, and its ids are strings, not numbers.
        deleteSelf.setEditText(uR"(["11","12"])"_s);
        QTest::newRow("delete_message_self") << deleteSelf << "delete_message_self";
        auto deleteChat = row(10006);
        // Group and receiver are both set and the group fixture is expected, whereas the
        // clear_chat case below sets the receiver alone.
        deleteChat.setGroupUuid(u"{group}"_s);
        deleteChat.setReceiverPkHash(u"R"_s);
        QTest::newRow("delete_chat of a group") << deleteChat << "delete_chat group";
        auto clearChat = row(10009);
        clearChat.setReceiverPkHash(u"R"_s);
        QTest::newRow("clear_chat of a peer") << clearChat << "clear_chat peer";
        auto accepted = row(10008);
        accepted.setSenderPkHash(u"S"_s);
        QTest::newRow("friend_request_accepted") << accepted << "friend_request_accepted";
        auto favourites = row(10010);
        // The stored object brings a "type" key of its own, which meets the type the document has
        // to state.
        favourites.setEditText(uR"({"type":"other","name":"Saved","fileUuid":""})"_s);
        QTest::newRow("favorites_update replaces type") << favourites << "favorites_update";
        auto text = row(10011);
        text.setEditText(u"hello"_s);
        QTest::newRow("user_request_text_update") << text << "user_request_text_update";
        auto call = row(10012);
        // Call details travel in a nested message, not in the text field. The start and end times
        // lie 99 seconds apart.
        Proto::CallSignalMessage callMessage;
        callMessage.setCallId(u"C"_s);
        callMessage.setPeer(u"{group}"_s);
        callMessage.setStartTime(1709251100000);
        callMessage.setEndTime(1709251199000);
        callMessage.setIncoming(true);
        callMessage.setConference(true);
        call.setCallMessage(callMessage);
        QTest::newRow("call") << call << "call";
    }

    void document()
    {
        QFETCH(Proto::SignalMessage, row);
        QFETCH(QString, fixture);
        // The fetched locals hide the helpers of the same names, so the function has to be reached
        // through the global scope.
        const QJsonObject expected = ::fixture(fixture);
        // Stops a mistyped fixture name here, with the name in the failure text, before an empty
        // object is taken as the expectation.
        QVERIFY2(!expected.isEmpty(), qPrintable(fixture));
        const QJsonObject written = SignalJson::document(row, 7, now);
        // QJsonObject keeps its keys sorted, so compact text is equal whatever order the fixture
        // uses, while 7 and "7" still differ. Comparing text also puts both documents in the
        // failure output.
        QCOMPARE(QJsonDocument(written).toJson(QJsonDocument::Compact),
                 QJsonDocument(expected).toJson(QJsonDocument::Compact));

        // Through the packet and back, as a receiver opens it.
        const QByteArray packed = MessagePacket(QJsonDocument(written), {}).pack();
        const MessagePacket opened(packed);
        QVERIFY(opened.isValid());
        QCOMPARE(opened.document().object(), expected);
        // An own-device document has no such key, which gives an empty object and skips the two
        // checks below.
        const QJsonObject request = opened.document().object().value(u"request"_s).toObject();
        if (!request.isEmpty()) {
            // The expected value is wrapped in an optional so that a failed parse counts as a
            // mismatch.
            QCOMPARE(vorlane::MessageTime::parse(request.value(u"sendtime"_s).toString()),
                     std::optional<qint64>(rowTime));
            // A messageid written as a JSON number would fail here: toString() gives an empty
            // string for it, which converts to 0.
            QCOMPARE(request.value(u"messageid"_s).toString().toLongLong(), rowTime);
        }
    }

    // The own-device cases are the lowest and highest types that document_data() uses, 10001 and
    // 10012.
    void ownDeviceTypes_data()
    {
        QTest::addColumn<int>("systemType");
        QTest::addColumn<bool>("ownDevice");
        QTest::newRow("receipt") << 0 << false;
        QTest::newRow("delete") << 120 << false;
        QTest::newRow("first own-device type") << 10001 << true;
        QTest::newRow("last own-device type") << 10012 << true;
    }

    // Ties the predicate to the shape of the document: type 120 must be written with a request
    // key, type 10001 without one. The rows carry no type-specific fields, so the shape has to
    // follow from the type alone.
    void ownDeviceTypes()
    {
        QFETCH(int, systemType);
        QFETCH(bool, ownDevice);
        QCOMPARE(SignalJson::isOwnDeviceType(systemType), ownDevice);
        // Own-device bodies carry no request wrapper.
        QCOMPARE(SignalJson::document(row(systemType), 1, now).contains(u"request"_s), !ownDevice);
    }
};

VORLANE_TEST_MAIN(SignalJsonTest)
#include "SignalJsonTest.moc"
