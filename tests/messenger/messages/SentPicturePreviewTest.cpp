// A picture sent from the composer as the sender's own conversation shows it, in a real messenger
// without a server: the message list announces the new rows only once the sending transaction
// is committed, and the "preview" provider, which reads through a connection of its own, gives
// the stored preview when asked at that announcement. Asked inside the open transaction, it
// could not.
#include "attachments/PreviewImageProvider.h"
#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "messenger/messages/AttachmentPreview.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Peer.h"
#include "models/MessageListModel.h"
#include "support/TestMain.h"
#include "support/TestMessenger.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using vorlane::PeerData;

namespace {

// The bubble's frame of a landscape picture.
constexpr QSize kFrame(120, 90);

// A row of the list as it was announced.
struct Announced
{
    QString messageType;
    QString attachmentId;
    bool sendReturned = false;
    // The provider's answer at the announcement, for a picture row.
    QImage preview;
};

} // namespace

class SentPicturePreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_messenger->isReady(&error), qPrintable(error));
        QVERIFY(m_files.isValid());
        m_picture = m_files.filePath(u"sent.png"_s);
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(m_picture));
    }

    void init()
    {
        m_model = std::make_unique<MessageListModel>();
        m_model->setEnvironment(m_messenger->messenger());
        m_model->setPeer(&m_peer);
        m_model->setPersistor(m_messenger->messenger()->db()->messages());
        m_announced.clear();
        m_sendReturned = false;
        connect(m_model.get(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    for (int row = first; row <= last; ++row)
                        m_announced.append(announced(row));
                });
    }

    void cleanup() { m_model.reset(); }

    // The messenger, and the jobs its sends left on the shared pool (the picture's encryption,
    // which logs), end while the test still runs: a pool thread that logs as the test framework
    // stops logging can write to its closed output.
    void cleanupTestCase()
    {
        m_messenger.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    // The composer's own transaction: the picture's row comes after its commit, and its preview
    // is there for the provider then.
    void previewAtAnnouncement()
    {
        const int rows = m_model->rowCount();
        const quint64 messageId = send();
        m_sendReturned = true;
        QTRY_COMPARE(m_announced.size(), 1);
        QCOMPARE(m_model->rowCount(), rows + 1);
        const Announced picture = m_announced.first();
        QCOMPARE(picture.messageType, u"image"_s);
        QVERIFY(picture.sendReturned);
        // The picture's message id is its attachment id + 1.
        QCOMPARE(picture.attachmentId, QString::number(messageId - 1));
        QCOMPARE(picture.preview.size(), kFrame);
    }

    // A send that joins a transaction already open, with the event loop turning inside it:
    // nothing is announced and the provider sees no record until the commit.
    void nothingBeforeCommit()
    {
        DatabaseManager *db = m_messenger->messenger()->db();
        const int rows = m_model->rowCount();
        const auto transaction = db->beginWritableTransaction();
        QVERIFY(transaction);
        const quint64 messageId = send();
        QCoreApplication::processEvents();
        QVERIFY(m_announced.isEmpty());
        QCOMPARE(m_model->rowCount(), rows);
        const QString attachmentId = QString::number(messageId - 1);
        PreviewImageProvider provider(db->databasePath());
        QVERIFY(provider.requestImage(attachmentId, nullptr, kFrame).isNull());

        m_sendReturned = true;
        db->endWritableTransaction(transaction, true);
        QTRY_COMPARE(m_announced.size(), 1);
        const Announced picture = m_announced.first();
        QVERIFY(picture.sendReturned);
        QCOMPARE(picture.attachmentId, attachmentId);
        QCOMPARE(picture.preview.size(), kFrame);
    }

private:
    // The picture's message id: the only row the send stores.
    quint64 send()
    {
        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setAttachments({vorlane::AttachmentPreview(m_picture)});
        data.setContent(content);
        data.setReceivers({m_peer.peerData()});
        const QList<quint64> ids = m_messenger->messenger()->messages()->sendMessage(&data);
        return ids.size() == 1 ? ids.first() : 0;
    }

    Announced announced(int row) const
    {
        const QModelIndex index = m_model->index(row, 0);
        Announced seen;
        seen.messageType = index.data(MessageListModel::MessageTypeRole).toString();
        seen.sendReturned = m_sendReturned;
        if (seen.messageType == "image"_L1) {
            seen.attachmentId = index.data(MessageListModel::AttachmentIdRole).toString();
            PreviewImageProvider provider(m_messenger->messenger()->db()->databasePath());
            seen.preview = provider.requestImage(seen.attachmentId, nullptr, kFrame);
        }
        return seen;
    }

    std::optional<TestMessenger> m_messenger {std::in_place};
    QTemporaryDir m_files;
    QString m_picture;
    vorlane::Peer m_peer {
        PeerData {PeerData::PeerTypeUser,
                  QString::fromLatin1(QByteArray(32, '\x2a')
                                          .toBase64(QByteArray::Base64UrlEncoding
                                                    | QByteArray::OmitTrailingEquals))}};
    std::unique_ptr<MessageListModel> m_model;
    QList<Announced> m_announced;
    bool m_sendReturned = false;
};

VORLANE_GUI_TEST_MAIN(SentPicturePreviewTest)
#include "SentPicturePreviewTest.moc"
