// The endpoint groups end to end against the running stand-in server: two accounts block,
// befriend, make a group and its calls, call each other, link a device, read profiles and
// move media files, and each answer is read through its response class.
#include "GroupKeyFixture.h"
#include "StandInServer.h"
#include "TestClient.h"

#include "api/requests/BlockRequests.h"
#include "api/requests/CallReportRequests.h"
#include "api/requests/FileRequests.h"
#include "api/requests/FriendRequests.h"
#include "api/requests/GroupCallRequests.h"
#include "api/requests/GroupRequests.h"
#include "api/requests/InviteRequests.h"
#include "api/requests/MessageRequests.h"
#include "api/requests/SessionRequests.h"
#include "api/requests/SyncRequests.h"
#include "api/requests/UserRequests.h"
#include "crypto/packet/MessagePacket.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vorlane;

namespace {

// friendRequests passes the whole list as the status filter, so Bo's request is found while it is
// still pending.
const QStringList kFriendStatuses {QStringLiteral("pending"), QStringLiteral("accepted"),
                                   QStringLiteral("rejected"), QStringLiteral("removed")};

} // namespace

// QtTest runs the slots in the order they are declared here, and they share one server and three
// accounts, so what a slot leaves on the server is there for the next one. Several checks count
// exactly: groupCall expects one running call and callReport one stored report. A new slot that
// leaves a call running or posts a report can therefore break another.
class EndpointsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blockList();
    void friendRequests();
    void groupMembership();
    void groupCall();
    void callSession();
    void deviceSync();
    void profiles();
    void mediaDownload_data();
    void mediaDownload();
    void failedDownloadStartsOver_data();
    void failedDownloadStartsOver();
    void callReport();

private:
    GroupActionSignalMessage action(GroupActionContent::Actions kind, const QString &target,
                                    const QString &group = QString()) const;
    // A group made by m_ann alone; its uuid, or empty on failure.
    QString makeGroup(const QString &name);

    // Declared before the accounts, so it is destroyed after them: members go in reverse order of
    // declaration.
    StandInServer m_server;
    TestClient m_ann;
    TestClient m_bo;
    TestClient m_cy;
    GroupKeyFixture m_groupKey;
    // One object shared by every action that action() builds, so a group key stored here later
    // reaches all of them. It is given a pointer into m_ann and must stay declared after it, to be
    // released first.
    std::shared_ptr<FakeGroupEnvironment> m_environment;
    QTemporaryDir m_dir;
};

// QtTest calls this once before the other slots and runs none of them if it fails, so they may
// take a running server and three logged-in accounts for granted. The server has to start first
// because each account is set up with its URL.
void EndpointsTest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    for (TestClient *account : {&m_ann, &m_bo, &m_cy}) {
        QVERIFY2(account->setUp(m_server.url(), &error), qPrintable(error));
        QVERIFY(account->logIn());
    }
    QVERIFY2(m_groupKey.create(&error), qPrintable(error));
    m_environment = std::make_shared<FakeGroupEnvironment>(&m_ann.session.engine());
}

// Ann is the actor of each action, so only her requests should carry the result. The group stays
// empty when the action is part of making the group, since its uuid is known only from the answer.
GroupActionSignalMessage EndpointsTest::action(GroupActionContent::Actions kind,
                                               const QString &target, const QString &group) const
{
    GroupActionSignalMessage value;
    value.action = kind;
    value.actor = m_ann.pkHash();
    value.actorName = QStringLiteral("Ann");
    value.target = target;
    value.groupUuid = group;
    // groupMembership compares this text with the invitation Bo reads back, so the two literals
    // have to stay the same.
    value.invitation = QStringLiteral("aW52aXRhdGlvbg==");
    value.environment = m_environment;
    return value;
}

QString EndpointsTest::makeGroup(const QString &name)
{
    // The answer is looked at only if the call itself went through; a refusal by the server then
    // also ends in the empty string. The empty action list means that nobody else is invited.
    PostGroupResponse created;
    if (!m_ann.call(new PostGroupRequest(name, {}, m_groupKey.publicKeyText(), false,
                                         QStringLiteral("c2VsZg==")),
                    &created)
        || created.isError())
        return QString();
    return created.groupUuid();
}

