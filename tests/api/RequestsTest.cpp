// What every request class of the endpoint groups puts on the wire, as the running stand-in
// server recorded and decrypted it: method, path, carriage, keys and the request settings.
// Ids that would change the URL path never leave the client.
#include "GroupKeyFixture.h"
#include "StandInServer.h"
#include "TestClient.h"

#include "api/GroupActionSignalMessage.h"
#include "api/requests/BlockRequests.h"
#include "api/requests/CallReportRequests.h"
#include "api/requests/FileRequests.h"
#include "api/requests/FriendRequests.h"
#include "api/requests/GroupCallRequests.h"
#include "api/requests/GroupRequests.h"
#include "api/requests/InviteRequests.h"
#include "api/requests/SessionRequests.h"
#include "api/requests/SyncRequests.h"
#include "api/requests/UserRequests.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vorlane;

namespace {

// These sample values feed both the request constructors and the expected objects, so a mismatch
// on the wire can only come from the request class or its transport, not from two copies of a text
// drifting apart.
const QString kPeer = QStringLiteral("qI4ZPX7wYK0bd7QeJ2XkqvGMvbbq1hrdPYG4xgmM7sA=");
const QString kOther = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA=");
// The braces belong to the value. In the table this id travels only under keys such as groupudid,
// udid or group_uuid, not in a path, and has to arrive with its braces.
const QString kGroup = QStringLiteral("{6f1c2a4e-8d0b-4c3a-9e7f-1a2b3c4d5e6f}");
// This id becomes part of the URL path, and the expected path is built from the same text, so its
// upper-case letters must reach the server unchanged.
const QString kUserId = QStringLiteral("2F1B6C0E-5A7D-5E3B-9C4A-0D8E7F6A5B4C");
const QString kFileUuid = QStringLiteral("0b7e3c52-91a4-4f0e-b6d2-5c8a7e9f1d3b");

// Parses a literal into the expected object. Text that is not valid JSON gives an empty object
// without a warning, so a typo in a row shows up later as a failed comparison with {}.
QJsonObject requestJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Latin-1 turns every byte into one character. This matters for the non-ASCII id in
// pathIdIsChecked_data: its four escaped bytes and two plain letters do not combine into UTF-8
// letters but stay separate characters.
QString str(const char *text)
{
    return QString::fromLatin1(text);
}

// The defaults are what a row expects when it names no settings. The struct is filled by position,
// as in {0, 30000, 3}, so changing the order of the fields would silently change the meaning of
// every such list.
struct Settings
{
    int priority = 100;
    int timeout = 30000;
    int attempts = 3;
};

// One row of the table. It holds a factory instead of a request because the whole table is rebuilt
// for each row that runs; only the request of the chosen row is then created.
struct WireCase
{
    // The last two parameters have defaults, so a row that ends after the decrypted object expects
    // priority 100, timeout 30000, 3 attempts and no Range header.
    WireCase(const char *name, std::function<Request *()> make, const QString &method,
             const QString &path, const QString &carriage, const QJsonObject &decrypted,
             Settings settings = {}, const QString &range = {})
        : name(name), make(std::move(make)), method(method), path(path), carriage(carriage),
          decrypted(decrypted), settings(settings), range(range)
    { }

