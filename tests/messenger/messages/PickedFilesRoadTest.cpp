// Picked files on their way out, in a whole messenger against the stand-in server behind nginx:
// the name the attachment goes out under has no character that steers the text's direction, and
// a preview's private copy goes once the pipeline holds its own.
#include "MessengerFixture.h"

#include "attachments/FileManager.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/PickedFileCopies.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

constexpr int kCopyTimeoutMs = 60000;

} // namespace

class PickedFilesRoadTest : public MessengerRoadTest
{
    Q_OBJECT

public:
    PickedFilesRoadTest() : MessengerRoadTest(true) { }

private slots:
    void init() { QVERIFY(m_picked.isValid()); }

    void sentNameLosesDirectionControls()
    {
        // With U+202E it would show as "codexe.pdf" on the other side.
        const QString path = m_picked.filePath(u"cod"_s + QChar(0x202e) + u"fdp.exe"_s);
        QVERIFY(writeFile(path, "not a pdf"));
        const Proto::Attachment record = send(path);
        QCOMPARE(record.fileName(), u"codfdp.exe"_s);
    }

    void previewCopyGoesOnceCopied()
    {
        vorlane::Messenger *messenger = m_fixture->messenger();
        vorlane::PickedFileCopies *copies = messenger->pickedFileCopies();
        QVERIFY(copies);
        const QString picked = m_picked.filePath(u"notes.txt"_s);
        QVERIFY(writeFile(picked, "notes"));
        const QString copy = copies->copy(picked);
        QVERIFY(!copy.isEmpty());
        QSignalSpy copied(messenger->files(), &vorlane::FileManager::pickedFileCopied);
        send(copy);
        // The copy of the file sent before may be reported first.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::any_of(copied.cbegin(), copied.cend(), [&](const QVariantList &args) {
                    return args.value(0).toString() == copy;
                });
            },
            kCopyTimeoutMs));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!copies->holds(copy));
        QVERIFY(QFileInfo::exists(picked));
    }

private:
    Proto::Attachment send(const QString &path)
    {
        vorlane::Messenger *messenger = m_fixture->messenger();
        auto peer = QSharedPointer<vorlane::Peer>::create(
            vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_peer});
        const qint64 id = qint64(messenger->messages()->sendFileMessage(path, peer, QString()));
        const auto message = QProtobufPersistObject::cast<Proto::Message>(
            messenger->db()->wmessages()->loadById(id));
        if (!message)
            return {};
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            messenger->db()->wattachments()->loadById(message->attachmentId()));
        return attachment ? *attachment : Proto::Attachment();
    }

    QTemporaryDir m_picked;
};

VORLANE_TEST_MAIN(PickedFilesRoadTest)
#include "PickedFilesRoadTest.moc"