// Walks the block list through adding, paging, removing one entry and clearing. Each step builds
// on the list the step before it left behind.
void EndpointsTest::blockList()
{
    Response posted;
    QVERIFY(m_ann.call(new PostBlockRequest({m_bo.pkHash(), m_cy.pkHash()}, {}, false), &posted));
    QVERIFY(!posted.isError());

    GetBlockResponse page;
    QVERIFY(m_ann.call(new GetBlockRequest(0, 100), &page));
    QCOMPARE(page.errorCode(), 0);
    // Entries come back in the order in which they were posted. The extra parentheses keep the
    // comma between the two hashes from being read as a separator of macro arguments.
    QCOMPARE(page.records(), (QStringList {m_bo.pkHash(), m_cy.pkHash()}));
    QCOMPARE(page.from(), 0);
    QCOMPARE(page.limit(), 100);

    // The first number skips entries and the second caps the page: from 1 with limit 1 on the list
    // Bo, Cy gives Cy alone.
    QVERIFY(m_ann.call(new GetBlockRequest(1, 1), &page));
    QCOMPARE(page.records(), QStringList {m_cy.pkHash()});
    QCOMPARE(page.from(), 1);
    QCOMPARE(page.limit(), 1);

    // The second list names the entries to take off, so only Cy is left.
    QVERIFY(m_ann.call(new PostBlockRequest({}, {m_bo.pkHash()}, false), &posted));
    QVERIFY(m_ann.call(new GetBlockRequest(0, 100), &page));
    QCOMPARE(page.records(), QStringList {m_cy.pkHash()});
    // With both lists empty, the true flag alone empties the list. Cy is still on it at this
    // point, so there is something to clear, and Ann blocks nobody in the later slots.
    QVERIFY(m_ann.call(new PostBlockRequest({}, {}, true), &posted));
    QVERIFY(m_ann.call(new GetBlockRequest(0, 100), &page));
    QCOMPARE(page.records(), QStringList());
}

// Bo asks, Cy finds the request in her list and accepts it, then accepts it again to provoke a
// refusal. The sealed text is only carried along here and must come back unchanged.
void EndpointsTest::friendRequests()
{
    PostFriendResponse sent;
    QVERIFY(m_bo.call(new PostFriendRequest(m_cy.pkHash(), QStringLiteral("c2VhbGVk")), &sent));
    QCOMPARE(sent.errorCode(), 0);
    QCOMPARE(sent.fingerprintInviter(), m_bo.pkHash());
    QCOMPARE(sent.fingerprintReceiver(), m_cy.pkHash());
    QCOMPARE(sent.status(), QStringLiteral("pending"));
    QVERIFY(!sent.timeUpdated().isEmpty());

    GetFriendListResponse list;
    // The start of the Unix epoch as the time limit keeps the limit from hiding the new request.
    QVERIFY(m_cy.call(new GetFriendListRequest(QStringLiteral("1970-01-01T00:00:00.000Z"), 100,
                                               kFriendStatuses, QStringLiteral("any")),
                      &list));
    QCOMPARE(list.records().size(), 1);
    const QVariantMap record = list.records().first().toMap();
    QCOMPARE(record.value(QStringLiteral("fingerprint_inviter")).toString(), m_bo.pkHash());
    QCOMPARE(record.value(QStringLiteral("message")).toString(), QStringLiteral("c2VhbGVk"));

    PutFriendResponse answered;
    QVERIFY(m_cy.call(new PutFriendRequest(m_bo.pkHash(), QStringLiteral("accept")), &answered));
    QCOMPARE(answered.errorCode(), 0);
    QCOMPARE(answered.status(), QStringLiteral("accepted"));

    // Refusals arrive as error codes with a text, and read as errors.
    QVERIFY(m_cy.call(new PutFriendRequest(m_bo.pkHash(), QStringLiteral("accept")), &answered));
    QCOMPARE(answered.errorCode(), 409);
    QVERIFY(!answered.errorMessage().isEmpty());
    QVERIFY(answered.isError());
    // The same object held "accepted" a moment ago, so the empty status also shows that reading a
    // new answer leaves nothing of the old one.
    QCOMPARE(answered.status(), QString());
}