    // Points at a string literal of the table, so copies of the row can share the pointer.
    const char *name;
    std::function<Request *()> make;
    QString method;
    QString path;
    // One of query, form, json, multipart or none. The test compares it as text and also branches
    // on none and multipart, so a new spelling must be changed in both places.
    QString carriage;
    // The complete object the server must have decrypted. An extra key fails the row just as a
    // missing one does: "invite without call" passes the session "s" and expects neither iscall
    // nor currentsession, while "invite into a call" expects both.
    QJsonObject decrypted;
    Settings settings;
    // Only a resumed download sets it: offset 1048576 must give "bytes=1048576-", while offset 0
    // must send no such header.
    QString range; // the Range header expected; empty: none
};

// File transfers differ from the default only in the priority, 0 instead of 100.
constexpr Settings kFile {0, 30000, 3};
// Sync calls differ only in the priority, 10000. The "sync id" row spells its settings out because
// it also expects 100 attempts instead of 3.
constexpr Settings kSync {10000, 30000, 3};

// Builds the table from the values that exist only at run time: two paths in the temporary
// directory and the public key of the fixture. The lambdas capture what they need by value,
// because the returned list outlives both the arguments and the locals here. The order of the rows
// must not depend on anything that changes between calls, since a row is later found again by its
// index.
QList<WireCase> wireCases(const QString &uploadPath, const QString &downloadPath,
                          const QString &groupKey)
{
    // Used for the friend list request and for its expected array. JSON arrays compare in order,
    // so the four states must arrive in exactly this sequence.
    const QStringList statuses {str("pending"), str("accepted"), str("rejected"), str("removed")};
    // Ends with a slash: a row appends the file id for head and download, while the upload posts
    // to this path as it stands.
    const QString files = str("/api/v3/media/attachments/");
    return {
        {"block page", [] { return new GetBlockRequest(0, 100); }, str("GET"), str("/api/block"),
         str("query"), requestJson(R"({"from":0,"limit":100})")},
        {"block nothing", [] { return new PostBlockRequest({}, {}, false); }, str("POST"),
         str("/api/block"), str("form"),
         requestJson(R"({"block":[],"unblock":[],"unblockAll":false})")},
        {"block and unblock",
         [] {
             // kOther is in both lists on purpose of the row's expectation: the two lists go out
             // as given, with no entry cancelled against the other, and the unblockAll flag does
             // not empty them.
             return new PostBlockRequest({kPeer, kOther}, {kOther}, true);
         },
         str("POST"), str("/api/block"), str("form"),
         QJsonObject {{str("block"), QJsonArray {kPeer, kOther}},
                      {str("unblock"), QJsonArray {kOther}},
                      {str("unblockAll"), true}}},
        {"friend request", [] { return new PostFriendRequest(kPeer, str("c2VhbGVk")); },
         str("POST"), str("/api/friend"), str("form"),
         QJsonObject {{str("fingerprint"), kPeer}, {str("message"), str("c2VhbGVk")}}},
        {"friend answer", [] { return new PutFriendRequest(kPeer, str("accept")); }, str("PUT"),
         str("/api/friend"), str("form"),
         QJsonObject {{str("fingerprint"), kPeer}, {str("action"), str("accept")}}},
        {"friend list",
         [statuses] {
             // The states must arrive as a JSON array and the limit as a number, although the
             // request travels as a query.
             return new GetFriendListRequest(str("1970-01-01T00:00:00.000Z"), 100, statuses,
                                             str("any"));
         },
         str("GET"), str("/api/friend/list"), str("query"),
         QJsonObject {{str("from"), str("1970-01-01T00:00:00.000Z")},
                      {str("limit"), 100},
                      {str("status"), QJsonArray::fromStringList(statuses)},
                      {str("direction"), str("any")}}},
        {"group", [] { return new GetGroupRequest(kGroup); }, str("GET"), str("/api/v2/group"),
         str("query"), QJsonObject {{str("group_uuid"), kGroup}}},
        {"group creation without members",
         [groupKey] {
             // An empty member list must still be sent, as "contacts":[]; the key may not be
             // dropped.
             return new PostGroupRequest(str("Team"), {}, groupKey, true, str("c2VsZg=="));
         },
         str("POST"), str("/api/group"), str("form"),
         QJsonObject {{str("name"), str("Team")},
                      {str("contacts"), QJsonArray {}},
                      {str("public"), groupKey},
                      {str("issupport"), true},
                      {str("self_invitation"), str("c2VsZg==")}}},
        {"group rename", [] { return new PutGroupRequest(kGroup, str("New name")); }, str("PUT"),
         str("/api/group"), str("form"),
         QJsonObject {{str("groupudid"), kGroup}, {str("name"), str("New name")}}},
        {"group removal", [] { return new DeleteGroupRequest(kGroup); }, str("DELETE"),
         str("/api/group"), str("query"), QJsonObject {{str("udid"), kGroup}}},
        {"group call start", [] { return new PostGroupCallRequest(kGroup, str("s-1")); },
         str("POST"), str("/api/group/call"), str("form"),
         QJsonObject {{str("groupudid"), kGroup}, {str("sessionId"), str("s-1")}}},
        {"group calls of all groups", [] { return new GetGroupCallRequest(); }, str("GET"),
         str("/api/group/call"), str("query"), QJsonObject {}},
        {"group calls of one group", [] { return new GetGroupCallRequest(kGroup); }, str("GET"),
         str("/api/group/call"), str("query"), QJsonObject {{str("groupudid"), kGroup}}},
        {"group call pick or hang", [] { return new PutGroupCallRequest(kGroup); }, str("PUT"),
         str("/api/group/call"), str("form"), QJsonObject {{str("groupudid"), kGroup}}},
        {"group call list",
         [] {
             // The 10 in the time is milliseconds and must be padded to three digits, giving
             // "2024-05-06T07:08:09.010Z". The time is already UTC, so the result does not depend
             // on the time zone of the machine.
             return new GetGroupCallListRequest(
                 kGroup, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC), 20, true);
         },
         str("GET"), str("/api/group/call/list"), str("query"),
         QJsonObject {{str("groupudid"), kGroup},
                      {str("from"), str("2024-05-06T07:08:09.010Z")},
                      {str("limit"), 20},
                      {str("forward"), true}}},
        {"invitations, first page", [] { return new GetInviteRequest(); }, str("GET"),
         str("/api/v2/invite"), str("query"), requestJson(R"({"limit":100})")},
        {"invitations since a time",
         [] { return new GetInviteRequest(QString(), str("2024-01-02T03:04:05.006Z"), 50); },
         str("GET"), str("/api/v2/invite"), str("query"),
         requestJson(R"({"from":"2024-01-02T03:04:05.006Z","limit":50})")},
        {"invitation of one group",
         [] { return new GetInviteRequest(kGroup, str("2024-01-02T03:04:05.006Z")); }, str("GET"),
         str("/api/v2/invite"), str("query"), QJsonObject {{str("group_uuid"), kGroup}}},
        {"invite without call", [] { return new PostInviteRequest(kGroup, {}, false, str("s")); },
         str("POST"), str("/api/invite"), str("form"),
         QJsonObject {{str("groupudid"), kGroup}, {str("contacts"), QJsonArray {}}}},
        {"invite into a call", [] { return new PostInviteRequest(kGroup, {}, true, str("s-9")); },
         str("POST"), str("/api/invite"), str("form"),
         QJsonObject {{str("groupudid"), kGroup},
                      {str("contacts"), QJsonArray {}},
                      {str("iscall"), true},
                      {str("currentsession"), str("s-9")}}},
        {"remove nobody", [] { return new DeleteInviteRequest(kGroup, {}); }, str("DELETE"),
         str("/api/invite"), str("query"),
         QJsonObject {{str("groupudid"), kGroup},
                      {str("contacts"), QJsonArray {}},
                      {str("messages"), QJsonObject {}}}},
        {"ownership transfer, no key to seal with",
         [] {
             // The message is default-constructed. The request must still go out with its message
             // key, holding an empty string and not null.
             return new PutInviteRequest(kGroup, str("transfer_ownership"), kPeer,
                                         GroupActionSignalMessage());
         },
         str("PUT"), str("/api/invite"), str("form"),
         QJsonObject {{str("group_uuid"), kGroup},
                      {str("action"), str("transfer_ownership")},
                      {str("peer_hash"), kPeer},
                      {str("message"), QString()}}},
        {"call session", [] { return new PostSessionRequest(kPeer); }, str("POST"),
         str("/api/session"), str("form"),
         QJsonObject {{str("contact"), kPeer}, {str("iscall"), true}}},
        {"call session pick", [] { return new PutSessionRequest(str("s-1")); }, str("PUT"),
         str("/api/session"), str("form"), requestJson(R"({"session":"s-1"})")},
        {"call session end", [] { return new DeleteSessionRequest(str("s-1")); }, str("DELETE"),
         str("/api/session"), str("query"), requestJson(R"({"session":"s-1"})")},
        {"sync state", [] { return new SyncGetRequest(false); }, str("GET"), str("/api/sync"),
         str("query"), requestJson(R"({"master":false})"), kSync},
        {"sync devices", [] { return new SyncGetRequest(true); }, str("GET"), str("/api/sync"),
         str("query"), requestJson(R"({"master":true})"), kSync},
        {"sync id", [] { return new SyncPostRequest(str("Debian GNU/Linux 12")); }, str("POST"),
         str("/api/sync"), str("form"),
         requestJson(R"({"client_description":"Debian GNU/Linux 12"})"),
         Settings {10000, 30000, 100}},
        {"sync file", [] { return new SyncPutRequest(str("f-1"), str("s-1")); }, str("PUT"),
         str("/api/sync"), str("form"), requestJson(R"({"file_uuid":"f-1","sync_id":"s-1"})"),
         kSync},
        {"sync state change", [] { return new SyncPutStateRequest(str("s-1"), str("synced")); },
         str("PUT"), str("/api/sync"), str("form"),
         requestJson(R"({"sync_id":"s-1","state":"synced"})"), kSync},
        {"sync end", [] { return new SyncDeleteRequest(str("s-1")); }, str("DELETE"),
         str("/api/sync"), str("query"), requestJson(R"({"sync_id":"s-1"})"), kSync},
        {"own profile", [] { return new GetUserRequest(QString()); }, str("GET"),
         str("/api/v3/users/me"), str("query"), QJsonObject {}},
        {"profile by id", [] { return new GetUserRequest(kUserId); }, str("GET"),
         str("/api/v3/users/") + kUserId, str("query"), QJsonObject {}},
        {"profile change, name only",
         [] { return new PatchUsersMeRequest(str("Ann"), {}, {}, {}); }, str("PATCH"),
         str("/api/v3/users/me"), str("json"), requestJson(R"({"name":"Ann"})")},
        {"profile change, all fields",
         [] { return new PatchUsersMeRequest(str("Ann"), str("Org"), str("Lead"), str("a-1")); },
         str("PATCH"), str("/api/v3/users/me"), str("json"),
         requestJson(R"({"name":"Ann","organisation":"Org","position":"Lead","avatar":"a-1"})")},
        {"profile change, nothing", [] { return new PatchUsersMeRequest({}, {}, {}, {}); },
         str("PATCH"), str("/api/v3/users/me"), str("json"), QJsonObject {}},
        {"profiles, no hashes", [] { return new GetUsersRequest(QList<QString>()); }, str("GET"),
         str("/api/v3/users"), str("query"), QJsonObject {}},
        {"profiles by hash",
         [] {
             // The list type is spelled out because the class also takes a single text, as the
             // "profiles since a time" row does. An empty list, as in the row before, must leave
             // the fingerprints_list key out altogether.
             return new GetUsersRequest(QList<QString> {kPeer, kOther});
         },
         str("GET"), str("/api/v3/users"), str("query"),
         QJsonObject {{str("fingerprints_list"), QJsonArray {kPeer, kOther}}}},
        {"profiles since a time",
         [] { return new GetUsersRequest(str("1970-01-01T00:00:00.000Z")); }, str("GET"),
         str("/api/v3/users"), str("query"),
         requestJson(R"({"last_update":"1970-01-01T00:00:00.000Z"})")},
        {"contact link", [] { return new ContactLinkRequest(kUserId); }, str("GET"),
         str("/api/v3/users/") + kUserId + str("/public_link"), str("query"), QJsonObject {},
         Settings {100, 30000, 1}},
        {"file head", [] { return new HeadFileRequest(kFileUuid); }, str("HEAD"), files + kFileUuid,
         str("none"), QJsonObject {}, kFile},
        {"file download", [downloadPath] { return new GetFileRequest(kFileUuid, downloadPath, 0); },
         str("GET"), files + kFileUuid, str("query"), QJsonObject {}, kFile},
        {"file download resumed",
         [downloadPath] { return new GetFileRequest(kFileUuid, downloadPath, 1048576); },
         str("GET"), files + kFileUuid, str("query"), QJsonObject {}, kFile, str("bytes=1048576-")},
        {"file upload", [uploadPath] { return new PostFileRequest(uploadPath); }, str("POST"),
         files, str("multipart"), QJsonObject {}, kFile},
        {"call report, times left out",
         [] {
             // The three empty arguments are the end, connected and answer times. Their keys must
             // be missing from the form, not present with empty texts.
             return new network::PostCallReportRequest(str("c-1"), kPeer,
                                                       str("2024-01-01 10:00:00.000"), {}, {}, {});
         },
         str("POST"), str("/api/call/report"), str("form"),
         QJsonObject {{str("call_id"), str("c-1")},
                      {str("receiver"), kPeer},
                      {str("start_time"), str("2024-01-01 10:00:00.000")}}},
        {"call report, all times",
         [] {
             // The arguments run start, end, connected, answer, which is not the order in time:
             // the call is answered at 10:00:02 and connected at 10:00:03. As all four values
             // differ, two swapped times would fail the row.
             return new network::PostCallReportRequest(
                 str("c-2"), kPeer, str("2024-01-01 10:00:00.000"), str("2024-01-01 10:05:00.000"),
                 str("2024-01-01 10:00:03.000"), str("2024-01-01 10:00:02.000"));
         },
         str("POST"), str("/api/call/report"), str("form"),
         QJsonObject {{str("call_id"), str("c-2")},
                      {str("receiver"), kPeer},
                      {str("start_time"), str("2024-01-01 10:00:00.000")},
                      {str("end_time"), str("2024-01-01 10:05:00.000")},
                      {str("connected_time"), str("2024-01-01 10:00:03.000")},
                      {str("answer_time"), str("2024-01-01 10:00:02.000")}}},
    };
}

} // namespace

