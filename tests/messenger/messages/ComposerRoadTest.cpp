// Composing with files, in two whole messengers against the stand-in server behind nginx: one
// send with text, a picture, a document and a picked contact card goes out through the file
// queue and reaches the peer as four messages; contact cards sent by key hash arrive as contact
// messages; a forward of a file that never went out sends a copy of its own; a send answers the
// ids of the rows it stored, in their order.
#include "MessengerFixture.h"

#include "attachments/FileManager.h"
#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/AttachmentPreview.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/message.qpb.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using dwel::persistor::QProtobufPersistObject;
using vorlane::AttachmentPreview;
using vorlane::PeerData;

namespace {

// One deadline, in milliseconds, for each qWaitFor below. qWaitFor returns as soon as its
// condition holds, so the full 90 seconds are spent only when a step fails.
constexpr int kRoadTimeoutMs = 90000;

// Takes the first request that names pkHash on either side, so one helper serves both ends: the
// receiver asks with the inviter's hash, the sender with the receiver's. With no such row it
// returns an empty string, which matches neither "pending" nor "accepted", so a poll simply goes
// on.
QString friendRequestStatus(const MessengerFixture &fixture, const QString &pkHash)
{
    for (const auto &row : fixture.messenger()->db()->friendRequests()->load())
        if (const auto request = QProtobufPersistObject::cast<Proto::FriendRequest>(row))
            if (request->inviterPkHash() == pkHash || request->receiverPkHash() == pkHash)
                return request->status();
    return {};
}

// Reads the row afresh on each call, so a caller polling for a status sees later changes; a
// pointer kept from an earlier call is only a snapshot. A missing row gives null.
QSharedPointer<Proto::Message> message(const MessengerFixture &fixture, qint64 id)
{
    return QProtobufPersistObject::cast<Proto::Message>(
        fixture.messenger()->db()->wmessages()->loadById(id));
}

// Takes an attachment id, not a message id; callers mostly get it from a message's attachmentId.
// It rereads the row as message() does, which matters after an upload has changed it.
QSharedPointer<Proto::Attachment> attachment(const MessengerFixture &fixture, qint64 id)
{
    return QProtobufPersistObject::cast<Proto::Attachment>(
        fixture.messenger()->db()->wattachments()->loadById(id));
}

// The messages the fixture received from sender, by type; the last one of each type wins.
QMap<QString, Proto::Message> receivedFrom(const MessengerFixture &fixture, const QString &sender)
{
    // Holds copies of the messages, so the map stays usable after the loaded rows are released.
    QMap<QString, Proto::Message> received;
    for (const auto &row : fixture.messenger()->db()->messages()->load())
        if (const auto stored = QProtobufPersistObject::cast<Proto::Message>(row))
            if (stored->incoming() && stored->senderPkHash() == sender)
                received.insert(stored->messageType(), *stored);
    return received;
}

// Accepts whatever status is neither "persisted" nor "error", because a message may already have
// moved on to a later status, such as "read", when the poll looks. A missing row counts as not
// sent, and a message in "error" keeps the poll running until the deadline.
bool isSent(const MessengerFixture &fixture, qint64 id)
{
    const auto stored = message(fixture, id);
    return stored && stored->status() != QLatin1String("persisted")
        && stored->status() != QLatin1String("error");
}

} // namespace