// Follows one group from creation to deletion. The order matters: the member count, the list of
// service messages and the right to delete at the end all depend on the steps before them.
void EndpointsTest::groupMembership()
{
    // Ann makes a group with Bo; the group key is not stored yet, so the creation seals with
    // the key it carries.
    PostGroupResponse created;
    QVERIFY(m_ann.call(new PostGroupRequest(QStringLiteral("Team"),
                                            {action(GroupActionContent::Invite, m_bo.pkHash())},
                                            m_groupKey.publicKeyText(), false,
                                            QStringLiteral("c2VsZg==")),
                       &created));
    QCOMPARE(created.errorCode(), 0);
    const QString group = created.groupUuid();
    QVERIFY(group.startsWith(QLatin1Char('{')));
    // The invite, removal and transfer below are not handed the public key as the creation was, so
    // the environment has to know it from here on. The actions share the environment, so one
    // insert serves them all.
    m_environment->storedKeys.insert(group, m_groupKey.publicKeyText());

    GetInviteResponse invites;
    QVERIFY(m_bo.call(new GetInviteRequest(), &invites));
    QCOMPARE(invites.invites().size(), 1);
    const GetInviteResponse::Invite invite = invites.invites().first();
    QCOMPARE(invite.uuid, group);
    QCOMPARE(invite.title, QStringLiteral("Team"));
    QCOMPARE(invite.inviter, m_ann.pkHash());
    QCOMPARE(invite.invitation, QByteArray("aW52aXRhdGlvbg=="));
    QCOMPARE(invite.publicKey, m_groupKey.publicKeyText().toUtf8());
    QVERIFY(invite.permissions.contains(QStringLiteral("leave_group")));

    Response plain;
    QVERIFY(m_ann.call(new PutGroupRequest(group, QStringLiteral("Team 2")), &plain));
    QVERIFY(!plain.isError());
    QVERIFY(m_ann.call(
        new PostInviteRequest(group, {action(GroupActionContent::Invite, m_cy.pkHash(), group)},
                              false, QString()),
        &plain));
    QVERIFY(!plain.isError());

    GetGroupResponse info;
    QVERIFY(m_bo.call(new GetGroupRequest(group), &info));
    QCOMPARE(info.groupUuid(), group);
    QCOMPARE(info.groupName(), QStringLiteral("Team 2"));
    QCOMPARE(info.publicKey(), m_groupKey.publicKeyText());
    QCOMPARE(info.isSupport(), false);
    // Ann, Bo and Cy. Neither Bo nor Cy has sent an acceptance, so an invited account already
    // counts as a member.
    QCOMPARE(info.members().size(), 3);

    QVERIFY(m_ann.call(
        new DeleteInviteRequest(group, {action(GroupActionContent::Remove, m_cy.pkHash(), group)}),
        &plain));
    QVERIFY(!plain.isError());
    PutInviteResponse transfer;
    QVERIFY(m_ann.call(
        new PutInviteRequest(group, QStringLiteral("transfer_ownership"), m_bo.pkHash(),
                             action(GroupActionContent::TransferOwnership, m_bo.pkHash(), group)),
        &transfer));
    QCOMPARE(transfer.errorCode(), 0);
    QCOMPARE(transfer.groupUuid(), group);
    QCOMPARE(transfer.oldOwner(), m_ann.pkHash());
    QCOMPARE(transfer.newOwner(), m_bo.pkHash());
    // The right to delete the group moves with the ownership; the two delete attempts at the end
    // rely on this.
    QVERIFY(transfer.newOwnerPermissions().contains(QStringLiteral("delete_group")));
    QVERIFY(!transfer.oldOwnerPermissions().contains(QStringLiteral("delete_group")));

    // Bo received every group action as a service message sealed for the group's key.
    GetMessageResponse fetched;
    QVERIFY(m_bo.call(new GetMessageRequest(QString(), true), &fetched));
    QStringList actions;
    // Each message Bo fetches must belong to this group, so a slot that runs earlier must not
    // leave him messages from elsewhere.
    for (const GetMessageResponse::Message &item : fetched.messages()) {
        QCOMPARE(item.groupudid, group);
        QString error;
        const QByteArray packed = m_groupKey.open(item.message, &error);
        QVERIFY2(!packed.isEmpty(), qPrintable(error));
        // Opening the seal yields a packed message; unpacking that yields a JSON document whose
        // "request" object holds the type and the body.
        const QJsonObject request
            = MessagePacket(packed).document().object().value(QLatin1String("request")).toObject();
        QCOMPARE(request.value(QLatin1String("systemType")), QJsonValue(9));
        // The body is itself JSON, stored as text inside the outer document, so it takes a second
        // parse.
        const QJsonObject change
            = QJsonDocument::fromJson(request.value(QLatin1String("body")).toString().toUtf8())
                  .object();
        actions.append(change.value(QLatin1String("action")).toString());
    }
    // Five changes were made but four messages are expected: Bo's invite, Cy's invite, Cy's
    // removal and the transfer. The renaming was sent without an action and so adds none.
    QCOMPARE(actions,
             (QStringList {QStringLiteral("invite"), QStringLiteral("invite"),
                           QStringLiteral("remove"), QStringLiteral("transfer_ownership")}));

    // Ann must try first, while the group still exists: the 403 shows that she lost the right with
    // the transfer. Once Bo has deleted the group, the refusal could not be told from a missing
    // group.
    QVERIFY(m_ann.call(new DeleteGroupRequest(group), &plain));
    QCOMPARE(plain.errorCode(), 403);
    QVERIFY(m_bo.call(new DeleteGroupRequest(group), &plain));
    QCOMPARE(plain.errorCode(), 0);
    QVERIFY(m_bo.call(new GetGroupRequest(group), &info));
    QCOMPARE(info.errorCode(), 404);
    // info held "Team 2" before, so the empty name shows that the 404 answer replaced the earlier
    // content.
    QCOMPARE(info.groupName(), QString());
}