// QtTest runs initTestCase once, then init before every data row, so the server, the account and
// the key are shared by all rows while the recorded requests are not.
class RequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // QtTest finds the data function of a test by the _data suffix, so the two names must be
    // changed together.
    void requestOnTheWire_data();
    void requestOnTheWire();
    void pathIdIsChecked_data();
    void pathIdIsChecked();

private:
    QList<WireCase> cases() const;

    // Members are destroyed in reverse order: the temporary directory first, then the key and the
    // client, and the server last, so the client is gone before the server it talks to.
    StandInServer m_server;
    TestClient m_account;
    GroupKeyFixture m_groupKey;
    // Holds upload.bin and serves as the target directory for downloads. It is removed with its
    // contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Only puts the paths together; it creates no file. The group key text is read at call time, so
// initTestCase must have created the key first, which holds because QtTest calls the data
// functions after it.
QList<WireCase> RequestsTest::cases() const
{
    return wireCases(m_dir.filePath(QStringLiteral("upload.bin")),
                     m_dir.filePath(QStringLiteral("download.bin")), m_groupKey.publicKeyText());
}

void RequestsTest::initTestCase()
{
    // The order is fixed: the client needs the URL of the running server, and the login needs the
    // client. A failure at any step ends the setup, and QtTest then runs none of the test
    // functions.
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY2(m_account.setUp(m_server.url(), &error), qPrintable(error));
    QVERIFY(m_account.logIn());
    QVERIFY2(m_groupKey.create(&error), qPrintable(error));
    // The upload row only gets this path, so the file must exist beforehand. Leaving the function
    // closes the file, which flushes the 1000 bytes to disk before the first row runs.
    QFile upload(m_dir.filePath(QStringLiteral("upload.bin")));
    QVERIFY(upload.open(QIODevice::WriteOnly));
    upload.write(QByteArray(1000, 'u'));
}

