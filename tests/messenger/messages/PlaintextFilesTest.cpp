// The user's unencrypted copies in the account folder live only as long as the stage that
// needs them, in a whole messenger against the stand-in server behind nginx: a video sent,
// cancelled during its compression and removed leaves no plain file of it behind.
#include "MessengerFixture.h"

#include "app/account/Account.h"
#include "attachments/FileManager.h"
#include "attachments/media/MediaCompressor.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"
#include "support/MediaTools.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kPlaintextTimeoutMs = 120000;

// The files below the folder, by path, without those of the database and the logs, which
// change with every write, and the public keys the send fetches.
QSet<QString> filesBelow(const QString &folder)
{
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String(".sqlite")) && !path.contains(QLatin1String("/logs/"))
            && !path.contains(QLatin1String("/pubkeys/")))
            files.insert(path);
    }
    return files;
}

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

} // namespace

class PlaintextFilesTest : public MessengerRoadTest
{
    Q_OBJECT

public:
    PlaintextFilesTest() : MessengerRoadTest(true) { }

private slots:
    void cancelledCompressionLeavesNoPlainFile()
    {
        QString error;
        const QString video = m_picked.filePath(QStringLiteral("long.mp4"));
        QVERIFY2(MediaTools::makeVideo(video, 1280, 720, 20, {}, {}, &error), qPrintable(error));
        vorlane::Messenger *messenger = m_fixture->messenger();
        const QString account = messenger->account()->path(QString());
        // Compression of every video wider than 640 pixels: this one takes a while.
        messenger->account()->setCompressionParameters(
            QStringLiteral(R"({"video": {"isCompressionEnabled": true, "maxSide": 640}})"));
        const QSet<QString> before = filesBelow(account);

        auto peer = QSharedPointer<vorlane::Peer>::create(
            vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_peer});
        const qint64 messageId
            = qint64(messenger->messages()->sendFileMessage(video, peer, QString()));
        QVERIFY(messageId != 0);
        const auto message = QProtobufPersistObject::cast<Proto::Message>(
            messenger->db()->wmessages()->loadById(messageId));
        QVERIFY(message && message->attachmentId() != 0);
        const qint64 attachmentId = message->attachmentId();
        // Compressing: the copy and the growing compressed file are plain copies of the video.
        const bool compressing = QTest::qWaitFor(
            [&] {
                const auto record = QProtobufPersistObject::cast<Proto::Attachment>(
                    messenger->db()->wattachments()->loadById(attachmentId));
                if (!record || record->loadingState() != Proto::LoadingStateGadget::Compression)
                    return false;
                for (const QString &path : filesBelow(account))
                    if (path.endsWith(QLatin1String("_compressed.mp4")))
                        return true;
                return false;
            },
            kPlaintextTimeoutMs);
        QVERIFY2(compressing, "the compression did not start");
        QVERIFY(!(filesBelow(account) - before).isEmpty());

        // What the video bubble does on a click while compressing.
        emit messenger->files()->cancelProcessing(QString::number(attachmentId));
        messenger->messages()->removeMessages({QString::number(messageId)}, false);
        QVERIFY(QTest::qWaitFor(
            [&] { return messenger->files()->compressor()->findChildren<QThread *>().isEmpty(); },
            kPlaintextTimeoutMs));
        QCoreApplication::processEvents();

        QVERIFY(!messenger->db()->wattachments()->loadById(attachmentId));
        const QSet<QString> left = filesBelow(account) - before;
        QVERIFY2(left.isEmpty(), qPrintable(QStringList(left.values()).join(QLatin1Char('\n'))));
        const QByteArray original = digestOf(video);
        for (const QString &path : filesBelow(account))
            QVERIFY2(digestOf(path) != original, qPrintable(path));
        QVERIFY(QFileInfo::exists(video)); // the user's own file stays
    }

private:
    QTemporaryDir m_picked;
};

VORLANE_TEST_MAIN(PlaintextFilesTest)
#include "PlaintextFilesTest.moc"
