/*
 * Checks how a stored message is turned into the values that the list models show, and which role
 * names and numbers those models publish. One sample message feeds the value checks:
 * MessageFields::value is asked either for a field directly or for a role looked up in a search
 * model's role table. The role name checks build empty models, since roleNames() needs no rows.
 * Names and numbers are pinned because views bind to the names while code passes the numbers.
 */
#include "models/MessageFields.h"
#include "models/GlobalMessageSearchListModel.h"
#include "models/MediaMessageListModel.h"
#include "models/MessageListModel.h"
#include "models/MessageSearchListModel.h"
#include "models/MessageSearchRoles.h"

#include "support/TestMain.h"

#include "proto/message.qpb.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <memory>

using MessageFields::Field;

namespace {

// Nearly every property gets a value of its own, so reading the wrong one shows up as a mismatch;
// the message id and the attachment id differ just in the last digit. Only the direction varies by
// argument, as it decides which side is the peer.
Proto::Message sample(bool incoming)
{
    Proto::Message message;
    message.setMessageId(1797461299818);
    message.setRemoteMessageId(1797461299001);
    message.setReplyMessageId(1797461200000);
    message.setSenderPkHash(QStringLiteral("sender="));
    message.setReceiverPkHash(QStringLiteral("receiver="));
    message.setGroupUuid(QStringLiteral("{group}"));
    message.setTime(86400000);
    message.setEditTime(-1);
    message.setStatus(QStringLiteral("delivered"));
    message.setText(QStringLiteral("hello"));
    message.setIncoming(incoming);
    message.setMessageType(QStringLiteral("image"));
    message.setAttachmentId(1797461299819);
    message.setAttachmentFileName(QStringLiteral("a.png"));
    message.setExpiration(-1);
    message.setSystemType(7);
    message.setForwardMessageId(11);
    message.setForwardOriginalMessageId(12);
    message.setForwardFingerprint(QStringLiteral("fingerprint="));
    message.setForwardOriginalFingerprint(QStringLiteral("original="));
    message.setForwardOriginalChatUuid(QStringLiteral("{chat}"));
    return message;
}

} // namespace

