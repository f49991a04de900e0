// The objects the interface fills to send a message, and the conversation-partner types.

#include "messenger/messages/MessageContent.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using dwel::persistor::PersistableObjectPtr;
using dwel::persistor::QProtobufPersistObject;
using vorlane::PeerData;

// Fills the message objects by hand and checks their defaults, change signals and the decision
// whether a request can be sent. No database is involved and each slot builds its own objects, so
// slots share no state and can run in any order. Qt Test pairs contentToSend_data() with
// contentToSend() by name and runs the latter once per row.
class CompositionTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void contentSetters();
    void requestSetters();
    void contentToSend_data();
    void contentToSend();
    void peers();
};

void CompositionTest::defaults()
{
    const vorlane::SendMessageData request;
    QCOMPARE(request.signaling(), false);
    QCOMPARE(request.silent(), false);
    QCOMPARE(request.expirationInterval(), -1);
    QCOMPARE(request.systemType(), 0);
    QCOMPARE(request.showForwardSender(), true);
    QCOMPARE(request.compressionQuality(), 0);
    QVERIFY(!request.content());
    QVERIFY(request.receivers().isEmpty());
    const vorlane::MessageContent content;
    QVERIFY(content.text().isEmpty() && content.replyMessageId().isEmpty());
    QVERIFY(content.attachments().isEmpty() && content.forwardMessageObjects().isEmpty());
}

void CompositionTest::contentSetters()
{
    vorlane::MessageContent content;
    // The spy is attached before the first setText(), so it counts both calls: the first changes
    // the text and signals, the second brings an equal text and stays silent.
    QSignalSpy text(&content, &vorlane::MessageContent::textChanged);
    content.setText(u"hi"_s);
    content.setText(u"hi"_s);
    QCOMPARE(text.size(), 1);
    QCOMPARE(text.first().first().toString(), u"hi"_s);

    QSignalSpy attachments(&content, &vorlane::MessageContent::attachmentsChanged);
    const vorlane::AttachmentPreview preview(u"/nowhere/picked.png"_s);
    content.setAttachments({preview});
    content.setAttachments({preview});
    QCOMPARE(attachments.size(), 2); // always announced
    // value(0) yields a default-constructed entry when the list is empty, so a lost attachment
    // shows up as a failed comparison instead of an out-of-range access. The test creates no file
    // at this path, yet expects the type Image.
    QCOMPARE(content.attachments().value(0).path(), u"/nowhere/picked.png"_s);
    QCOMPARE(content.attachments().value(0).type(), vorlane::AttachmentPreview::Image);

    // Both objects wrap equal, empty messages and differ only in identity, which lets the checks
    // below tell a comparison by pointer from one by value.
    const PersistableObjectPtr a = QProtobufPersistObject::create(Proto::Message());
    const PersistableObjectPtr b = QProtobufPersistObject::create(Proto::Message());
    QSignalSpy forwards(&content, &vorlane::MessageContent::forwardMessageObjectsChanged);
    content.setForwardMessageObjects({a, b});
    content.setForwardMessageObjects({a, b});
    QCOMPARE(forwards.size(), 1);
    // The same two entries in another order count as a change, so the total goes from 1 to 2.
    content.setForwardMessageObjects({b, a});
    QCOMPARE(forwards.size(), 2);
    // Equal records in other objects are other entries.
    content.setForwardMessageObjects({QProtobufPersistObject::create(Proto::Message()), a});
    QCOMPARE(forwards.size(), 3);
}