// Clears what the server recorded, including the login. Several rows use the same path, for
// example three for /api/block, and the check for exactly one record would otherwise count the
// earlier ones too. The refused ids rely on it as well, since they expect no records at all.
void RequestsTest::init()
{
    m_server.control("DELETE", QStringLiteral("/requests"));
}

void RequestsTest::requestOnTheWire_data()
{
    // The rows carry an index and not the WireCase, which has no default constructor and so could
    // not be used as a column type.
    QTest::addColumn<int>("index");
    const QList<WireCase> all = cases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << i;
}

// Checks the request object first, then sends it and compares what the server recorded. After run
// the request pointer is not used again; everything from there on comes from the record.
void RequestsTest::requestOnTheWire()
{
    QFETCH(int, index);
    // The table is built again and the one row copied out, as the temporary list ends with this
    // statement.
    const WireCase wire = cases().at(index);

    Request *request = wire.make();
    QVERIFY(request->authRequired());
    QCOMPARE(request->priority(), wire.settings.priority);
    QCOMPARE(request->timeout(), wire.settings.timeout);
    QCOMPARE(request->maxAttempts(), wire.settings.attempts);
    // An empty text means that the request accepted its arguments; pathIdIsChecked covers the
    // opposite.
    QCOMPARE(request->localError(), QString());
    // Building the object twice must give equal results, so toJson may neither use up state nor
    // put in a value that changes from call to call.
    QCOMPARE(request->toJson(), request->toJson());
    // The callback ignores the outcome. run also returns true for a request that finished with
    // errors, as pathIdIsChecked shows, so the real check is the record below.
    QVERIFY(m_account.run(request, [](Request *) {}));

    // Asking by path is also the check of the path: a request sent elsewhere leaves no record
    // here, and one sent twice leaves two.
    const QJsonArray records = m_server.requests(wire.path);
    QCOMPARE(records.size(), 1);
    const QJsonObject record = records.first().toObject();
    QCOMPARE(record.value(QLatin1String("method")).toString(), wire.method);
    QCOMPARE(record.value(QLatin1String("carriage")).toString(), wire.carriage);
    QCOMPARE(record.value(QLatin1String("error")).toString(), QString());
    // A missing header reads as a null text, which compares equal to the empty range most rows
    // expect.
    QCOMPARE(
        record.value(QLatin1String("headers")).toObject().value(QLatin1String("Range")).toString(),
        wire.range);
    // Leaving only here keeps the HEAD request subject to the checks of method, carriage and Range
    // above.
    if (wire.carriage == QLatin1String("none"))
        return; // a HEAD request carries no envelope
    QCOMPARE(record.value(QLatin1String("udid")).toString(),
             QString::fromLatin1(m_account.client->udid()));
    // Types count as well: a limit of 100 does not match the text "100".
    QCOMPARE(record.value(QLatin1String("decrypted")).toObject(), wire.decrypted);
    if (wire.carriage == QLatin1String("multipart")) {
        // The parts are compared as a list, so their number and their order, with container first
        // and request last, are both fixed.
        QStringList names;
        for (const QJsonValue &part : record.value(QLatin1String("parts")).toArray())
            names.append(part.toObject().value(QLatin1String("name")).toString());
        QCOMPARE(names, (QStringList {str("container"), str("UDID"), str("request")}));
    }
}