// Uses a group of its own with Ann as the only member, so the history holds just the one call made
// here.
void EndpointsTest::groupCall()
{
    const QString group = makeGroup(QStringLiteral("Calls"));
    QVERIFY(!group.isEmpty());
    // Taken a minute early, so that a small difference between this clock and the server's does
    // not push the call out of the history query below.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);

    Response plain;
    QVERIFY(m_ann.call(new PostGroupCallRequest(group, QStringLiteral("s-42")), &plain));
    QCOMPARE(plain.errorCode(), 0);
    GetGroupCallResponse running;
    // Without a group the request is not narrowed, so the count of one also requires that no other
    // call Ann could see is still running.
    QVERIFY(m_ann.call(new GetGroupCallRequest(), &running));
    QCOMPARE(running.conferences().size(), 1);
    QCOMPARE(running.conferences().first().toMap().value(QStringLiteral("groupUdid")).toString(),
             group);

    // This ends the call: afterwards the group has no running conference, while the history query
    // still finds the call.
    QVERIFY(m_ann.call(new PutGroupCallRequest(group), &plain));
    QCOMPARE(plain.errorCode(), 0);
    QVERIFY(m_ann.call(new GetGroupCallRequest(group), &running));
    QCOMPARE(running.conferences().size(), 0);

    GetGroupCallListResponse history;
    QVERIFY(m_ann.call(new GetGroupCallListRequest(group, before, 10, true), &history));
    QCOMPARE(history.errorCode(), 0);
    QCOMPARE(history.limit(), 10);
    QCOMPARE(history.records().size(), 1);
}

