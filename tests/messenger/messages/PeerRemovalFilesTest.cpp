// A peer's removal of a file message, and its clearing or deletion of the chat, in two whole
// messengers against the stand-in server behind nginx: the receiver's message row, attachment
// record and the attachment's files inside the account folder go; files of other attachments,
// look-alike names and everything outside the account folder stay. A forwarded copy that shares
// the attachment keeps the record and its files.
#include "MessengerFixture.h"

#include "app/account/Account.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kRemovalTimeoutMs = 90000;
constexpr int kFileLoaded = 4;

// Creates the missing parent folders first, since QFile does not. Returns true only if the file
// opened and bytes were written.
bool writeTestFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("kept bytes") > 0;
}

} // namespace

// The servers, both messengers and the picture are shared by all data rows. Each row sends the
// picture anew and follows only its own message id and attachment.
class PeerRemovalFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // The servers must be up before the fixtures are started against them.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        m_peer = std::make_unique<MessengerFixture>(m_servers);
        m_user = std::make_unique<MessengerFixture>(m_servers);
        QVERIFY(m_peer->start() && m_user->start());
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        m_picture = m_files.filePath(QStringLiteral("picture.png"));
        QVERIFY(image.save(m_picture));
    }

    void cleanupTestCase()
    {
        // Ends both messengers while the servers still exist. m_servers is also declared before
        // them, so it would outlive them on destruction too.
        m_peer.reset();
        m_user.reset();
    }

    void removal_data()
    {
        QTest::addColumn<QString>("how");
        // When true, a second message refers to the same attachment, which turns the expectations
        // for the record and its files around.
        QTest::addColumn<bool>("forwardedCopy");
        QTest::newRow("removed for everyone") << QStringLiteral("remove") << false;
        QTest::newRow("chat cleared for everyone") << QStringLiteral("clear") << false;
        QTest::newRow("chat deleted for everyone") << QStringLiteral("delete") << false;
        QTest::newRow("removed, a forwarded copy stays") << QStringLiteral("remove") << true;
    }

    // Sends a picture, waits until the user has loaded it, plants a preview and decoys, lets the
    // peer remove the message, and then checks what is gone and what stayed.
    void removal()
    {
        QFETCH(QString, how);
        QFETCH(bool, forwardedCopy);
        const qint64 sentId = sendPicture();
        QVERIFY(sentId != 0);
        QSharedPointer<Proto::Message> received;
        QSharedPointer<Proto::Attachment> attachment;
        // Both pointers are loaded afresh on each poll and captured by reference, so after the
        // wait they hold the message and the loaded attachment.
        const bool loaded = QTest::qWaitFor(
            [&] {
                received = receivedMessage(sentId);
                attachment = received ? attachmentOf(received->attachmentId()) : nullptr;
                return attachment && attachment->loadingState() == kFileLoaded;
            },
            kRemovalTimeoutMs);
        QVERIFY2(loaded, "the picture did not arrive");
        const QString account = m_user->messenger()->account()->path(QString());
        const QString encrypted = attachment->encryptedPath();
        const QString internal = attachment->internalFileName();
        // These checks give the later ones their meaning: a file that never existed would also
        // count as removed. An empty internal name would make the cache path below point at the
        // whole files folder.
        QVERIFY(QFile::exists(encrypted));
        QVERIFY(QFileInfo(encrypted).absoluteFilePath().startsWith(account + QLatin1Char('/')));
        QVERIFY(!internal.isEmpty());

        // The attachment's own preview cache, and decoys: another attachment's cache and a
        // download whose names begin alike, and the same names outside the account folder.
        const QString cache = account + QStringLiteral("/files/") + internal;
        const QString outside = QFileInfo(account).absolutePath() + QStringLiteral("/outside");
        QVERIFY(writeTestFile(cache + QStringLiteral("/preview-96")));
        // With an internal name "abc", the first two are files/abc-other/preview and abc.other,
        // which a removal by name prefix would take. The last two repeat the exact names in a
        // sibling of the account folder.
        const QStringList decoys {
            account + QStringLiteral("/files/") + internal + QStringLiteral("-other/preview"),
            account + QLatin1Char('/') + internal + QStringLiteral(".other"),
            outside + QLatin1Char('/') + internal,
            outside + QStringLiteral("/files/") + internal + QStringLiteral("/preview-96"),
        };
        for (const QString &decoy : decoys)
            QVERIFY(writeTestFile(decoy));
        qint64 copyId = 0;
        // The copy has to exist before the peer removes the original, otherwise nothing would hold
        // the attachment when the removal arrives.
        if (forwardedCopy)
            copyId = forwardToPeer(received);

        vorlane::MessageManager *peerMessages = m_peer->messenger()->messages();
        // "remove" names the message by the peer's local id. "clear" and "delete" share one call,
        // and only the last argument tells them apart.
        if (how == u"remove")
            peerMessages->removeMessages({QString::number(sentId)}, true);
        else
            peerMessages->clearChat(m_user->pkHash(), QString(), true, how == u"delete");
        // The file checks follow without another wait, so the files must already be gone once the
        // message row is.
        QVERIFY2(QTest::qWaitFor([&] { return !receivedMessage(sentId); }, kRemovalTimeoutMs),
                 "the peer's removal did not arrive");

        for (const QString &decoy : decoys)
            QVERIFY2(QFile::exists(decoy), qPrintable(decoy));
        // The sender's source picture must survive as well, and the following data rows send it
        // again.
        QVERIFY(QFile::exists(m_picture));
        if (forwardedCopy) {
            QVERIFY(userDb()->messages()->loadById(copyId));
            QVERIFY(attachmentOf(attachment->attachmentId()));
            QVERIFY(QFile::exists(encrypted));
            QVERIFY(QFile::exists(cache + QStringLiteral("/preview-96")));
            return;
        }
        QVERIFY(!attachmentOf(attachment->attachmentId()));
        QVERIFY(!QFile::exists(encrypted));
        // The whole cache folder has to go, including the preview planted above, not just the
        // files the messenger wrote itself.
        QVERIFY(!QFileInfo::exists(cache));
    }