void RequestsTest::pathIdIsChecked_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    // Each text would change the URL if it were pasted in: a slash adds a path segment, ? starts a
    // query, # a fragment, and %2e%2e can be decoded to "..". The last one has only harmless
    // letters and must be refused for its length of 65.
    const QStringList bad {str("../../api/v3/users/me"),
                           str("a/b"),
                           str("x?UDID=1"),
                           str("%2e%2e"),
                           str("a b"),
                           str("\xc3\xa9t\xc3\xa9"),
                           str("x#y"),
                           QString(65, QLatin1Char('a'))};
    // The position in this array is the kind that the switch in pathIdIsChecked handles, with 3
    // falling to its default branch. Eight ids for four kinds give 32 rows.
    const char *kinds[] = {"file head", "file download", "profile", "contact link"};
    for (int kind = 0; kind < 4; ++kind) {
        for (const QString &id : bad)
            QTest::addRow("%s %s", kinds[kind], qPrintable(id)) << kind << id;
    }
    // Only this class is tested with an empty id, because for GetUserRequest an empty id is valid
    // and asks for the own profile.
    QTest::newRow("contact link, empty id") << 3 << QString();
    // The characters are harmless in a path, yet the profile request must refuse the text because
    // it has no uuid form.
    QTest::newRow("profile, text that is no uuid") << 2 << str("not-a-uuid");
}