// Ann opens a session towards Bo, Bo answers it under the same id, and Ann closes it.
void EndpointsTest::callSession()
{
    PostSessionResponse started;
    QVERIFY(m_ann.call(new PostSessionRequest(m_bo.pkHash()), &started));
    QCOMPARE(started.errorCode(), 0);
    const QString session = started.sessionId();
    QVERIFY(!session.isEmpty());
    // The expected list is read from the server's own configuration, so the test needs no copy of
    // the entries and follows a change there.
    QCOMPARE(started.iceServers(),
             m_server.control("GET", QStringLiteral("/config"))
                 .object()
                 .value(QLatin1String("turns"))
                 .toArray());

    Response plain;
    QVERIFY(m_bo.call(new PutSessionRequest(session), &plain));
    QCOMPARE(plain.errorCode(), 0);
    QVERIFY(m_ann.call(new DeleteSessionRequest(session), &plain));
    QCOMPARE(plain.errorCode(), 0);
    // The first delete removed the session, so the same id is now unknown; a repeated delete is an
    // error and not a silent success.
    QVERIFY(m_ann.call(new DeleteSessionRequest(session), &plain));
    QCOMPARE(plain.errorCode(), 404);
}

// Takes one sync through its states, created and then started, reading each back with a separate
// request. The id from the first answer is needed for the changes but not for the query.
void EndpointsTest::deviceSync()
{
    SyncPostResponse created;
    QVERIFY(m_cy.call(new SyncPostRequest(QStringLiteral("Debian GNU/Linux 12")), &created));
    const QString sync = created.syncId();
    QVERIFY(!sync.isEmpty());

    SyncGetResponse state;
    QVERIFY(m_cy.call(new SyncGetRequest(false), &state));
    QCOMPARE(state.state(), QStringLiteral("created"));
    SyncPutStateResponse changed;
    QVERIFY(m_cy.call(new SyncPutStateRequest(sync, QStringLiteral("started")), &changed));
    QCOMPARE(changed.result(), QStringLiteral("success"));
    QVERIFY(m_cy.call(new SyncGetRequest(false), &state));
    QCOMPARE(state.state(), QStringLiteral("started"));

    // The linking device cannot name its own snapshot.
    SyncPutResponse named;
    QVERIFY(m_cy.call(new SyncPutRequest(QStringLiteral("f-1"), sync), &named));
    QCOMPARE(named.errorCode(), 409);
    // A refused request has no result text, so callers should look at the error code first.
    QCOMPARE(named.result(), QString());

    SyncDeleteResponse ended;
    QVERIFY(m_cy.call(new SyncDeleteRequest(sync), &ended));
    QCOMPARE(ended.result(), QStringLiteral("success"));
    // The sync ended with the first delete, so a second one finds nothing and gets 404.
    QVERIFY(m_cy.call(new SyncDeleteRequest(sync), &ended));
    QCOMPARE(ended.errorCode(), 404);
}