// Pairs each check with a _data slot; the QFETCH types must match the column types declared there.
class MessageFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<qint64>("expiration");
        QTest::addColumn<qint64>("editTime");
        QTest::addColumn<QVariant>("expected");
        // The defaults describe an incoming message that does not expire and was not edited, so a
        // row names only what it changes. The field is stored as an int to match its column and is
        // cast back in values().
        const auto row = [](const char *tag, Field field, const QVariant &expected,
                            bool incoming = true, qint64 expiration = -1, qint64 editTime = -1) {
            QTest::newRow(tag) << int(field) << incoming << expiration << editTime << expected;
        };
        // 86400000 ms is 24 * 60 * 60 * 1000, exactly one day after the epoch: 2 January 1970,
        // 00:00 UTC. The same number serves as message time and as expiration.
        const QDateTime day = QDateTime::fromMSecsSinceEpoch(86400000, Qt::UTC);
        row("ids as decimal text", MessageFields::Id, QStringLiteral("1797461299818"));
        row("remote id", MessageFields::RemoteId, QStringLiteral("1797461299001"));
        row("reply id", MessageFields::ReplyId, QStringLiteral("1797461200000"));
        row("attachment id", MessageFields::AttachmentId, QStringLiteral("1797461299819"));
        row("forward id", MessageFields::ForwardId, QStringLiteral("11"));
        row("forward original id", MessageFields::ForwardOriginalId, QStringLiteral("12"));
        row("time in UTC", MessageFields::Time, day);
        // An expiration of -1 must give an invalid QDateTime, not an empty QVariant: the type
        // check in values() still expects a date-time.
        row("never expires", MessageFields::Expiration, QDateTime());
        row("expires", MessageFields::Expiration, day, true, 86400000);
        row("not edited", MessageFields::Edited, false);
        // The edit time is reduced to a flag: -1 gives false, and 5 gives true.
        row("edited", MessageFields::Edited, true, true, -1, 5);
        row("peer of an incoming message", MessageFields::PeerPkHash, QStringLiteral("sender="));
        // The peer is the other party, so it follows the direction: the sender for an incoming
        // message, the receiver for an outgoing one.
        row("peer of an outgoing message", MessageFields::PeerPkHash, QStringLiteral("receiver="),
            false);
        row("status", MessageFields::Status, QStringLiteral("delivered"));
        row("attachment name", MessageFields::AttachmentName, QStringLiteral("a.png"));
        row("system type", MessageFields::SystemType, 7);
        row("forward chat", MessageFields::ForwardOriginalChatUuid, QStringLiteral("{chat}"));
    }

    void values()
    {
        QFETCH(int, field);
        QFETCH(bool, incoming);
        QFETCH(qint64, expiration);
        QFETCH(qint64, editTime);
        QFETCH(QVariant, expected);
        Proto::Message message = sample(incoming);
        // These replace the sample's own -1 values, so the row decides both.
        message.setExpiration(expiration);
        message.setEditTime(editTime);
        const QVariant value = MessageFields::value(message, Field(field));
        // The type is compared first because QVariant equality converts between number types: an
        // int 7 equals a 64-bit 7, and the value check alone would let a changed type through.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }

    // Each model names exactly these roles.
    void modelsNameTheirRoles_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("names");
        // The names are split at single spaces and adjacent literals are joined without one, so
        // each piece but the last has to end in a space; otherwise two names would merge.
        QTest::newRow("chat") << "chat"
                              << QByteArray("messageId remoteMessageId replyMessageId senderPkHash "
                                            "receiverPkHash groupUuid time edited status text "
                                            "incoming messageType attachmentId showAvatar "
                                            "expiration systemType dateSection forwardMessageId "
                                            "forwardOriginalMessageId forwardMessageFingerprint "
                                            "forwardMessageOriginalFingerprint "
                                            "forwardMessageOriginalChatUuid messageDate");
        QTest::newRow("media") << "media"
                               << QByteArray("messageId remoteMessageId replyMessageId "
                                             "senderPkHash receiverPkHash groupUuid time incoming "
                                             "messageType attachmentId");
        QTest::newRow("search") << "search"
                                << QByteArray("messageId text time attachmentId attachmentName "
                                              "senderPkHash incoming");
        QTest::newRow("global search")
            << "global"
            << QByteArray("messageId text time attachmentId attachmentName contactPkHash "
                          "senderPkHash receiverPkHash forwardFingerprint "
                          "forwardOriginalFingerprint groupUuid incoming messageType "
                          "messageStatus");
    }

    void modelsNameTheirRoles()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, names);
        std::unique_ptr<QAbstractItemModel> instance;
        if (model == QLatin1String("chat"))
            instance = std::make_unique<MessageListModel>();
        else if (model == QLatin1String("media"))
            instance = std::make_unique<MediaMessageListModel>();
        else if (model == QLatin1String("search"))
            instance = std::make_unique<MessageSearchListModel>();
        else
            instance = std::make_unique<GlobalMessageSearchListModel>();
        // roleNames() returns a hash with no fixed order, so both lists are sorted before
        // comparing. Comparing full lists catches a missing, an extra and a doubled name alike.
        QByteArrayList have = instance->roleNames().values();
        QByteArrayList expected = names.split(' ');
        std::sort(have.begin(), have.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(have, expected);
    }

    // The two searches share one table of names and fields and keep their own role values: a
    // role shows the same field in both, under the value each search always gave it.
    void searchRoles_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("role");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("expected");
        const QDateTime day = QDateTime::fromMSecsSinceEpoch(86400000, Qt::UTC);
        // The offset counts from Qt::UserRole, which is 256, so offset 6 is role 262. The model is
        // part of the row tag because both searches use names such as "text".
        const auto row
            = [](const char *model, int offset, const char *name, const QVariant &expected) {
                  QTest::addRow("%s %s", model, name)
                      << QString::fromLatin1(model) << int(Qt::UserRole) + offset
                      << QByteArray(name) << expected;
              };
        // The first five roles carry the same numbers in both searches; from offset 6 on they
        // part. Role 262 is senderPkHash in the chat search but contactPkHash in the global one,
        // so a role number is meaningful only together with its model.
        for (const char *model : {"search", "global"}) {
            row(model, 1, "messageId", QStringLiteral("1797461299818"));
            row(model, 2, "text", QStringLiteral("hello"));
            row(model, 3, "time", day);
            row(model, 4, "attachmentId", QStringLiteral("1797461299819"));
            row(model, 5, "attachmentName", QStringLiteral("a.png"));
        }
        row("search", 6, "senderPkHash", QStringLiteral("sender="));
        row("search", 7, "incoming", false);
        // The sample is outgoing here, so the contact is the receiver and equals receiverPkHash
        // below, while senderPkHash stays different.
        row("global", 6, "contactPkHash", QStringLiteral("receiver="));
        row("global", 7, "senderPkHash", QStringLiteral("sender="));
        row("global", 8, "receiverPkHash", QStringLiteral("receiver="));
        row("global", 9, "forwardFingerprint", QStringLiteral("fingerprint="));
        row("global", 10, "forwardOriginalFingerprint", QStringLiteral("original="));
        row("global", 11, "groupUuid", QStringLiteral("{group}"));
        row("global", 12, "incoming", false);
        row("global", 13, "messageType", QStringLiteral("image"));
        row("global", 14, "messageStatus", QStringLiteral("delivered"));
    }

    void searchRoles()
    {
        QFETCH(QString, model);
        QFETCH(int, role);
        QFETCH(QByteArray, name);
        QFETCH(QVariant, expected);
        const bool inChat = model == QLatin1String("search");
        std::unique_ptr<QAbstractItemModel> instance;
        if (inChat)
            instance = std::make_unique<MessageSearchListModel>();
        else
            instance = std::make_unique<GlobalMessageSearchListModel>();
        // A role the model does not know yields an empty name, which fails against the expected
        // one.
        QCOMPARE(instance->roleNames().value(role), name);
        // The role table is picked by the model class's meta-object. The value is then read
        // through that table and not through the model's data(), so the instance above serves only
        // the name check.
        const QList<MessageFields::Role> roles
            = MessageSearchRoles::of(inChat ? MessageSearchListModel::staticMetaObject
                                            : GlobalMessageSearchListModel::staticMetaObject);
        // An outgoing message: its other party is the receiver, not the sender.
        const QVariant value = MessageFields::value(sample(false), roles, role);
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }
};

// Q_OBJECT is used inside a .cpp file, so the generated .moc has to be included after the class
// definition for its meta-object code to compile.
VORLANE_TEST_MAIN(MessageFieldsTest)
#include "MessageFieldsTest.moc"