// The request must refuse the id on construction and still finish in the normal way, with an error
// passed to the callback, so that a caller waiting for the result gets one.
void RequestsTest::pathIdIsChecked()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    const QString download = m_dir.filePath(QStringLiteral("refused.bin"));
    Request *request = nullptr;
    switch (kind) {
    case 0:
        request = new HeadFileRequest(id);
        break;
    case 1:
        request = new GetFileRequest(id, download, 0);
        break;
    case 2:
        request = new GetUserRequest(id);
        break;
    default:
        request = new ContactLinkRequest(id);
        break;
    }
    // Both values are checked before sending: the error is already set, and no path was built from
    // the refused id.
    QVERIFY(!request->localError().isEmpty());
    QCOMPARE(request->urlPath(), QString());

    // Starts as false so that a callback that is not called fails the test too. It is captured by
    // reference and read right after run, so the callback has to come before run returns.
    bool failed = false;
    QVERIFY(m_account.run(
        request, [&failed](Request *finished) { failed = !finished->errors().isEmpty(); }));
    QVERIFY(failed);
    // Nothing reached an endpoint of the API.
    QCOMPARE(m_server.requests(QStringLiteral("/api/*"), 0).size(), 0);
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
VORLANE_TEST_MAIN(RequestsTest)
#include "RequestsTest.moc"