// The two messengers and their databases live through all the slots, so rows pile up and each test
// has to pick out its own by id, file name or text. Qt Test runs the slots in the order they are
// declared, and contactCards relies on textAndFilesInOneSend having run before it: it skips the id
// kept in m_firstCard and counts that card among the received ones.
class ComposerRoadTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; a failure here keeps Qt Test from running them. The servers come
    // first because both fixtures are built on them.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        m_sender = std::make_unique<MessengerFixture>(m_servers);
        m_receiver = std::make_unique<MessengerFixture>(m_servers);
        QVERIFY(m_sender->isValid() && m_sender->start());
        QVERIFY(m_receiver->isValid() && m_receiver->start());
        QVERIFY(m_files.isValid());
        // Friends, so that each side takes what the other sends as a chat of its own.
        m_sender->messenger()->contacts()->sendFriendRequest(m_receiver->pkHash(),
                                                             QStringLiteral("hello"));
        // The reply below answers a stored request, so the request has to reach the receiver's
        // database first.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return friendRequestStatus(*m_receiver, m_sender->pkHash())
                    == QLatin1String("pending");
            },
            kRoadTimeoutMs));
        m_receiver->messenger()->contacts()->replyToFriendRequest(m_sender->pkHash(),
                                                                  QStringLiteral("accept"));
        // The acceptance has to travel back as well: no test may send before the sender's own row
        // says "accepted".
        QVERIFY(QTest::qWaitFor(
            [&] {
                return friendRequestStatus(*m_sender, m_receiver->pkHash())
                    == QLatin1String("accepted");
            },
            kRoadTimeoutMs));
    }

    // Runs after the last test and takes both messengers down while the servers they were built on
    // still exist.
    void cleanupTestCase()
    {
        m_receiver.reset();
        m_sender.reset();
    }

    // Text, a picture, a document and a picked card in one send: a text message and one file
    // message per file, each id in the result, every file through the upload before its post.
    void textAndFilesInOneSend()
    {
        const QString picture = m_files.filePath(QStringLiteral("picture.png"));
        // The sides differ, so a swapped width and height would show in the size checks below.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        const QString document = m_files.filePath(QStringLiteral("notes.txt"));
        QFile notes(document);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("heron notes\n");
        // Closing flushes the buffered text to disk, so the send reads the whole file.
        notes.close();
        const QString card = m_sender->messenger()->files()->createContactFile(m_sender->pkHash());
        QVERIFY(!card.isEmpty());

        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setText(QStringLiteral("three files"));
        content->setAttachments({AttachmentPreview(picture), AttachmentPreview(document),
                                 AttachmentPreview(QStringLiteral("file://") + card)});
        data.setContent(content);
        data.setReceivers({PeerData {PeerData::PeerTypeUser, m_receiver->pkHash()}});
        // The ids come back once the rows are stored, before the messages are out; the waits for
        // sending follow further down. One text and three files make four ids.
        const QList<quint64> ids = m_sender->messenger()->messages()->sendMessage(&data);
        QCOMPARE(ids.size(), 4);
        // Index 3 is the card, after the text and two other files. contactCards needs this id to
        // tell its own card from this one.
        m_firstCard = qint64(ids.at(3));

        QCOMPARE(message(*m_sender, qint64(ids.at(0)))->messageType(), QStringLiteral("text"));
        const QStringList types {QStringLiteral("image"), QStringLiteral("document"),
                                 QStringLiteral("contact")};
        // The text holds index 0, so type i belongs to id i + 1: "document" is types.at(1) and
        // ids.at(2).
        for (int i = 0; i < types.size(); ++i) {
            const auto file = message(*m_sender, qint64(ids.at(i + 1)));
            QVERIFY(file);
            QCOMPARE(file->messageType(), types.at(i));
            QCOMPARE(file->receiverPkHash(), m_receiver->pkHash());
            QVERIFY(attachment(*m_sender, file->attachmentId()));
        }
        // This test has not run the event loop since sendMessage, so the size and the preview must
        // already be in the stored row when the call returns.
        const auto sentImage
            = attachment(*m_sender, message(*m_sender, qint64(ids.at(1)))->attachmentId());
        QCOMPARE(sentImage->image().width(), 64);
        QCOMPARE(sentImage->image().height(), 48);
        QVERIFY(!sentImage->image().preview().isEmpty());

        // Each message gets its own deadline; one that went out during an earlier wait passes at
        // once.
        for (const quint64 id : ids)
            QVERIFY2(QTest::qWaitFor([&] { return isSent(*m_sender, qint64(id)); }, kRoadTimeoutMs),
                     qPrintable(QString::number(id)));
        // Starts at 1 because the text at index 0 has no attachment. The messages count as sent by
        // now, so an empty uuid here would mean a post without its upload.
        for (int i = 1; i < ids.size(); ++i)
            QVERIFY(!attachment(*m_sender, message(*m_sender, qint64(ids.at(i)))->attachmentId())
                         ->uuid()
                         .isEmpty());

        // Declared outside the condition so that the snapshot which satisfied the wait is the one
        // compared below.
        QMap<QString, Proto::Message> received;
        QVERIFY(QTest::qWaitFor(
            [&] {
                received = receivedFrom(*m_receiver, m_sender->pkHash());
                return received.contains(QStringLiteral("text"))
                    && std::all_of(types.begin(), types.end(),
                                   [&](const QString &type) { return received.contains(type); });
            },
            kRoadTimeoutMs));
        QCOMPARE(received.value(QStringLiteral("text")).text(), QStringLiteral("three files"));
        QCOMPARE(received.value(QStringLiteral("image")).attachmentFileName(),
                 QStringLiteral("picture.png"));
        QCOMPARE(received.value(QStringLiteral("document")).attachmentFileName(),
                 QStringLiteral("notes.txt"));
        QCOMPARE(received.value(QStringLiteral("contact")).attachmentFileName(),
                 QFileInfo(card).fileName());
        // Checks that the receiver has a row for each attachment, not that the file itself has
        // been downloaded.
        for (const QString &type : types)
            QVERIFY(attachment(*m_receiver, received.value(type).attachmentId()));
    }

    // Cards sent by key hash: one contact message each, its card written by the file manager.
    void contactCards()
    {
        // The sender shares its own contact. No ids are taken from this call, so the message is
        // looked up in the database below.
        m_sender->messenger()->messages()->sendContactMessage(
            {m_sender->pkHash()}, PeerData {PeerData::PeerTypeUser, m_receiver->pkHash()},
            QStringLiteral("0"));
        QSharedPointer<Proto::Message> sent;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Looks for an outgoing contact message other than the card sent by
                // textAndFilesInOneSend. Without the m_firstCard check that older message, already
                // sent, could satisfy the wait before the new one exists.
                for (const auto &row : m_sender->messenger()->db()->messages()->load())
                    if (const auto own = QProtobufPersistObject::cast<Proto::Message>(row))
                        if (!own->incoming() && own->messageType() == QLatin1String("contact")
                            && own->messageId() != m_firstCard)
                            sent = own;
                return sent && isSent(*m_sender, sent->messageId());
            },
            kRoadTimeoutMs));
        const auto card = attachment(*m_sender, sent->attachmentId());
        QVERIFY(card && card->hasContact());
        QCOMPARE(card->contact().pkHash(), m_sender->pkHash());
        QVERIFY(card->fileName().endsWith(QLatin1String(".contact")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Counts afresh on each poll. Two are expected: the card picked as a file in
                // textAndFilesInOneSend and the one sent here.
                int contacts = 0;
                for (const auto &row : m_receiver->messenger()->db()->messages()->load())
                    if (const auto got = QProtobufPersistObject::cast<Proto::Message>(row))
                        if (got->incoming() && got->messageType() == QLatin1String("contact"))
                            ++contacts;
                return contacts == 2;
            },
            kRoadTimeoutMs));
    }

    // A forward of a file message whose file never got a key: the forward gets a copy of the
    // attachment with an id of its own, which goes through the upload; the source stays.
    void forwardOfAFileThatNeverWentOut()
    {
        const QString path = m_files.filePath(QStringLiteral("kept.txt"));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("a file that stayed at home\n");
        kept.close();
        Proto::Attachment source;
        // These fixed ids must stay clear of the ones sendAnswersStoredRows stores, since both
        // tests write to the sender's database.
        source.setAttachmentId(1700000000100);
        source.setRemoteAttachmentId(1700000000100);
        source.setFileName(QStringLiteral("kept.txt"));
        // The record has only the plain file: no encrypted path and no uuid are set, so there is
        // no earlier upload the forward could refer to.
        source.setDecryptedPath(path);
        source.setSize(QFileInfo(path).size());
        source.setLoadingState(Proto::LoadingStateGadget::Error);
        source.setTime(1700000000100);
        source.setDocument(Proto::AttachmentDocument());
        Proto::Message original;
        original.setMessageId(1700000000101);
        original.setRemoteMessageId(1700000000101);
        original.setTime(1700000000101);
        original.setAttachmentId(source.attachmentId());
        original.setAttachmentFileName(source.fileName());
        original.setMessageType(QStringLiteral("document"));
        original.setSenderPkHash(m_sender->pkHash());
        // The original is addressed to the sender itself. The search for the forward below goes by
        // receiver and file name, and the original has the same file name, so the receiver is what
        // keeps it out.
        original.setReceiverPkHash(m_sender->pkHash());
        original.setStatus(QStringLiteral("error"));
        original.setExpiration(-1);
        DatabaseManager *db = m_sender->messenger()->db();
        QVERIFY(db->wattachments()->persist({QProtobufPersistObject::create(source)}, -1));
        // The same object goes to the database and, below, into the forward list.
        const auto stored = QProtobufPersistObject::create(original);
        QVERIFY(db->wmessages()->persist({stored}, -1));

        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setForwardMessageObjects({stored});
        data.setContent(content);
        data.setReceivers({PeerData {PeerData::PeerTypeUser, m_receiver->pkHash()}});
        m_sender->messenger()->messages()->sendMessage(&data);

        QSharedPointer<Proto::Message> forward;
        // The forward is found by its receiver and the file name it took over from the original;
        // if none was stored the pointer stays null and the next check fails.
        for (const auto &row : db->messages()->load())
            if (const auto own = QProtobufPersistObject::cast<Proto::Message>(row))
                if (!own->incoming() && own->receiverPkHash() == m_receiver->pkHash()
                    && own->attachmentFileName() == QLatin1String("kept.txt"))
                    forward = own;
        QVERIFY(forward);
        // With a shared attachment row, the upload for the forward would change the source's
        // record, which has to stay in its error state.
        QVERIFY(forward->attachmentId() != source.attachmentId());
        const auto copy = attachment(*m_sender, forward->attachmentId());
        QVERIFY(copy);
        // The link runs both ways: the message names the copy and the copy names the message, not
        // the original.
        QCOMPARE(copy->messageId(), forward->messageId());
        QVERIFY(copy->hasDocument());
        QVERIFY(QTest::qWaitFor([&] { return isSent(*m_sender, forward->messageId()); },
                                kRoadTimeoutMs));
        // Loads the row again, because the copy read above dates from before the upload and would
        // still show no uuid.
        QVERIFY(!attachment(*m_sender, forward->attachmentId())->uuid().isEmpty());
        // The source is as it was.
        QCOMPARE(attachment(*m_sender, source.attachmentId())->loadingState(),
                 Proto::LoadingStateGadget::Error);
        QVERIFY(QFile::exists(path));

        QVERIFY(QTest::qWaitFor(
            [&] {
                // A message whose attachment row is not there yet gives false, so the poll goes on
                // until both are stored.
                for (const auto &row : m_receiver->messenger()->db()->messages()->load())
                    if (const auto got = QProtobufPersistObject::cast<Proto::Message>(row))
                        if (got->incoming()
                            && got->attachmentFileName() == QLatin1String("kept.txt"))
                            return !attachment(*m_receiver, got->attachmentId()).isNull();
                return false;
            },
            kRoadTimeoutMs));
    }

    // A send whose store is refused reports no message: nothing of it is stored or goes out, and
    // the send after it goes as usual.
    void refusedStoreIsNoSend()
    {
        DatabaseManager *db = m_sender->messenger()->db();
        // SQLite itself refuses the insert, and only for the exact text "refused"; the second
        // send, "after the refused one", passes while the trigger is still in place.
        QVERIFY(db->writableDatabase()->execStr(QStringLiteral(
            "CREATE TRIGGER refuse_text BEFORE INSERT ON messages WHEN NEW.text = 'refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
        // A failed check returns from the function early, so a guard does the dropping. The
        // trigger is part of the database's schema and would otherwise stay for the tests that
        // follow.
        const auto dropTrigger = qScopeGuard(
            [db] { db->writableDatabase()->execStr(QStringLiteral("DROP TRIGGER refuse_text;")); });
        // The send data dies when this lambda returns, while the message goes out later, so the
        // sending must not depend on it after sendMessage is done.
        const auto send = [this](const QString &text) {
            vorlane::SendMessageData data;
            auto *content = new vorlane::MessageContent(&data);
            content->setText(text);
            data.setContent(content);
            data.setReceivers({PeerData {PeerData::PeerTypeUser, m_receiver->pkHash()}});
            return m_sender->messenger()->messages()->sendMessage(&data);
        };
        // Serves both sides: the sender's database shows what was stored, the receiver's what
        // arrived.
        const auto storedTexts = [](const MessengerFixture &fixture) {
            QStringList texts;
            for (const auto &row : fixture.messenger()->db()->messages()->load())
                if (const auto stored = QProtobufPersistObject::cast<Proto::Message>(row))
                    texts.append(stored->text());
            return texts;
        };

        // Set up before the send so that the line about the refusal is caught.
        LogCapture log;
        // A refused store answers an empty list, not a list with a zero id.
        QCOMPARE(send(QStringLiteral("refused")), QList<quint64>());
        QVERIFY(log.contains(QStringLiteral("Not stored, so not sent")));
        QVERIFY(!storedTexts(*m_sender).contains(QStringLiteral("refused")));
        const QList<quint64> after = send(QStringLiteral("after the refused one"));
        QCOMPARE(after.size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return isSent(*m_sender, qint64(after.first())); },
                                kRoadTimeoutMs));
        // Waiting for the later message gives the check below its meaning: right after the send,
        // the refused text would be absent at the receiver in either case.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return storedTexts(*m_receiver).contains(QStringLiteral("after the refused one"));
            },
            kRoadTimeoutMs));
        QVERIFY(!storedTexts(*m_receiver).contains(QStringLiteral("refused")));
    }

    // A send answers the local ids of the rows it stored and of nothing else: per receiver the
    // text, the files, the forwarded copies (a placeholder for a forward whose message is gone).
    void sendAnswersStoredRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("forward"); // "", "message" or "gone"
        QTest::addColumn<bool>("toSelfToo");
        QTest::addColumn<int>("systemType");
        QTest::addColumn<QStringList>("answered"); // per row: "text", "file", "forward", "gone"
        // The order of the answered ids for one receiver when a send has all three parts.
        const QStringList all {u"text"_s, u"file"_s, u"forward"_s};
        QTest::newRow("text") << u"a text"_s << false << QString() << false << 0
                              << QStringList {u"text"_s};
        // The null text must not produce a text row of its own, so a single id is expected.
        QTest::newRow("a file alone")
            << QString() << true << QString() << false << 0 << QStringList {u"file"_s};
        QTest::newRow("a forward alone")
            << QString() << false << u"message"_s << false << 0 << QStringList {u"forward"_s};
        QTest::newRow("a forward of a message gone")
            << QString() << false << u"gone"_s << false << 0 << QStringList {u"gone"_s};
        QTest::newRow("text, file and forward")
            << u"all three"_s << true << u"message"_s << false << 0 << all;
        // The ids come receiver by receiver, not kind by kind: text, file, forward for the first,
        // then the same three for the second.
        QTest::newRow("two receivers")
            << u"to both"_s << true << u"message"_s << true << 0 << all + all;
        // There is a text, yet a send with this system type is expected to answer no id at all.
        QTest::newRow("device information")
            << u"device"_s << false << QString() << false << 104 << QStringList {};
    }

    void sendAnswersStoredRows()
    {
        QFETCH(QString, text);
        QFETCH(bool, file);
        QFETCH(QString, forward);
        QFETCH(bool, toSelfToo);
        QFETCH(int, systemType);
        QFETCH(QStringList, answered);
        DatabaseManager *db = m_sender->messenger()->db();
        const QString path = m_files.filePath(QStringLiteral("answered.txt"));
        // Each data row writes the file again; WriteOnly truncates it, so the content is the same
        // every time.
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("answered\n");
        notes.close();
        // A message of the receiver's, stored at the sender.
        Proto::Message received;
        // The local and the remote id differ, so the forward check below can tell which of the two
        // was taken over.
        received.setMessageId(1700000000201);
        received.setRemoteMessageId(1700000000202);
        received.setTime(1700000000201);
        received.setText(QStringLiteral("forwarded"));
        received.setMessageType(QStringLiteral("text"));
        received.setSenderPkHash(m_receiver->pkHash());
        received.setReceiverPkHash(m_sender->pkHash());
        received.setIncoming(true);
        received.setStatus(QStringLiteral("read"));
        received.setExpiration(-1);
        const auto stored = QProtobufPersistObject::create(received);
        // The function runs once per data row on the same database, so only the first run inserts
        // the message; the others find it there.
        if (!db->wmessages()->loadById(received.messageId()))
            QVERIFY(db->wmessages()->persist({stored}, -1));

        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setText(text);
        if (file)
            content->setAttachments({AttachmentPreview(path)});
        // "gone" passes a list holding one null pointer. An empty list would ask for no forward,
        // and no placeholder would be due.
        if (forward == QLatin1String("message"))
            content->setForwardMessageObjects({stored});
        else if (forward == QLatin1String("gone"))
            content->setForwardMessageObjects({dwel::persistor::PersistableObjectPtr()});
        data.setContent(content);
        data.setSystemType(systemType);
        // The position in this list decides which ids belong to whom: the receiver's rows come
        // first, the sender's own after them.
        QList<PeerData> receivers {{PeerData::PeerTypeUser, m_receiver->pkHash()}};
        if (toSelfToo)
            receivers.append({PeerData::PeerTypeUser, m_sender->pkHash()});
        data.setReceivers(receivers);
        const QList<quint64> ids = m_sender->messenger()->messages()->sendMessage(&data);

        // The loop indexes answered with the positions of ids, so the sizes have to agree first.
        // For the device information both are empty and the loop does not run.
        QCOMPARE(ids.size(), answered.size());
        for (int i = 0; i < ids.size(); ++i) {
            const auto row = message(*m_sender, qint64(ids.at(i)));
            QVERIFY2(row, qPrintable(QString::number(i)));
            const QString kind = answered.at(i);
            // Rows per receiver are answered.size() / receivers.size(). With two receivers that is
            // 6 / 2 = 3, so rows 0 to 2 give index 0 and rows 3 to 5 give index 1. This holds only
            // while each receiver gets the same number of rows. An empty answered would make the
            // divisor zero, but then the loop body is never reached.
            const QString receiver = receivers.at(i / (answered.size() / receivers.size())).peerId;
            QCOMPARE(row->receiverPkHash(), receiver);
            // The zero forward id tells a text of its own from a forwarded copy, which has a text
            // too.
            if (kind == QLatin1String("text")) {
                QCOMPARE(row->text(), text);
                QCOMPARE(row->forwardMessageId(), 0);
            } else if (kind == QLatin1String("file")) {
                QCOMPARE(row->attachmentFileName(), QStringLiteral("answered.txt"));
            } else if (kind == QLatin1String("forward")) {
                // The copy refers to the original by its remote id, 1700000000202 here, not by the
                // sender's local 1700000000201.
                QCOMPARE(row->forwardMessageId(), received.remoteMessageId());
                QCOMPARE(row->text(), received.text());
            } else {
                QCOMPARE(row->text(), QStringLiteral("Message was deleted"));
            }
            // Two rows in a row must not share an id, for instance the first receiver's forward
            // and the second receiver's text at indexes 2 and 3.
            if (i > 0)
                QVERIFY(ids.at(i) != ids.at(i - 1));
        }
    }

private:
    // Declared before the fixtures: members are destroyed in reverse order, so the servers outlast
    // them even if cleanupTestCase has not released them.
    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_sender;
    std::unique_ptr<MessengerFixture> m_receiver;
    // Holds the files to be sent. It lives as long as the test object, so a file is still there
    // when its upload runs after the send has returned.
    QTemporaryDir m_files;
    // Local id, at the sender, of the card sent by textAndFilesInOneSend; zero until that test has
    // set it.
    qint64 m_firstCard = 0;
};

VORLANE_TEST_MAIN(ComposerRoadTest)
#include "ComposerRoadTest.moc"
