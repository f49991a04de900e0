// Which stored messages the models of one chat show: the conversation, the in-chat search and the
// chat's media. The favourites chat holds only what the user wrote to the user, from this desktop
// or the main device it is linked to and in either Base64 alphabet, never the messages to or
// from others (a contact behind a PIN among them), though the user is a party of all of them.
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "messenger/parsing/Peer.h"
#include "models/MediaMessageListModel.h"
#include "models/MessageListModel.h"
#include "models/MessageSearchListModel.h"
#include "support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace ModelRecords;
using Table = DatabaseManager::PersistorId;

// Named: the folder's tests compile together.
namespace ChatMessagesCases {

// This hash and the next both stand for the user. Message 3 goes from the first to the second,
// message 4 the other way, and both belong to the favourites.
const QString kSelfHash = ModelTestDatabase::kOwnKeyHash;
const QString kMainDeviceHash = ModelTestDatabase::kSyncKeyHash;
const QString kSomeGroup = QStringLiteral("{5c8e2a94-0000-4000-8000-0000000000aa}");

// Names other than the three compared here fall through to Q, so a misspelled name in a data row
// would quietly test Q's chat.
QString keyOfChat(const QString &name)
{
    if (name == QLatin1String("favourites"))
        return kMainDeviceHash; // the identity a linked desktop acts under
    if (name == QLatin1String("favourites by the own hash"))
        return kSelfHash;
    if (name == QLatin1String("P"))
        return keyHash(1);
    return keyHash(2); // Q, hidden behind a PIN
}

// A message without text, so the search for "apple" can find it only by its file name. For id 9
// the second argument is 1009, the attachment id 59 and the name apple-9.png.
Proto::Message pictureMessage(qint64 id, const QString &sender, const QString &receiver)
{
    Proto::Message m = message(id, 1000 + id, sender, receiver, QString());
    m.setMessageType(QStringLiteral("image"));
    m.setAttachmentId(id + 50);
    m.setAttachmentFileName(QStringLiteral("apple-%1.png").arg(id));
    return m;
}

} // namespace ChatMessagesCases

using namespace ChatMessagesCases;

class ChatMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The data rows share these messages and only
    // read them.
    void initTestCase()
    {
        QVERIFY(m_db.isOpen());
        const QString p = keyOfChat(QStringLiteral("P"));
        const QString q = keyOfChat(QStringLiteral("Q"));
        // Messages 3, 4, 5 and 9 are the user's own notes, 1, 2 and 10 belong to P, and 6, 7 and
        // 11 to Q. Message 8 went to a group and is in no expected list. Each contains "apple", so
        // in a search only the chat can separate them.
        const QList<Proto::Message> messages {
            message(1, 1001, kSelfHash, p, QStringLiteral("apple to P")),
            message(2, 1002, p, kSelfHash, QStringLiteral("apple from P")),
            message(3, 1003, kSelfHash, kMainDeviceHash, QStringLiteral("apple note from here")),
            message(4, 1004, kMainDeviceHash, kSelfHash,
                    QStringLiteral("apple note from the main device")),
            message(5, 1005, ModelTestDatabase::kOwnKeyHashStandard, kSelfHash,
                    QStringLiteral("apple note stored in the standard alphabet")),
            message(6, 1006, q, kSelfHash, QStringLiteral("apple from Q")),
            message(7, 1007, kMainDeviceHash, q, QStringLiteral("apple to Q from the main device")),
            message(8, 1008, p, QString(), QStringLiteral("apple in a group"), kSomeGroup),
            pictureMessage(9, kSelfHash, kMainDeviceHash),
            pictureMessage(10, p, kSelfHash),
            pictureMessage(11, kSelfHash, q),
        };
        QVERIFY(m_db.store(Table::PersistorMessages, records(messages)));
    }

    void shownMessages_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("chat");
        QTest::addColumn<QList<qint64>>("expected");

        const QList<qint64> notes {3, 4, 5, 9};
        // Either hash of the user must open the same favourites, so both keys get identical
        // expectations.
        for (const char *favourites : {"favourites", "favourites by the own hash"}) {
            QTest::addRow("conversation, %s", favourites) << "conversation" << favourites << notes;
            QTest::addRow("search, %s", favourites) << "search" << favourites << notes;
            QTest::addRow("media, %s", favourites) << "media" << favourites << QList<qint64> {9};
        }
        // Message 8 also has P as its sender but was written in a group, so it must stay out of
        // the conversation with P.
        QTest::newRow("conversation, P") << "conversation"
                                         << "P" << QList<qint64> {1, 2, 10};
        QTest::newRow("search, P") << "search"
                                   << "P" << QList<qint64> {1, 2, 10};
        QTest::newRow("media, P") << "media"
                                  << "P" << QList<qint64> {10};
        // Message 7 was sent by the main device's hash, not this desktop's, and still counts as
        // the user's side of the chat.
        QTest::newRow("conversation, Q") << "conversation"
                                         << "Q" << QList<qint64> {6, 7, 11};
        QTest::newRow("media, Q") << "media"
                                  << "Q" << QList<qint64> {11};
    }

    // Builds the model named in the row, gives it its database and peer, and then reads it through
    // BaseListModel, so one loop serves the three models.
    void shownMessages()
    {
        QFETCH(QString, model);
        QFETCH(QString, chat);
        QFETCH(QList<qint64>, expected);
        // The models receive the address of this local. It is declared before list and so outlives
        // the model.
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, keyOfChat(chat)});
        std::unique_ptr<BaseListModel> list;
        // Each model numbers its roles itself, so the role is remembered together with the model
        // that defines it.
        int idRole = 0;
        if (model == QLatin1String("conversation")) {
            auto messages = std::make_unique<MessageListModel>();
            messages->setEnvironment(&m_db);
            messages->setPeer(&peer);
            idRole = MessageListModel::MessageIdRole;
            list = std::move(messages);
        } else if (model == QLatin1String("search")) {
            auto search = std::make_unique<MessageSearchListModel>();
            search->setEnvironment(&m_db);
            search->setPeer(&peer);
            search->setTextFilter(QStringLiteral("apple"));
            idRole = MessageSearchListModel::MessageIdRole;
            list = std::move(search);
        } else {
            auto media = std::make_unique<MediaMessageListModel>();
            media->setEnvironment(&m_db);
            media->setPeer(&peer);
            media->setMessageTypes({QStringLiteral("image")});
            // The media model is given a message to start from. This takes the first expected id,
            // so a media row must not have an empty list.
            media->setMessageId(expected.first());
            idRole = MediaMessageListModel::MessageIdRole;
            list = std::move(media);
        }
        // Set last, after the peer and the filters, and the rows are read directly afterwards
        // without waiting.
        list->setPersistor(m_db.db()->messages());
        QList<qint64> shown;
        for (int row = 0; row < list->rowCount(); ++row)
            shown.append(list->data(list->index(row, 0), idRole).toLongLong());
        // The order of the rows is not under test. Sorting lets the expected lists be written in
        // ascending id order for each model.
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, expected);
    }

private:
    ModelTestDatabase m_db;
};

VORLANE_TEST_MAIN(ChatMessagesTest)
#include "ChatMessagesTest.moc"
