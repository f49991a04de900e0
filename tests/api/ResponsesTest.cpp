// The response classes of the endpoint groups read the answer document: the values of
// "decryptedResult" with their conversions, and missing or mistyped keys as empty values.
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

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>

using namespace vorlane;

namespace {

using Reader = std::function<QVariant(const QJsonDocument &)>;

// The answer of a successful call whose result opened to decryptedText.
QJsonDocument answer(const char *decryptedText)
{
    // The values under test lie in decryptedResult, beside an error code of 0. A literal that is
    // not a JSON object leaves it empty, so the accessors would then give their defaults.
    const QJsonObject result {
        {QStringLiteral("errorCode"), 0},
        {QStringLiteral("errorMessage"), QString()},
        {QStringLiteral("decryptedResult"),
         QJsonDocument::fromJson(QByteArray(decryptedText)).object()},
    };
    return QJsonDocument(QJsonObject {{QStringLiteral("result"), result}});
}

// Creates a fresh response for every call, so no value of one document can show up in the next.
// The type needs a default constructor and has to be returnable by value.
template<typename ResponseType>
ResponseType read(const QJsonDocument &document)
{
    ResponseType response;
    response.fromJson(document);
    return response;
}

// Turns an invite into a map so that it can be compared inside a QVariant, without an equality
// operator for the struct. A field added to Invite is not tested until it is added here as well.
QVariantMap inviteMap(const GetInviteResponse::Invite &invite)
{
    return {
        {QStringLiteral("uuid"), invite.uuid},
        {QStringLiteral("invitation"), invite.invitation},
        {QStringLiteral("inviter"), invite.inviter},
        {QStringLiteral("title"), invite.title},
        {QStringLiteral("publicKey"), invite.publicKey},
        {QStringLiteral("permissions"), invite.permissions},
        {QStringLiteral("role"), invite.role},
        {QStringLiteral("timeUpdated"), invite.timeUpdated},
        {QStringLiteral("isSupport"), invite.isSupport},
    };
}

// Has the signature of a Reader and is passed to the rows directly. It keeps the order and the
// number of the invites, so the rows also check how many entries come out.
QVariantList invites(const QJsonDocument &document)
{
    QVariantList list;
    for (const GetInviteResponse::Invite &invite : read<GetInviteResponse>(document).invites())
        list.append(inviteMap(invite));
    return list;
}

// The expected "empty" is whatever a default-constructed Invite holds. Rows copy this map and
// change only the keys their document sets.
const QVariantMap kEmptyInvite = inviteMap(GetInviteResponse::Invite());

} // namespace

// Lets QtTest store a Reader in a data column and fetch it again. The macro must stand at global
// scope, which is why the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(Reader)

class ResponsesTest : public QObject
{
    Q_OBJECT

private slots:
    void accessorReadsAnswer_data();
    void accessorReadsAnswer();
    void errorAnswerLeavesValuesEmpty();
};