void EndpointsTest::profiles()
{
    Response plain;
    QVERIFY(m_ann.call(
        new PatchUsersMeRequest(QStringLiteral("Ann"), QStringLiteral("Org"), {}, {}), &plain));
    QCOMPARE(plain.errorCode(), 0);

    GetUserResponse own;
    // An empty id asks for the caller's own profile.
    QVERIFY(m_ann.call(new GetUserRequest(QString()), &own));
    QCOMPARE(own.profile().value(QStringLiteral("fingerprint")).toString(), m_ann.pkHash());
    GetUserResponse other;
    // Another account is addressed by a uuid which the client derives from the key hash, not by
    // the hash itself. Bo can work it out alone, without asking Ann or the server.
    QVERIFY(m_bo.call(new GetUserRequest(m_bo.client->uuidV5(m_ann.pkHash())), &other));
    QCOMPARE(other.profile().value(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
    QCOMPARE(other.profile().value(QStringLiteral("organisation")).toString(),
             QStringLiteral("Org"));
    // A well-formed version 5 uuid that matches no account, so the answer is 404 and not a
    // complaint about the format. The empty profile also shows that Ann's, read into the same
    // object before, is gone.
    QVERIFY(m_bo.call(new GetUserRequest(QStringLiteral("00000000-0000-5000-8000-000000000000")),
                      &other));
    QCOMPARE(other.errorCode(), 404);
    QCOMPARE(other.profile(), QVariantMap());

    GetUsersResponse many;
    // The written-out list type selects the form that takes key hashes; the same class also
    // accepts a time as text, used just below.
    QVERIFY(m_bo.call(new GetUsersRequest(QList<QString> {m_ann.pkHash(), m_cy.pkHash()}), &many));
    QCOMPARE(many.profiles().size(), 2);
    QVERIFY(m_bo.call(new GetUsersRequest(QStringLiteral("1970-01-01T00:00:00.000Z")), &many));
    // Only a lower bound, because how many accounts the query by time returns is not settled here.
    QVERIFY(many.profiles().size() >= 1);

    ContactLinkResponse link;
    QVERIFY(m_bo.call(new ContactLinkRequest(m_bo.client->uuidV5(m_ann.pkHash())), &link));
    // The uuid cannot be turned back into the hash it came from, so this answer is how Bo gets
    // from the uuid to Ann's fingerprint.
    QCOMPARE(link.fingerprint(), m_ann.pkHash());
    QVERIFY(!link.contactLink().isEmpty());
}

// The offsets fit the file of 300000 bytes that mediaDownload makes. The last row leaves a single
// byte to fetch, and 123457 is odd, so that cut falls on no even boundary.
void EndpointsTest::mediaDownload_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("whole file") << 0;
    QTest::newRow("resumed after one byte") << 1;
    QTest::newRow("resumed in the middle") << 123457;
    QTest::newRow("resumed before the last byte") << 299999;
}

// Ann uploads random bytes, then Bo asks for the headers and downloads the rest of a file he
// already holds in part. Each row uploads its own data.
void EndpointsTest::mediaDownload()
{
    QFETCH(int, offset);
    QByteArray data(300000, Qt::Uninitialized);
    // fillRange writes whole 32-bit words, so the size has to be a multiple of 4: 300000 / 4 =
    // 75000 words. With a remainder, the last bytes would stay uninitialized.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()),
                                          data.size() / 4);
    // The directory is shared by all rows, so the offset in the name keeps their files apart.
    const QString upload = m_dir.filePath(QStringLiteral("upload-%1").arg(offset));
    QVERIFY(writeFile(upload, data));

    PostFileResponse stored;
    QVERIFY(m_ann.call(new PostFileRequest(upload), &stored));
    QCOMPARE(stored.errorCode(), 0);
    const QString uuid = stored.fileUuid();
    QVERIFY(!uuid.isEmpty());
    // The expected tag is the MD5 of the file's bytes in hex, with the double quotes that belong
    // to an ETag.
    const QByteArray etag
        = '"' + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex() + '"';

    int headStatus = 0;
    QByteArray headTag;
    QVERIFY(m_bo.run(new HeadFileRequest(uuid), [&](Request *request) {
        headStatus = request->responseStatusCode();
        headTag = request->responseHeader("ETag");
    }));
    QCOMPARE(headStatus, 200);
    QCOMPARE(headTag, etag);

    // The part already on disk stays; the rest is appended.
    const QString download = m_dir.filePath(QStringLiteral("download-%1").arg(offset));
    // The local part must be exactly as long as the offset asked for below, or the appended rest
    // would not line up. For offset 0 this is an empty file.
    QVERIFY(writeFile(download, data.left(offset)));
    int status = 0;
    QByteArray range;
    QByteArray tag;
    bool ok = false;
    QVERIFY(m_bo.run(new GetFileRequest(uuid, download, offset), [&](Request *request) {
        ok = request->errors().isEmpty();
        status = request->responseStatusCode();
        range = request->responseHeader("Content-Range");
        tag = request->responseHeader("ETag");
    }));
    QVERIFY(ok);
    // Offset 0 is answered as a plain download, 200 without Content-Range. Offset 1 gives 206 and
    // "bytes 1-299999/300000", where the end is the index of the last byte and so one less than
    // the size.
    QCOMPARE(status, offset > 0 ? 206 : 200);
    QCOMPARE(range,
             offset > 0 ? QByteArray("bytes ") + QByteArray::number(offset) + "-299999/300000"
                        : QByteArray());
    // Even a partial answer carries the tag of the whole file, not one of the range sent.
    QCOMPARE(tag, etag);
    QVERIFY(readFile(download) == data);
}