void CompositionTest::requestSetters()
{
    vorlane::SendMessageData request;
    QSignalSpy receivers(&request, &vorlane::SendMessageData::receiversChanged);
    const QList<PeerData> one {{PeerData::PeerTypeUser, u"pk"_s}};
    request.setReceivers(one);
    request.setReceivers(one);
    QCOMPARE(receivers.size(), 1);
    // The id stays "pk" and only the type differs; a comparison by id alone would leave the count
    // at 1.
    request.setReceivers({{PeerData::PeerTypeGroup, u"pk"_s}});
    QCOMPARE(receivers.size(), 2);

    QSignalSpy silent(&request, &vorlane::SendMessageData::silentChanged);
    request.setSilent(true);
    request.setSilent(true);
    QCOMPARE(silent.size(), 1);
    QCOMPARE(silent.first().first().toBool(), true);

    vorlane::MessageContent content;
    QSignalSpy contentSpy(&request, &vorlane::SendMessageData::contentChanged);
    request.setContent(&content);
    request.setContent(&content);
    QCOMPARE(contentSpy.size(), 1);
    // A QObject parent deletes its children, and this content lives on the stack, so the request
    // may only point to it.
    QVERIFY(!content.parent()); // not owned
}

// A request is sendable with content that has a text or a file, plus a receiver. Each failing row
// takes away one of these. Values follow the order of the addColumn() calls, whose names and types
// must match the QFETCH lines in contentToSend().
void CompositionTest::contentToSend_data()
{
    QTest::addColumn<bool>("withContent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("withReceiver");
    QTest::addColumn<bool>("sendable");
    QTest::newRow("text") << true << u"hi"_s << false << true << true;
    QTest::newRow("file only") << true << QString() << true << true << true;
    QTest::newRow("no content") << false << QString() << false << true << false;
    QTest::newRow("empty content") << true << QString() << false << true << false;
    QTest::newRow("no receiver") << true << u"hi"_s << false << false << false;
}

void CompositionTest::contentToSend()
{
    QFETCH(bool, withContent);
    QFETCH(QString, text);
    QFETCH(bool, withFile);
    QFETCH(bool, withReceiver);
    QFETCH(bool, sendable);
    // Declared before the request, so it is destroyed after it and the pointer held by the request
    // stays valid.
    vorlane::MessageContent content;
    content.setText(text);
    if (withFile)
        content.setAttachments({vorlane::AttachmentPreview(u"/nowhere/picked.pdf"_s)});
    vorlane::SendMessageData request;
    if (withContent)
        request.setContent(&content);
    if (withReceiver)
        request.setReceivers({{PeerData::PeerTypeUser, u"pk"_s}});
    LogCapture log;
    QCOMPARE(request.contentToSend() != nullptr, sendable);
    // A refusal returns null and leaves exactly one warning; a sendable request leaves none.
    QCOMPARE(log.messages(QtWarningMsg, u"sendmessagedata"_s).size(), sendable ? 0 : 1);
}

void CompositionTest::peers()
{
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE((PeerData {PeerData::PeerTypeUser, u"a"_s}),
             (PeerData {PeerData::PeerTypeUser, u"a"_s}));
    QVERIFY((PeerData {PeerData::PeerTypeUser, u"a"_s})
            != (PeerData {PeerData::PeerTypeGroup, u"a"_s}));
    // Pinned to 0, the value a zero-initialised enum gets.
    QCOMPARE(int(PeerData::PeerTypeUnkown), 0);
    // QVariant compares the wrapped values through the type's own equality, so two separately
    // built peers have to match here.
    QCOMPARE(QVariant::fromValue(PeerData {PeerData::PeerTypeGroup, u"{g}"_s}),
             QVariant::fromValue(PeerData {PeerData::PeerTypeGroup, u"{g}"_s}));

    vorlane::Peer peer;
    QSignalSpy ids(&peer, &vorlane::Peer::peerIdChanged);
    QSignalSpy types(&peer, &vorlane::Peer::typeChanged);
    peer.setPeerId(u"a"_s);
    peer.setPeerId(u"a"_s); // announced every time
    peer.setType(PeerData::PeerTypeUser);
    // Unlike setText() in contentSetters(), setPeerId() signals for an equal value too, hence 2.
    QCOMPARE(ids.size(), 2);
    QCOMPARE(types.size(), 1);
    QCOMPARE(peer.peerData(), (PeerData {PeerData::PeerTypeUser, u"a"_s}));
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// and it has to come after the class.
VORLANE_TEST_MAIN(CompositionTest)
#include "CompositionTest.moc"