// Each row pairs a document with a function that reads one value out of it. The response classes
// have accessors of different types; wrapping the results in QVariant lets a single test function
// cover them all.
void ResponsesTest::accessorReadsAnswer_data()
{
    QTest::addColumn<QJsonDocument>("document");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QVariant>("expected");

    // Takes the bare decrypted text and wraps it into a full answer, so the rows show only the
    // keys that matter.
    const auto row
        = [](const char *name, const char *decrypted, Reader reader, const QVariant &expected) {
              QTest::newRow(name) << answer(decrypted) << reader << expected;
          };

    // Block list: integers accept numeric text, records are key hashes.
    const Reader blockFrom = [](const QJsonDocument &d) {
        // The number returned here becomes a QVariant through the return type of Reader.
        return read<GetBlockResponse>(d).from();
    };
    const Reader blockLimit = [](const QJsonDocument &d) {
        return read<GetBlockResponse>(d).limit();
    };
    const Reader blockRecords = [](const QJsonDocument &d) {
        return read<GetBlockResponse>(d).records();
    };
    row("block from as number", R"({"from":100})", blockFrom, 100);
    // The text "20" must come out as the number 20; the limit of the group call list further down
    // behaves differently.
    row("block limit as numeric text", R"({"limit":"20"})", blockLimit, 20);
    // A missing key gives 0, which a caller cannot tell apart from a limit the server sent as 0.
    row("block limit missing", R"({})", blockLimit, 0);
    row("block records", R"({"records":["a=","b="]})", blockRecords,
        QStringList {QStringLiteral("a="), QStringLiteral("b=")});
    row("block records missing", R"({})", blockRecords, QStringList());

    // Friend requests.
    row(
        "friend list records", R"({"records":[{"status":"pending"},{"status":"removed"}]})",
        [](const QJsonDocument &d) { return read<GetFriendListResponse>(d).records(); },
        QVariantList {QVariantMap {{QStringLiteral("status"), QStringLiteral("pending")}},
                      QVariantMap {{QStringLiteral("status"), QStringLiteral("removed")}}});
    // A single object in place of the array is not taken as a list of one entry; the result is an
    // empty list.
    row(
        "friend list records not an array", R"({"records":{"status":"pending"}})",
        [](const QJsonDocument &d) { return read<GetFriendListResponse>(d).records(); },
        QVariantList());
    // The document holds both fingerprints with different values, so an accessor that reads the
    // wrong key returns "r=" and fails.
    row(
        "friend inviter", R"({"fingerprint_inviter":"i=","fingerprint_receiver":"r="})",
        [](const QJsonDocument &d) { return read<PostFriendResponse>(d).fingerprintInviter(); },
        QStringLiteral("i="));
    row(
        "friend receiver", R"({"fingerprint_inviter":"i=","fingerprint_receiver":"r="})",
        [](const QJsonDocument &d) { return read<PutFriendResponse>(d).fingerprintReceiver(); },
        QStringLiteral("r="));
    row(
        "friend status", R"({"status":"accepted"})",
        [](const QJsonDocument &d) { return read<PutFriendResponse>(d).status(); },
        QStringLiteral("accepted"));
    // Texts are read strictly: the number 5 gives an empty text and not "5". The conversion of the
    // block list works only from text to number.
    row(
        "friend time as number", R"({"time_updated":5})",
        [](const QJsonDocument &d) { return read<PostFriendResponse>(d).timeUpdated(); },
        QString());

    // Groups.
    const char *group = R"({"uuid":"{g}","public_key":"cGs=","title":"Team","is_support":true,)"
                        R"("members":[{"peer_hash":"a=","role":"owner"}]})";
    // This row and the next four share one document, in which every value is different, so a
    // mixed-up key cannot pass unnoticed.
    row(
        "group uuid", group,
        [](const QJsonDocument &d) { return read<GetGroupResponse>(d).groupUuid(); },
        QStringLiteral("{g}"));
    row(
        "group key", group,
        [](const QJsonDocument &d) { return read<GetGroupResponse>(d).publicKey(); },
        QStringLiteral("cGs="));
    row(
        "group name", group,
        [](const QJsonDocument &d) { return read<GetGroupResponse>(d).groupName(); },
        QStringLiteral("Team"));
    row(
        "group support flag", group,
        [](const QJsonDocument &d) { return read<GetGroupResponse>(d).isSupport(); }, true);
    // Only a JSON boolean counts. The text "true" reads as false, so a group with a mistyped flag
    // is treated as a normal one.
    row(
        "group support flag as text", R"({"is_support":"true"})",
        [](const QJsonDocument &d) { return read<GetGroupResponse>(d).isSupport(); }, false);
    row(
        "group members", group,
        [](const QJsonDocument &d) { return read<GetGroupResponse>(d).members(); },
        QVariantList {QVariantMap {{QStringLiteral("peer_hash"), QStringLiteral("a=")},
                                   {QStringLiteral("role"), QStringLiteral("owner")}}});
    // The answer to a creation names the id groupudid, while the group document above calls it
    // uuid. Both classes offer it as groupUuid.
    row(
        "new group uuid", R"({"groupudid":"{n}"})",
        [](const QJsonDocument &d) { return read<PostGroupResponse>(d).groupUuid(); },
        QStringLiteral("{n}"));

    // Group calls: the list's limit is a plain integer, numeric text reads as 0.
    row(
        "group calls", R"({"conferences":[{"groupUdid":"{g}"}]})",
        [](const QJsonDocument &d) { return read<GetGroupCallResponse>(d).conferences(); },
        QVariantList {QVariantMap {{QStringLiteral("groupUdid"), QStringLiteral("{g}")}}});
    row(
        "group call list limit", R"({"limit":20,"records":[]})",
        [](const QJsonDocument &d) { return read<GetGroupCallListResponse>(d).limit(); }, 20);
    // The same text reads as 20 in the block list, so the two limits cannot share one conversion
    // without breaking a row.
    row(
        "group call list limit as text", R"({"limit":"20"})",
        [](const QJsonDocument &d) { return read<GetGroupCallListResponse>(d).limit(); }, 0);
    row(
        "group call list records", R"({"records":[{"sessionId":"s"}]})",
        [](const QJsonDocument &d) { return read<GetGroupCallListResponse>(d).records(); },
        QVariantList {QVariantMap {{QStringLiteral("sessionId"), QStringLiteral("s")}}});

    // Invitations: texts kept as bytes, not decoded; mistyped values read as empty.
    QVariantMap fullInvite = kEmptyInvite;
    // Sets all nine keys of the map, so no default is left that could hide a field the class fails
    // to read.
    fullInvite[QStringLiteral("uuid")] = QStringLiteral("{g}");
    // The expected value has the same characters as the document, only held as QByteArray. Whoever
    // uses the invitation has to decode it.
    fullInvite[QStringLiteral("invitation")] = QByteArray("c2VhbGVk");
    fullInvite[QStringLiteral("inviter")] = QStringLiteral("i=");
    fullInvite[QStringLiteral("title")] = QStringLiteral("Team");
    fullInvite[QStringLiteral("publicKey")] = QByteArray("cGs=");
    // The order of the permissions is part of the comparison and must be that of the document.
    fullInvite[QStringLiteral("permissions")]
        = QStringList {QStringLiteral("send_message"), QStringLiteral("leave_group")};
    fullInvite[QStringLiteral("role")] = QStringLiteral("member");
    // The document spells this key time_updated. The time stays a text and is not parsed.
    fullInvite[QStringLiteral("timeUpdated")] = QStringLiteral("2024-01-01T00:00:00.000Z");
    fullInvite[QStringLiteral("isSupport")] = true;
    row("invite, every key",
        R"({"groups":[{"uuid":"{g}","invitation":"c2VhbGVk","inviter":"i=","title":"Team",)"
        R"("public_key":"cGs=","permissions":["send_message","leave_group"],"role":"member",)"
        R"("time_updated":"2024-01-01T00:00:00.000Z","is_support":true}]})",
        invites, QVariantList {fullInvite});
    // Only the uuid is set, so the support flag and all the other fields must keep their defaults
    // when their keys are missing.
    QVariantMap noSupport = kEmptyInvite;
    noSupport[QStringLiteral("uuid")] = QStringLiteral("{g}");
    row("invite without is_support", R"({"groups":[{"uuid":"{g}"}]})", invites,
        QVariantList {noSupport});
    // Five values of the wrong type in one element. Each falls back to its empty value alone: 7
    // does not become "7", the text does not become a list of one permission, and 1 does not count
    // as true. The invite itself stays in the list.
    row("invite, mistyped values",
        R"({"groups":[{"uuid":7,"invitation":{},"permissions":"send_message","is_support":1,)"
        R"("title":null}]})",
        invites, QVariantList {kEmptyInvite});
    // Elements that are not objects are kept as empty invites: "x" and 3 give two entries. The
    // size of the list follows the array, so code that uses it must expect entries without a uuid.
    row("invite element not an object", R"({"groups":["x",3]})", invites,
        QVariantList {kEmptyInvite, kEmptyInvite});
    // Here the container itself has the wrong type, and the result is no entries at all, in
    // contrast to the row above.
    row("invites not an array", R"({"groups":{"uuid":"{g}"}})", invites, QVariantList());
    // The old and the new owner differ in name and in their permissions, one entry against two, so
    // swapped accessors fail in the rows below.
    const char *transfer = R"({"group_uuid":"{g}","old_owner":"o=","new_owner":"n=",)"
                           R"("old_owner_permissions":["leave_group"],)"
                           R"("new_owner_permissions":["delete_group","leave_group"]})";
    row(
        "transfer group", transfer,
        [](const QJsonDocument &d) { return read<PutInviteResponse>(d).groupUuid(); },
        QStringLiteral("{g}"));
    row(
        "transfer old owner", transfer,
        [](const QJsonDocument &d) { return read<PutInviteResponse>(d).oldOwner(); },
        QStringLiteral("o="));
    row(
        "transfer new owner", transfer,
        [](const QJsonDocument &d) { return read<PutInviteResponse>(d).newOwner(); },
        QStringLiteral("n="));
    row(
        "transfer old permissions", transfer,
        [](const QJsonDocument &d) { return read<PutInviteResponse>(d).oldOwnerPermissions(); },
        QStringList {QStringLiteral("leave_group")});
    row(
        "transfer new permissions", transfer,
        [](const QJsonDocument &d) { return read<PutInviteResponse>(d).newOwnerPermissions(); },
        QStringList {QStringLiteral("delete_group"), QStringLiteral("leave_group")});

    // Call sessions: the ICE servers stay JSON.
    row(
        "session id", R"({"session":"s-1","turns":[{"uri":"turn:x"}]})",
        [](const QJsonDocument &d) { return read<PostSessionResponse>(d).sessionId(); },
        QStringLiteral("s-1"));
    row(
        "session ice servers", R"({"session":"s-1","turns":[{"uri":"turn:x"}]})",
        [](const QJsonDocument &d) {
            // The accessor returns a JSON array. Converting it to a variant list allows the
            // expected value to be written like those of the other rows.
            return QVariant(read<PostSessionResponse>(d).iceServers().toVariantList());
        },
        QVariantList {QVariantMap {{QStringLiteral("uri"), QStringLiteral("turn:x")}}});
    // A text in place of the array gives an array of size 0, so a loop over the servers simply
    // does nothing.
    row(
        "session ice servers not an array", R"({"turns":"turn:x"})",
        [](const QJsonDocument &d) { return read<PostSessionResponse>(d).iceServers().size(); }, 0);

    // Device sync.
    row(
        "sync devices", R"({"slaves":[{"sync_id":"s"}]})",
        [](const QJsonDocument &d) { return read<SyncGetResponse>(d).slaves(); },
        QVariantList {QVariantMap {{QStringLiteral("sync_id"), QStringLiteral("s")}}});
    // The same class serves both kinds of sync query: this document has only a state, the one
    // before only the slaves.
    row(
        "sync state", R"({"state":"synced"})",
        [](const QJsonDocument &d) { return read<SyncGetResponse>(d).state(); },
        QStringLiteral("synced"));
    row(
        "sync id", R"({"sync_id":"s-7"})",
        [](const QJsonDocument &d) { return read<SyncPostResponse>(d).syncId(); },
        QStringLiteral("s-7"));
    // This result is a key inside decryptedResult. The outer object that answer() builds is also
    // called result, so an accessor that looks one level too high would not find "success".
    row(
        "sync file result", R"({"result":"success"})",
        [](const QJsonDocument &d) { return read<SyncPutResponse>(d).result(); },
        QStringLiteral("success"));
    row(
        "sync state result", R"({"result":"success"})",
        [](const QJsonDocument &d) { return read<SyncPutStateResponse>(d).result(); },
        QStringLiteral("success"));
    // A missing result gives an empty text, so success has to be recognised by its value and not
    // by the mere presence of a response.
    row(
        "sync end result missing", R"({})",
        [](const QJsonDocument &d) { return read<SyncDeleteResponse>(d).result(); }, QString());

    // Users, files and call reports.
    row(
        "profile", R"({"profile":{"name":"Ann"}})",
        [](const QJsonDocument &d) { return read<GetUserResponse>(d).profile(); },
        QVariantMap {{QStringLiteral("name"), QStringLiteral("Ann")}});
    // An array is not searched for a profile; the caller gets an empty map.
    row(
        "profile not an object", R"({"profile":["Ann"]})",
        [](const QJsonDocument &d) { return read<GetUserResponse>(d).profile(); }, QVariantMap());
    // Compares only the number of profiles, not their contents.
    row(
        "profiles", R"({"profiles":[{"name":"Ann"},{"name":"Bo"}]})",
        [](const QJsonDocument &d) { return read<GetUsersResponse>(d).profiles().size(); }, 2);
    // Fingerprint and link come from one document with different values, so that either accessor
    // reading the other's key would fail.
    row(
        "contact link fingerprint", R"({"fingerprint":"f=","contact_link":"https://l/x"})",
        [](const QJsonDocument &d) { return read<ContactLinkResponse>(d).fingerprint(); },
        QStringLiteral("f="));
    row(
        "contact link", R"({"fingerprint":"f=","contact_link":"https://l/x"})",
        [](const QJsonDocument &d) { return read<ContactLinkResponse>(d).contactLink(); },
        QStringLiteral("https://l/x"));
    row(
        "uploaded file uuid", R"({"fileuuid":"0b7e-1"})",
        [](const QJsonDocument &d) { return read<PostFileResponse>(d).fileUuid(); },
        QStringLiteral("0b7e-1"));
    row(
        "call report result", R"({"result":"success"})",
        [](const QJsonDocument &d) {
            return read<network::PostCallReportResponse>(d).resultString();
        },
        QStringLiteral("success"));
    // The number 1 is not turned into "1", in line with the other text accessors.
    row(
        "call report result as number", R"({"result":1})",
        [](const QJsonDocument &d) {
            return read<network::PostCallReportResponse>(d).resultString();
        },
        QString());
}

