// The Info objects of memberships, attachments, friend requests and calls over their real
// tables: which changes reach an object, with which expected and values.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "crypto/engine/CryptoEngine.h"
#include "models/CallInfo.h"
#include "models/ContactAttachmentInfo.h"
#include "models/FriendRequestInfo.h"
#include "models/GroupMemberInfo.h"
#include "models/ImageAttachmentInfo.h"
#include "models/VideoAttachmentInfo.h"
#include "models/VoiceAttachmentInfo.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"
#include "proto/call.qpb.h"
#include "proto/friendrequest.qpb.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace ModelRecords;
using namespace Qt::StringLiterals;

namespace {

// Shared by all memberships here, so within a test they differ by contact key and not by group.
const QString kGroup = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// What happens to the stored record once an object shows it. The tests of memberships,
// attachments, friend requests and calls share these steps.
enum Step { Update, UpdateOther, RecordRemove, RecordRemoveAndReinsert };

// The role is the same for each membership, so a test can check that it is still readable after
// the record is gone.
Proto::GroupMember membership(qint64 id, const QString &pkHash, int permissions)
{
    Proto::GroupMember m;
    m.setGroupMemberId(id);
    m.setGroupUuid(kGroup);
    m.setContactPkHash(pkHash);
    m.setPermissions(permissions);
    m.setRole(QStringLiteral("member"));
    return m;
}

// The encrypted path is empty by default, so the record points to no file until a test sets one.
Proto::Attachment attachment(qint64 id, qint64 size, qint64 loaded,
                             Proto::LoadingStateGadget::LoadingState state)
{
    Proto::Attachment a;
    a.setAttachmentId(id);
    // The message id differs from the attachment id, so a lookup that mixed up the two would not
    // find the record.
    a.setMessageId(id + 1);
    a.setUuid(QStringLiteral("file-%1").arg(id));
    a.setFileName(QStringLiteral("photo.jpg"));
    a.setSize(size);
    a.setBytesLoaded(loaded);
    a.setLoadingState(state);
    a.setEncryptedPath(QStringLiteral(""));
    a.setDecryptedPath(QStringLiteral("/tmp/decrypted"));
    return a;
}

// The direction of a request lies in the order of the two keys: the first is the inviter, the
// second the receiver.
Proto::FriendRequest request(qint64 id, const QString &inviter, const QString &receiver,
                             const QString &status)
{
    Proto::FriendRequest r;
    r.setFriendRequestId(id);
    r.setInviterPkHash(inviter);
    r.setReceiverPkHash(receiver);
    r.setName(QStringLiteral("Ann"));
    r.setStatus(status);
    r.setInviteMessage(QStringLiteral("hi"));
    return r;
}

// The times agree with each other: the end is 60000 ms after the start, which is also the
// duration.
Proto::Call call(qint64 id, const QString &session)
{
    Proto::Call c;
    c.setCallId(id);
    c.setSessionId(session);
    c.setContactPkHash(keyHash(1));
    c.setGroupUuid(QStringLiteral(""));
    c.setStartedAt(1700000000000);
    c.setEndTime(1700000060000);
    c.setDuration(60000);
    c.setChatName(QStringLiteral(""));
    return c;
}

} // namespace