private:
    DatabaseManager *userDb() const { return m_user->messenger()->db(); }

    // Returns the message's local id on the peer's side. The user's side knows the same number as
    // the remote id.
    qint64 sendPicture()
    {
        auto peer = QSharedPointer<vorlane::Peer>::create(
            vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_user->pkHash()});
        return qint64(m_peer->messenger()->messages()->sendFileMessage(m_picture, peer, QString()));
    }

    // The user's copy of the peer's message with local id sentId (its remote id there).
    QSharedPointer<Proto::Message> receivedMessage(qint64 sentId) const
    {
        const auto rows = userDb()->messages()->load(
            ConditionUtil::make(QStringLiteral("remoteMessageId"), sentId, ConditionUtil::Equal));
        // Rows that are not incoming are skipped, so an outgoing message of the user with the same
        // remote id is not mistaken for the peer's.
        for (const auto &row : rows)
            if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
                if (message->incoming())
                    return message;
        return nullptr;
    }

    // An id of 0 means there is no attachment and is answered without asking the database.
    QSharedPointer<Proto::Attachment> attachmentOf(qint64 id) const
    {
        return id == 0 ? nullptr
                       : QProtobufPersistObject::cast<Proto::Attachment>(
                           userDb()->attachments()->loadById(id));
    }

    // The user forwards the message back to the peer; the copy shares the attachment.
    qint64 forwardToPeer(const QSharedPointer<Proto::Message> &message)
    {
        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setForwardMessageObjects({QProtobufPersistObject::create(*message)});
        data.setContent(content);
        data.setReceivers({vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_peer->pkHash()}});
        m_user->messenger()->messages()->sendMessage(&data);
        // The received original has the same attachment id and is found too, so the first row that
        // is not incoming is taken as the copy. Nothing waits here, so sendMessage() must have
        // stored the copy by the time it returns. 0 means no copy was found.
        const auto copies = userDb()->wmessages()->load(ConditionUtil::make(
            QStringLiteral("attachmentId"), message->attachmentId(), ConditionUtil::Equal));
        for (const auto &row : copies)
            if (const auto copy = QProtobufPersistObject::cast<Proto::Message>(row))
                if (!copy->incoming())
                    return copy->messageId();
        return 0;
    }

    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_peer;
    std::unique_ptr<MessengerFixture> m_user;
    // Holds the source picture outside both account folders and is deleted together with the test
    // object.
    QTemporaryDir m_files;
    QString m_picture;
};

VORLANE_TEST_MAIN(PeerRemovalFilesTest)
#include "PeerRemovalFilesTest.moc"