void EndpointsTest::failedDownloadStartsOver_data()
{
    QTest::addColumn<QJsonObject>("fault");
    // Each rule holds only the kind of fault; the test adds the path, which it knows only after
    // the upload.
    const auto rule = [](const char *text) {
        return QJsonDocument::fromJson(text).object();
    };
    QTest::newRow("HTTP 500") << rule(R"({"kind":"status","status":500})");
    QTest::newRow("HTTP 403") << rule(R"({"kind":"forbidden"})");
    QTest::newRow("dropped connection") << rule(R"({"kind":"drop"})");
}

// A resumed download that fails must not leave a file behind, since the caller could not tell
// which of its bytes are good. The test then shows that a fresh start recovers.
void EndpointsTest::failedDownloadStartsOver()
{
    QFETCH(QJsonObject, fault);
    QByteArray data(200000, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()),
                                          data.size() / 4);
    const QString upload = m_dir.filePath(QStringLiteral("fault-upload"));
    QVERIFY(writeFile(upload, data));
    PostFileResponse stored;
    QVERIFY(m_ann.call(new PostFileRequest(upload), &stored));
    const QString uuid = stored.fileUuid();
    QVERIFY(!uuid.isEmpty());

    const QString download = m_dir.filePath(QStringLiteral("fault-download"));
    QVERIFY(writeFile(download, data.left(5000)));
    // The uuid in the path ties the fault to this one file, so other requests to the shared server
    // are not hit.
    fault.insert(QStringLiteral("path"), QStringLiteral("/api/v3/media/attachments/") + uuid);
    fault.insert(QStringLiteral("count"), -1);
    m_server.addFault(fault);
    bool failed = false;
    // run succeeds when the request has finished, even with an error; whether the download worked
    // is told by errors() alone.
    QVERIFY(m_bo.run(new GetFileRequest(uuid, download, 5000),
                     [&failed](Request *request) { failed = !request->errors().isEmpty(); }));
    // Done before failed is checked, because QVERIFY leaves the slot on failure and the rule would
    // stay in the shared server. The second download below needs it gone too.
    m_server.control("DELETE", QStringLiteral("/faults"));
    QVERIFY(failed);
    // No file is left that an error answer could have spoiled ...
    QVERIFY(!QFile::exists(download));

    // ... so the next download starts from the beginning and completes the file.
    bool ok = false;
    // The offset goes back to 0 because the 5000 bytes already on disk went with the deleted file.
    QVERIFY(m_bo.run(new GetFileRequest(uuid, download, 0),
                     [&ok](Request *request) { ok = request->errors().isEmpty(); }));
    QVERIFY(ok);
    QVERIFY(readFile(download) == data);
}

void EndpointsTest::callReport()
{
    network::PostCallReportResponse report;
    QVERIFY(m_ann.call(new network::PostCallReportRequest(QStringLiteral("call-1"), m_bo.pkHash(),
                                                          QStringLiteral("2024-01-01 10:00:00.000"),
                                                          QStringLiteral("2024-01-01 10:05:00.000"),
                                                          {}, {}),
                       &report));
    QCOMPARE(report.errorCode(), 0);
    QCOMPARE(report.resultString(), QStringLiteral("success"));
    // Reads what the server stored, so the check covers the fields that were sent and not only the
    // answer.
    const QJsonArray reports = m_server.control("GET", QStringLiteral("/state"))
                                   .object()
                                   .value(QLatin1String("call_reports"))
                                   .toArray();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().toObject().value(QLatin1String("end_time")).toString(),
             QStringLiteral("2024-01-01 10:05:00.000"));
    // Two arguments were left empty above; a call without an answer time must lack the key
    // altogether, not send an empty text.
    QVERIFY(!reports.first().toObject().contains(QLatin1String("answer_time")));
}

// The .moc include below is needed because a class with Q_OBJECT is defined in this .cpp file.
VORLANE_TEST_MAIN(EndpointsTest)
#include "EndpointsTest.moc"