// Most tests follow one pattern: store a record, point an Info object at it, start a signal log,
// change the table, then compare the signals and the values.
class RecordInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void permissionsFromList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("flags");
        // The flags are bits: send_message is 8, as the row given it twice shows, which leaves 16
        // for leave_group and makes 24.
        QTest::newRow("send and leave")
            << QStringList {QStringLiteral("send_message"), QStringLiteral("leave_group")} << 24;
        // 259 is 256 + 2 + 1, one bit for each of the three names.
        QTest::newRow("three") << QStringList {QStringLiteral("invite_member"),
                                               QStringLiteral("remove_member"),
                                               QStringLiteral("clear_chat_for_all")}
                               << 259;
        // An unknown name adds no bit and is no error; a capital letter is enough to make it
        // unknown.
        QTest::newRow("case matters") << QStringList {QStringLiteral("Send_message")} << 0;
        QTest::newRow("empty") << QStringList() << 0;
        QTest::newRow("role is no permission") << QStringList {QStringLiteral("owner")} << 0;
        // Flags are combined and not added up, so a repeated name gives 8 and not 16.
        QTest::newRow("twice") << QStringList {QStringLiteral("send_message"),
                                               QStringLiteral("send_message")}
                               << 8;
    }
    void permissionsFromList()
    {
        QFETCH(QStringList, names);
        QFETCH(int, flags);
        QCOMPARE(GroupMemberInfo::permissionsFromList(names).toInt(), flags);
    }

    void groupMember_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("permissions");
        QTest::newRow("permissions change")
            << int(Update) << QStringList {QStringLiteral("permissionsChanged")} << true << 24;
        // The other member is stored with permissions 1, so the 8 expected here shows that nothing
        // of that record got through.
        QTest::newRow("another member") << int(UpdateOther) << QStringList() << true << 8;
        // Removal keeps role and permissions readable.
        QTest::newRow("removed") << int(RecordRemove)
                                 << QStringList {QStringLiteral("validChanged")} << false << 8;
        // One validChanged entry is expected for the removal and the return together; the valid
        // column is what sets this case apart from a plain removal.
        QTest::newRow("removed and stored again")
            << int(RecordRemoveAndReinsert) << QStringList {QStringLiteral("validChanged")} << true
            << 8;
    }
    void groupMember()
    {
        QFETCH(int, step);
        QFETCH(QStringList, expected);
        // Both sides are compared as lists, so the names are put in sorted order and a data row
        // may give them in any order.
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(int, permissions);
        InfoTestEnvironment env;
        const auto table = DatabaseManager::PersistorGroupMembers;
        const Proto::GroupMember stored = membership(1, keyHash(1), 8);
        QVERIFY(env.store(table, records<Proto::GroupMember>({stored})));
        GroupMemberInfo info;
        info.setEnvironment(&env, &env);
        // A membership is found by group and contact key together, not by a record id.
        info.setGroupUuid(kGroup);
        info.setContactPkHash(keyHash(1));
        QVERIFY(info.valid());
        // The log starts after the object has found its record, so the signals of the setup are
        // not in it.
        SignalLog log(&info);
        Proto::GroupMember changed = stored;
        // The data table carries the step as an int, so it is cast back for the switch.
        switch (Step(step)) {
        case Update:
            changed.setPermissions(24);
            QVERIFY(env.store(table, records<Proto::GroupMember>({changed})));
            break;
        case UpdateOther:
            // Same group, other contact: the object must compare the contact key too before it
            // takes a change.
            QVERIFY(env.store(table, records<Proto::GroupMember>({membership(2, keyHash(2), 1)})));
            break;
        case RecordRemove:
            QVERIFY(env.remove(table, records<Proto::GroupMember>({stored})));
            break;
        case RecordRemoveAndReinsert:
            QVERIFY(env.remove(table, records<Proto::GroupMember>({stored})));
            QVERIFY(env.store(table, records<Proto::GroupMember>({stored})));
            break;
        }
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(info.valid(), valid);
        QCOMPARE(info.permissions().toInt(), permissions);
        // Checked after every step, the removal included: the last known role stays although
        // valid() is false.
        QCOMPARE(info.role(), QStringLiteral("member"));
    }

    void groupMemberKeyInOtherAlphabet()
    {
        InfoTestEnvironment env;
        GroupMemberInfo info;
        info.setEnvironment(&env, &env);
        info.setGroupUuid(kGroup);
        info.setContactPkHash(standardAlphabet(keyHash(1)));
        // Nothing is stored yet, so the object has only the key it was given, in the form it was
        // given.
        QVERIFY(!info.valid());
        // A change carrying the stored form is taken, and the key becomes that form.
        QVERIFY(env.store(DatabaseManager::PersistorGroupMembers,
                          records<Proto::GroupMember>({membership(1, keyHash(1), 8)})));
        QVERIFY(info.valid());
        QCOMPARE(info.contactPkHash(), keyHash(1));
    }

    void attachment_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("progress");
        // Half of the bytes are loaded: 500 of 1000 gives 0.5. State and progress change in one
        // write, and each has its own signal.
        QTest::newRow("progress") << int(Update) << qint64(1000)
                                  << QStringList {QStringLiteral("progressChanged"),
                                                  QStringLiteral("stateChanged")}
                                  << true << 0.5;
        // An empty file's progress is 0, never the quotient's NaN.
        QTest::newRow("empty file") << int(Update) << qint64(0)
                                    << QStringList {QStringLiteral("stateChanged")} << true << 0.0;
        // The other attachment is at 5 of 10 bytes, so a change taken by mistake would show as
        // 0.5.
        QTest::newRow("another attachment")
            << int(UpdateOther) << qint64(1000) << QStringList() << true << 0.0;
        QTest::newRow("removed") << int(RecordRemove) << qint64(1000)
                                 << QStringList {QStringLiteral("validChanged")} << false << 0.0;
        QTest::newRow("removed and stored again")
            << int(RecordRemoveAndReinsert) << qint64(1000)
            << QStringList {QStringLiteral("validChanged")} << true << 0.0;
    }
    void attachment()
    {
        QFETCH(int, step);
        QFETCH(qint64, size);
        QFETCH(QStringList, expected);
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(double, progress);
        InfoTestEnvironment env;
        const auto table = DatabaseManager::PersistorAttachments;
        // The leading :: is needed because inside the class the plain name means the test slot and
        // not the helper above.
        const auto stored = ::attachment(70, size, 0, Proto::LoadingStateGadget::ForcePaused);
        QVERIFY(env.store(table, records<Proto::Attachment>({stored})));
        ImageAttachmentInfo info;
        info.setEnvironment(&env, &env);
        // Ids are text on the object and numbers in the record.
        info.setAttachmentId(QStringLiteral("70"));
        QVERIFY(info.valid());
        QCOMPARE(info.state(), AttachmentInfo::ForcePaused);
        SignalLog log(&info);
        Proto::Attachment changed = stored;
        switch (Step(step)) {
        case Update:
            // For the empty file this is 0 / 2 = 0, so the progress does not change and only
            // stateChanged is expected.
            changed.setBytesLoaded(size / 2);
            changed.setLoadingState(Proto::LoadingStateGadget::Loading);
            QVERIFY(env.store(table, records<Proto::Attachment>({changed})));
            break;
        case UpdateOther:
            QVERIFY(env.store(table,
                              records<Proto::Attachment>(
                                  {::attachment(71, 10, 5, Proto::LoadingStateGadget::Loading)})));
            break;
        case RecordRemove:
            QVERIFY(env.remove(table, records<Proto::Attachment>({stored})));
            break;
        case RecordRemoveAndReinsert:
            QVERIFY(env.remove(table, records<Proto::Attachment>({stored})));
            QVERIFY(env.store(table, records<Proto::Attachment>({stored})));
            break;
        }
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(info.valid(), valid);
        // Holds after a removal too: progress stays a readable number when the object is no longer
        // valid.
        QCOMPARE(info.progress(), progress);
        QVERIFY(!qIsNaN(info.progress()));
    }

    // The size shown is the file's own, not the record's size of the encrypted file it travels
    // as: 34 bytes travel as 112 (and as its "filesize"), 1536 as 1616.
    void attachmentSize_data()
    {
        // A negative plain size marks the row whose recorded size is replaced by hand. The stage
        // tells which parts of the record are filled in.
        QTest::addColumn<qint64>("plain");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<qint64>("shown");
        // Before encryption the record holds the plain size itself, so nothing may be subtracted
        // from it.
        QTest::newRow("picked, not encrypted yet") << qint64(34) << u"picked"_s << qint64(34);
        // The record says 112 here. The encrypted file and its keys are at hand, so the exact 34
        // can be shown and not just the lower bound of 32.
        QTest::newRow("encrypted, on its way out") << qint64(34) << u"encrypted"_s << qint64(34);
        QTest::newRow("received and downloaded") << qint64(1536) << u"encrypted"_s << qint64(1536);
        QTest::newRow("empty file") << qint64(0) << u"encrypted"_s << qint64(0);
        // Until the file is here the size is known to 15 bytes: the smallest it can be.
        QTest::newRow("received, not downloaded") << qint64(34) << u"announced"_s << qint64(32);
        // 112 and 1616 are each 64 bytes more than the data padded to a multiple of 16 (48 and
        // 1552). 100 - 64 = 36 is no such multiple, so 100 is shown unchanged.
        QTest::newRow("a size of another form") << qint64(-1) << u"announced"_s << qint64(100);
    }
    // Encrypts real bytes so that sizes and keys fit together. Data of 34 bytes is padded to 48
    // and comes to 112 in the file. Going back from 112 leaves 48 padded bytes, which may hold 32
    // to 47 bytes of data; the smallest, 32, is what an attachment not yet downloaded shows.
    void attachmentSize()
    {
        QFETCH(qint64, plain);
        QFETCH(QString, stage);
        QFETCH(qint64, shown);
        // Deletes its files when it goes out of scope, so it has to live until the size has been
        // read at the end.
        QTemporaryDir dir;
        // The negative marker would be no valid length, so it becomes an empty input.
        QByteArray sent(int(qMax<qint64>(plain, 0)), 'p');
        QBuffer input(&sent);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QFile encrypted(dir.filePath(u"file.encrypt"_s));
        QVERIFY(encrypted.open(QIODevice::WriteOnly));
        const auto keys = vorlane::CryptoEngine::symmetricEncrypt(&input, &encrypted, {}, {}, {});
        QVERIFY(!keys.aesKey.isEmpty());
        // The record takes the size of the encrypted file, as a received attachment would, and not
        // the plain size.
        Proto::Attachment record = ::attachment(95, QFileInfo(encrypted.fileName()).size(), 0,
                                                Proto::LoadingStateGadget::Loaded);
        // The keys are those this very file was encrypted with, stored as base64 text. With others
        // the file could not be opened to learn its exact size.
        record.setAesKey(QString::fromLatin1(keys.aesKey.toBase64()));
        record.setIv(QString::fromLatin1(keys.iv.toBase64()));
        record.setHmacKey(QString::fromLatin1(keys.hmacKey.toBase64()));
        // Replaces the whole record: a file just picked has its plain size, no keys and no
        // encrypted path.
        if (stage == u"picked"_s) {
            record = ::attachment(95, plain, 0, Proto::LoadingStateGadget::Encrypting);
        } else if (stage == u"encrypted"_s) {
            // The path is what sets this stage apart from the announced one, where keys and size
            // are known but there is no file to read.
            record.setEncryptedPath(encrypted.fileName());
        } else {
            record.setLoadingState(Proto::LoadingStateGadget::Loading);
            // Overwrites the size of the encrypted empty input with one that the padding cannot
            // produce.
            if (plain < 0)
                record.setSize(100);
        }
        InfoTestEnvironment env;
        QVERIFY(
            env.store(DatabaseManager::PersistorAttachments, records<Proto::Attachment>({record})));
        AttachmentInfo info;
        info.setEnvironment(&env, &env);
        info.setAttachmentId(u"95"_s);
        QVERIFY(info.valid());
        QCOMPARE(info.size(), shown);
    }

    // Walks one object through the times when it takes an error and when it ignores one. The steps
    // build on each other, so their order matters.
    void attachmentTransferSteering()
    {
        InfoTestEnvironment env;
        const auto table = DatabaseManager::PersistorAttachments;
        QVERIFY(env.store(table,
                          records<Proto::Attachment>({::attachment(
                              80, 100, 40, Proto::LoadingStateGadget::ForcePaused)})));
        AttachmentInfo info;
        info.setEnvironment(&env, &env);
        info.setAttachmentId(QStringLiteral("80"));
        // Resuming a paused transfer waits for its error.
        info.updateState(AttachmentInfo::Loading);
        // The new state need not be there when updateState() returns, so the check runs the event
        // loop until it is or the time is up.
        QTRY_COMPARE(info.state(), AttachmentInfo::Loading);
        // The signal reaches all listeners with the attachment's id in it, so the object has to
        // compare the id with its own.
        emit env.infoEvents()->attachmentError(81, 404, QStringLiteral("http"));
        QCOMPARE(info.errorCode(), 0); // another attachment's error
        emit env.infoEvents()->attachmentError(80, 404, QStringLiteral("http"));
        QCOMPARE(info.errorCode(), 404);
        QCOMPARE(info.errorCategory(), QStringLiteral("http"));
        // A retry goes through the pipeline's one reload, which picks the stage and writes the
        // record itself: the object writes nothing. A retry the pipeline refuses (a transfer
        // still running) keeps the error.
        env.reloadChanges = false;
        // The environment refuses this reload: the request is recorded, but the 404 stays and the
        // object does not begin to wait for a new error.
        info.reloadAttachment();
        QCOMPARE(env.reloadedAttachments, QList<qint64>({80}));
        QCOMPARE(info.errorCode(), 404);
        // The 404 ended the wait that updateState() began, and the refused reload started no
        // other, so this 500 is ignored.
        emit env.infoEvents()->attachmentError(80, 500, QStringLiteral("http"));
        QCOMPARE(info.errorCode(), 404); // no longer waiting
        env.reloadChanges = true;
        // An accepted reload clears the old error and waits again, which is why the 503 below is
        // taken.
        info.reloadAttachment();
        // The list grows with each request, refused or not, so it holds 80 twice.
        QCOMPARE(env.reloadedAttachments, QList<qint64>({80, 80}));
        QCOMPARE(info.errorCode(), 0);
        emit env.infoEvents()->attachmentError(80, 503, QStringLiteral("http"));
        QCOMPARE(info.errorCode(), 503);
    }

    // A transfer that ends in Error without a retry waiting for it (a first automatic
    // download) gives the queue's reason too: to an object that follows the record into Error,
    // and to one made after it. A record in Error the queue knows nothing of has no reason.
    void firstFailureHasAReason()
    {
        InfoTestEnvironment env;
        const auto table = DatabaseManager::PersistorAttachments;
        const Proto::Attachment loading
            = ::attachment(90, 100, 40, Proto::LoadingStateGadget::Loading);
        QVERIFY(env.store(table, records<Proto::Attachment>({loading})));
        AttachmentInfo following;
        following.setEnvironment(&env, &env);
        following.setAttachmentId(QStringLiteral("90"));
        // A transfer that is still loading has no error, whose code is 0.
        QCOMPARE(following.errorCode(), 0);
        QSignalSpy errorChanged(&following, &AttachmentInfo::errorChanged);

        // The reason is in place before the record turns to Error, because the object asks for it
        // when it sees that state.
        env.transferErrors.insert(90, {404, QStringLiteral("http")});
        Proto::Attachment failed = loading;
        failed.setLoadingState(Proto::LoadingStateGadget::Error);
        failed.setBytesLoaded(0);
        QVERIFY(env.store(table, records<Proto::Attachment>({failed})));
        QTRY_COMPARE(following.state(), AttachmentInfo::Error);
        QCOMPARE(following.errorCode(), 404);
        QCOMPARE(following.errorCategory(), QStringLiteral("http"));
        // Code and category change together and are announced by one signal.
        QCOMPARE(errorChanged.size(), 1);

        // This object never saw the transfer fail; it finds the record already in Error and has to
        // fetch the reason when its id is set.
        AttachmentInfo later;
        later.setEnvironment(&env, &env);
        later.setAttachmentId(QStringLiteral("90"));
        QCOMPARE(later.errorCode(), 404);
        QCOMPARE(later.errorCategory(), QStringLiteral("http"));

        // Nothing is entered in transferErrors for 91, so the state is Error while the code stays
        // 0 and the category empty.
        Proto::Attachment unknown = ::attachment(91, 100, 0, Proto::LoadingStateGadget::Error);
        QVERIFY(env.store(table, records<Proto::Attachment>({unknown})));
        AttachmentInfo none;
        none.setEnvironment(&env, &env);
        none.setAttachmentId(QStringLiteral("91"));
        QCOMPARE(none.state(), AttachmentInfo::Error);
        QCOMPARE(none.errorCode(), 0);
        QVERIFY(none.errorCategory().isEmpty());
    }

    // The kinds take the same reload: a video's retry is the pipeline's too.
    void videoReloadIsThePipelines()
    {
        // Here the environment keeps its default answer to a reload; the test looks only at the
        // request and at the stored record.
        InfoTestEnvironment env;
        Proto::Attachment video
            = ::attachment(82, 100, 40, Proto::LoadingStateGadget::LoadingState(6));
        // Gives the record its video part, which the attachment() helper leaves out.
        video.mutVideo().setPreviewPath(QStringLiteral("/old/preview"));
        QVERIFY(
            env.store(DatabaseManager::PersistorAttachments, records<Proto::Attachment>({video})));
        VideoAttachmentInfo info;
        info.setEnvironment(&env, &env);
        info.setAttachmentId(QStringLiteral("82"));
        QTRY_VERIFY(info.valid());
        info.reloadAttachment();
        QCOMPARE(env.reloadedAttachments, QList<qint64>({82}));
        // Read back from the table and not from the object: the state is still 6, so the reload
        // wrote nothing to the record itself.
        const auto stored = QProtobufPersistObject::cast<Proto::Attachment>(
            env.db()->attachments()->loadById(82));
        QCOMPARE(int(stored->loadingState()), 6);
    }

    // The record has neither a contact part nor a voice part, and the two kinds treat that
    // differently.
    void attachmentKindsWithoutSubRecord()
    {
        InfoTestEnvironment env;
        QVERIFY(env.store(DatabaseManager::PersistorAttachments,
                          records<Proto::Attachment>(
                              {::attachment(90, 10, 10, Proto::LoadingStateGadget::Loaded)})));
        ContactAttachmentInfo contact;
        contact.setEnvironment(&env, &env);
        contact.setAttachmentId(QStringLiteral("90"));
        // A contact attachment without its part has nothing to show, so it is not valid although
        // the record exists.
        QVERIFY(!contact.valid());
        VoiceAttachmentInfo voice;
        voice.setEnvironment(&env, &env);
        voice.setAttachmentId(QStringLiteral("90"));
        // A voice attachment is valid without its part and still gives the common values, such as
        // the state.
        QVERIFY(voice.valid());
        QCOMPARE(voice.state(), AttachmentInfo::Loaded);
        QVERIFY(!voice.fileExists()); // no file at the path
    }

    // The file is on disk throughout, so the loading state alone decides the two answers.
    void fileExistsOnlyWhenLoaded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("encrypted"));
        QFile file(path);
        // Opening for writing creates the file; it stays empty, which is enough for it to exist.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        InfoTestEnvironment env;
        auto record = ::attachment(95, 10, 10, Proto::LoadingStateGadget::Loading);
        record.setEncryptedPath(path);
        QVERIFY(
            env.store(DatabaseManager::PersistorAttachments, records<Proto::Attachment>({record})));
        AttachmentInfo info;
        info.setEnvironment(&env, &env);
        info.setAttachmentId(QStringLiteral("95"));
        QVERIFY(!info.fileExists());
        // The record is stored again with only the state changed, and the same object answers anew
        // without its id being set again.
        record.setLoadingState(Proto::LoadingStateGadget::Loaded);
        QVERIFY(
            env.store(DatabaseManager::PersistorAttachments, records<Proto::Attachment>({record})));
        QVERIFY(info.fileExists());
    }

    void friendRequest_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("status");
        // The stored key changes its alphabet along with the status, so the inviter's key is
        // announced as changed although it names the same contact.
        QTest::newRow("accepted") << int(Update)
                                  << QStringList {QStringLiteral("inviterPkHashChanged"),
                                                  QStringLiteral("statusChanged")}
                                  << true << int(FriendRequestInfo::Accepted);
        QTest::newRow("another contact's request")
            << int(UpdateOther) << QStringList() << true << int(FriendRequestInfo::Pending);
        // Unlike a membership's role or an attachment's state, the status does not outlive the
        // record: it falls back to Unknown and is announced.
        QTest::newRow("removed") << int(RecordRemove)
                                 << QStringList {QStringLiteral("statusChanged"),
                                                 QStringLiteral("validChanged")}
                                 << false << int(FriendRequestInfo::Unknown);
        // The status goes from Pending to Unknown and back, so statusChanged is expected although
        // the final value equals the first.
        QTest::newRow("removed and stored again")
            << int(RecordRemoveAndReinsert)
            << QStringList {QStringLiteral("statusChanged"), QStringLiteral("validChanged")} << true
            << int(FriendRequestInfo::Pending);
    }
    void friendRequest()
    {
        QFETCH(int, step);
        QFETCH(QStringList, expected);
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(int, status);
        InfoTestEnvironment env;
        const auto table = DatabaseManager::PersistorFriendRequests;
        const auto stored
            = request(60, keyHash(1), ModelTestDatabase::kOwnKeyHash, QStringLiteral("pending"));
        QVERIFY(env.store(table, records<Proto::FriendRequest>({stored})));
        FriendRequestInfo info;
        info.setEnvironment(&env, &env);
        // A request is found by the other party's key, whichever end of it that is; here the
        // contact is the inviter, hence incoming() below.
        info.setPkHash(keyHash(1));
        QVERIFY(info.valid());
        QVERIFY(info.incoming());
        SignalLog log(&info);
        Proto::FriendRequest changed = stored;
        switch (Step(step)) {
        case Update:
            // Under the other alphabet's form of the contact's key.
            changed.setInviterPkHash(standardAlphabet(keyHash(1)));
            changed.setStatus(QStringLiteral("accepted"));
            QVERIFY(env.store(table, records<Proto::FriendRequest>({changed})));
            // An accepted request makes the contact a friend, also when the record spells the key
            // in the other alphabet.
            QVERIFY(info.isFriend());
            break;
        case UpdateOther:
            // This request is accepted and also addressed to the user, so only the inviter's key
            // keeps it from changing the object.
            QVERIFY(env.store(
                table,
                records<Proto::FriendRequest>({request(
                    61, keyHash(2), ModelTestDatabase::kOwnKeyHash, QStringLiteral("accepted"))})));
            break;
        case RecordRemove:
            QVERIFY(env.remove(table, records<Proto::FriendRequest>({stored})));
            break;
        case RecordRemoveAndReinsert:
            QVERIFY(env.remove(table, records<Proto::FriendRequest>({stored})));
            QVERIFY(env.store(table, records<Proto::FriendRequest>({stored})));
            break;
        }
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(info.valid(), valid);
        QCOMPARE(int(info.status()), status);
        // The name is kept after a removal, while the status is reset.
        QCOMPARE(info.name(), QStringLiteral("Ann"));
    }

    // The texts are compared exactly, and one that is not known gives Unknown: "Pending" with a
    // capital does, and so does "removed".
    void friendRequestStatusTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("pending") << "pending" << int(FriendRequestInfo::Pending);
        QTest::newRow("rejected") << "rejected" << int(FriendRequestInfo::Rejected);
        QTest::newRow("capital") << "Pending" << int(FriendRequestInfo::Unknown);
        QTest::newRow("removed") << "removed" << int(FriendRequestInfo::Unknown);
        QTest::newRow("empty") << "" << int(FriendRequestInfo::Unknown);
    }
    void friendRequestStatusTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QCOMPARE(int(FriendRequestInfo::statusFromText(text)), status);
    }

    void call_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("endTime");
        // Moving the end by 30 seconds changes two stored fields, and each is announced by its own
        // signal.
        QTest::newRow("ended later")
            << int(Update)
            << QStringList {QStringLiteral("durationChanged"), QStringLiteral("endTimeChanged")}
            << true << "1700000090000";
        QTest::newRow("another call")
            << int(UpdateOther) << QStringList() << true << "1700000060000";
        // The end time stays readable after the removal; only valid changes.
        QTest::newRow("removed") << int(RecordRemove)
                                 << QStringList {QStringLiteral("validChanged")} << false
                                 << "1700000060000";
        QTest::newRow("removed and stored again")
            << int(RecordRemoveAndReinsert) << QStringList {QStringLiteral("validChanged")} << true
            << "1700000060000";
    }
    void call()
    {
        QFETCH(int, step);
        QFETCH(QStringList, expected);
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(QString, endTime);
        InfoTestEnvironment env;
        const auto table = DatabaseManager::PersistorCalls;
        // As with attachment(), the :: reaches the helper, since call() inside the class is this
        // test.
        const Proto::Call stored = ::call(50, QStringLiteral("session-a"));
        QVERIFY(env.store(table, records<Proto::Call>({stored})));
        vorlane::CallInfo info;
        info.setEnvironment(&env, &env);
        info.setCallId(QStringLiteral("50"));
        QVERIFY(info.valid());
        // The helper sets no voice start, and the object gives that as the text "0", not as an
        // empty string.
        QCOMPARE(info.voiceStartedAt(), QStringLiteral("0"));
        SignalLog log(&info);
        Proto::Call changed = stored;
        switch (Step(step)) {
        case Update:
            // The new end is 90000 ms after the start, so the duration written next still fits the
            // times.
            changed.setEndTime(1700000090000);
            changed.setDuration(90000);
            QVERIFY(env.store(table, records<Proto::Call>({changed})));
            break;
        case UpdateOther:
            // Both the call id and the session id differ from the shown call's, so neither can
            // match.
            QVERIFY(
                env.store(table, records<Proto::Call>({::call(51, QStringLiteral("session-b"))})));
            break;
        case RecordRemove:
            QVERIFY(env.remove(table, records<Proto::Call>({stored})));
            break;
        case RecordRemoveAndReinsert:
            QVERIFY(env.remove(table, records<Proto::Call>({stored})));
            QVERIFY(env.store(table, records<Proto::Call>({stored})));
            break;
        }
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(info.valid(), valid);
        // Times come out as text holding the full millisecond number, so the expected column is a
        // string as well.
        QCOMPARE(info.endTime(), endTime);
    }

    // Before its record is found a call's session id is empty: a record of another call with
    // an empty session id must not be shown under it.
    void callNotFoundIgnoresOtherCallsWithoutSession()
    {
        InfoTestEnvironment env;
        vorlane::CallInfo info;
        info.setEnvironment(&env, &env);
        info.setCallId(QStringLiteral("52"));
        QVERIFY(!info.valid());
        // Call 53 has an empty session id, just like the object, which has found nothing yet.
        // Comparing session ids alone would take the two for the same call.
        QVERIFY(env.store(DatabaseManager::PersistorCalls,
                          records<Proto::Call>({::call(53, QStringLiteral(""))})));
        QVERIFY(!info.valid());
        // Checks the content as well as valid(): nothing of call 53 may have been copied into the
        // object.
        QCOMPARE(info.startedAt(), QString());
        // Call 52 is recognised by its call id, the only thing the object knows so far, and its
        // session id is taken over from the record.
        QVERIFY(env.store(DatabaseManager::PersistorCalls,
                          records<Proto::Call>({::call(52, QStringLiteral("session-c"))})));
        QVERIFY(info.valid());
        QCOMPARE(info.sessionId(), QStringLiteral("session-c"));
    }
};

// The class is declared in this source file with Q_OBJECT, so its moc output has to be included
// here, after the class.
VORLANE_TEST_MAIN(RecordInfoTest)
#include "RecordInfoTest.moc"