// The reader parses the document and calls the accessor in one step, so each row checks fromJson
// together with the conversion of a single value.
void ResponsesTest::accessorReadsAnswer()
{
    QFETCH(QJsonDocument, document);
    QFETCH(Reader, reader);
    QFETCH(QVariant, expected);
    QCOMPARE(reader(document), expected);
}

// Covers two answers without decrypted values: a proper refusal and a document that could not be
// parsed. Neither may make an accessor fail; both must be recognisable through isError.
void ResponsesTest::errorAnswerLeavesValuesEmpty()
{
    // A refusal carries no "decryptedResult": the accessors give their empty values and the
    // error reads from the plain result.
    const QJsonDocument refusal = QJsonDocument::fromJson(
        R"({"request":"/api/v2/group","result":{"errorCode":104,"errorMessage":"unknown group"}})");
    // Here errorCode and errorMessage lie directly in result, the level at which answer() puts
    // them too, so the code 104 can be read without any decryption.
    const auto group = read<GetGroupResponse>(refusal);
    QCOMPARE(group.errorCode(), 104);
    QCOMPARE(group.errorMessage(), QStringLiteral("unknown group"));
    QVERIFY(group.isError());
    // The object behind the accessors is empty, which is why the ones below return the same values
    // as for missing keys.
    QCOMPARE(group.decryptedObject(), QJsonObject());
    QCOMPARE(group.groupUuid(), QString());
    QCOMPARE(group.members(), QVariantList());
    // The list is empty and does not hold one empty invite, unlike an answer whose array has an
    // unusable element.
    QCOMPARE(read<GetInviteResponse>(refusal).invites().size(), 0);

    // Not JSON at all: empty everywhere, and an error for a call that changes state.
    const auto garbage = read<SyncPostResponse>(QJsonDocument::fromJson("<html>"));
    QCOMPARE(garbage.syncId(), QString());
    // The code stays 0 because there is no result to read it from, yet isError is true. Code that
    // looks only at errorCode would take this answer for a success, so isError is the value to
    // test.
    QCOMPARE(garbage.errorCode(), 0);
    QVERIFY(garbage.isError());
}

VORLANE_TEST_MAIN(ResponsesTest)
#include "ResponsesTest.moc"
