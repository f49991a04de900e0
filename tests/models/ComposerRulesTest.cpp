// The composer's and the send's decisions: when a send is allowed, what each key does in the
// field, the double-space window, the quote bar's mode, the reply id and whether a pending
// forward belongs to a conversation.
#include "models/ComposerRules.h"
#include "format/Format.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A key hash in both Base64 alphabets (32 bytes with "+", "/" and "_", "-").
const QString kStandardHash = QStringLiteral("+/+/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
const QString kUrlSafeHash = QStringLiteral("-_-_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
// It has no character that the two alphabets spell differently, so it can be unequal to the others
// only through its bytes.
const QString kOtherHash = QStringLiteral("BBBBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");

} // namespace

class ComposerRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix an order of decisions: without permission nothing is sent, an edit needs text,
    // and otherwise blank text passes only with a pending forward or where text is not required,
    // as for a caption.
    void canSend_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("textRequired");
        QTest::addColumn<bool>("permission");
        QTest::addColumn<bool>("hasEdit");
        QTest::addColumn<bool>("hasForward");
        QTest::addColumn<bool>("expected");
        QTest::newRow("text") << u"hi"_s << true << true << false << false << true;
        QTest::newRow("blank") << u""_s << true << true << false << false << false;
        QTest::newRow("spaces and line breaks")
            << u" \n\t \n"_s << true << true << false << false << false;
        QTest::newRow("blank with a forward") << u"  "_s << true << true << false << true << true;
        QTest::newRow("blank caption") << u""_s << false << true << false << false << true;
        // Text and a forward are both present here, so the missing permission alone has to refuse
        // the send.
        QTest::newRow("no permission") << u"hi"_s << true << false << false << true << false;
        QTest::newRow("no permission, caption")
            << u""_s << false << false << false << false << false;
        QTest::newRow("edit with text") << u"new"_s << true << true << true << false << true;
        QTest::newRow("blank edit") << u" "_s << true << true << true << false << false;
        // Compare "blank with a forward", which may be sent. The edit takes precedence, so a
        // pending forward does not make up for its missing text.
        QTest::newRow("blank edit with a forward")
            << u""_s << true << true << true << true << false;
    }
    void canSend()
    {
        QFETCH(QString, text);
        QFETCH(bool, textRequired);
        QFETCH(bool, permission);
        QFETCH(bool, hasEdit);
        QFETCH(bool, hasForward);
        QFETCH(bool, expected);
        // Four bool arguments follow each other, so swapping two of them would still compile; only
        // the rows would show it.
        QCOMPARE(ComposerRules::canSend(text, textRequired, permission, hasEdit, hasForward),
                 expected);
    }

    void outgoingTextKeepsTheInside()
    {
        // Only the ends are trimmed. The double space, the empty line and the space before c must
        // survive, whereas QString::simplified would reduce the text to "a b c".
        QCOMPARE(ComposerRules::outgoingText(QStringLiteral(" \n a  b\n\n c \t\n")),
                 QStringLiteral("a  b\n\n c"));
    }

    // "files" tells whether there are files to paste, "text" is what the field holds. Keys,
    // modifiers and actions travel as int, and keyActions casts the result to int to compare.
    void keyActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("files");
        QTest::addColumn<int>("action");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << false << u"x"_s << false
                                << int(ComposerRules::Send);
        QTest::newRow("Return with Alt") << int(Qt::Key_Return) << int(Qt::AltModifier) << false
                                         << u"x"_s << false << int(ComposerRules::Send);
        QTest::newRow("Return with Meta") << int(Qt::Key_Return) << int(Qt::MetaModifier) << false
                                          << u"x"_s << false << int(ComposerRules::Send);
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << false << u"x"_s << false
                                      << int(ComposerRules::PassOn);
        QTest::newRow("Control+Return") << int(Qt::Key_Return) << ctrl << false << u"x"_s << false
                                        << int(ComposerRules::InsertNewline);
        // Control wins over Shift: Shift alone passes the key on, but with both held the result is
        // the same newline as for Control alone.
        QTest::newRow("Control+Shift+Return")
            << int(Qt::Key_Return) << (ctrl | shift) << false << u"x"_s << false
            << int(ComposerRules::InsertNewline);
        // The keypad key has its own code, Key_Enter, and is passed on, so it does not send as
        // Key_Return does.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false
                                      << u"x"_s << false << int(ComposerRules::PassOn);
        // Pasting files takes the V key, Control and files together. The two rows that follow each
        // take away one of these and expect the key to be passed on.
        QTest::newRow("Control+V with files")
            << int(Qt::Key_V) << ctrl << false << u""_s << true << int(ComposerRules::PasteFiles);
        QTest::newRow("Control+V with text")
            << int(Qt::Key_V) << ctrl << false << u""_s << false << int(ComposerRules::PassOn);
        QTest::newRow("V with files")
            << int(Qt::Key_V) << 0 << false << u""_s << true << int(ComposerRules::PassOn);
        QTest::newRow("space after text") << int(Qt::Key_Space) << 0 << false << u"word"_s << false
                                          << int(ComposerRules::CountSpace);
        // Holding the key down produces repeats without a new press. Counting them would let one
        // long press pass for a double space.
        QTest::newRow("space, auto-repeat")
            << int(Qt::Key_Space) << 0 << true << u"word"_s << false << int(ComposerRules::PassOn);
        // A field holding only spaces and line breaks counts as blank, so a space typed there does
        // not start a pair.
        QTest::newRow("space in a blank field")
            << int(Qt::Key_Space) << 0 << false << u"  \n"_s << false << int(ComposerRules::PassOn);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << false << u"x"_s << false
                                   << int(ComposerRules::PassOn);
    }
    void keyActions()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, text);
        QFETCH(bool, files);
        QFETCH(int, action);
        QCOMPARE(int(ComposerRules::keyAction(key, modifiers, autoRepeat, text, files)), action);
    }

    // Times are in milliseconds and the window passed below is 200, its edge included: 1200 - 1000
    // = 200 is still a pair, 201 is not.
    void doubleSpaceWindow_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("now");
        QTest::addColumn<bool>("pair");
        QTest::newRow("150 ms") << 1000.0 << 1150.0 << true;
        QTest::newRow("200 ms, the edge") << 1000.0 << 1200.0 << true;
        QTest::newRow("201 ms") << 1000.0 << 1201.0 << false;
        QTest::newRow("250 ms") << 1000.0 << 1250.0 << false;
        // A last time of 0 means that no space was counted yet. The difference of 100 lies within
        // the window, so the 0 needs its own check.
        QTest::newRow("no earlier press") << 0.0 << 100.0 << false;
        // The difference is 900 - 1000 = -100, which a bare "at most 200" test would accept. A
        // negative difference must not make a pair.
        QTest::newRow("clock turned back") << 1000.0 << 900.0 << false;
    }
    void doubleSpaceWindow()
    {
        QFETCH(double, last);
        QFETCH(double, now);
        QFETCH(bool, pair);
        QCOMPARE(ComposerRules::completesDoubleSpace(last, now, 200), pair);
    }

    // Only a space typed right after a counted one completes a pair: a letter, a digit or a
    // character an input method sends between them starts over; a modifier types nothing.
    void breaksSpacePair_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("a letter") << int(Qt::Key_M) << int(ComposerRules::PassOn) << true;
        QTest::newRow("a digit") << int(Qt::Key_5) << int(ComposerRules::PassOn) << true;
        QTest::newRow("an input method's character")
            << int(Qt::Key_unknown) << int(ComposerRules::PassOn) << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(ComposerRules::PassOn) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(ComposerRules::Send) << true;
        // The key alone does not decide: a space that keyAction passed on, being a repeat or typed
        // in a blank field, breaks the pair, while a counted one does not.
        QTest::newRow("a space not counted")
            << int(Qt::Key_Space) << int(ComposerRules::PassOn) << true;
        QTest::newRow("a counted space")
            << int(Qt::Key_Space) << int(ComposerRules::CountSpace) << false;
        // Pressing or releasing a modifier between two spaces must leave the pair intact, although
        // its action is PassOn as for a letter.
        QTest::newRow("Shift") << int(Qt::Key_Shift) << int(ComposerRules::PassOn) << false;
        QTest::newRow("Control") << int(Qt::Key_Control) << int(ComposerRules::PassOn) << false;
        QTest::newRow("AltGr") << int(Qt::Key_AltGr) << int(ComposerRules::PassOn) << false;
    }
    void breaksSpacePair()
    {
        QFETCH(int, key);
        QFETCH(int, action);
        QFETCH(bool, breaks);
        QCOMPARE(ComposerRules::breaksSpacePair(key, ComposerRules::KeyAction(action)), breaks);
    }

    void nowFollowsTheInterfaceClock()
    {
        // The value lies far below 2^53, so the double that nowMs returns holds it exactly, down
        // to the last 123 milliseconds.
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        // The lambda captures moment by value, so the clock does not depend on this function's
        // local.
        Format::setClock([moment] { return moment; });
        QCOMPARE(ComposerRules::nowMs(), 1700000000123.0);
        // The clock is shared through Format, so the fixed one is taken off again; otherwise code
        // running later in this process would keep seeing that moment.
        Format::setClock({});
    }

    // Edit comes before reply, and ForwardMode is what remains when neither is set. quoteMode is
    // not told whether a forward exists, so the caller has to know that.
    void quoteModePrecedence_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<int>("mode");
        QTest::newRow("edit and reply") << true << true << int(ComposerRules::EditMode);
        QTest::newRow("edit") << true << false << int(ComposerRules::EditMode);
        QTest::newRow("reply") << false << true << int(ComposerRules::ReplyMode);
        QTest::newRow("neither") << false << false << int(ComposerRules::ForwardMode);
    }
    void quoteModePrecedence()
    {
        QFETCH(bool, edit);
        QFETCH(bool, reply);
        QFETCH(int, mode);
        QCOMPARE(int(ComposerRules::quoteMode(edit, reply)), mode);
    }

    void replyAndEdit()
    {
        // With the flag set and the second argument filled, the third argument is the result, even
        // when it is empty. If the flag is off or the second argument is empty, the result is "0".
        QCOMPARE(ComposerRules::replyId(true, u"17"_s, u"900"_s), QStringLiteral("900"));
        // An empty result is distinct from "0", so callers must not treat the two as the same.
        // QCOMPARE does not distinguish a null QString from an empty one.
        QCOMPARE(ComposerRules::replyId(true, u"17"_s, u""_s), QString());
        QCOMPARE(ComposerRules::replyId(false, u"17"_s, u"900"_s), QStringLiteral("0"));
        QCOMPARE(ComposerRules::replyId(true, u""_s, u"900"_s), QStringLiteral("0"));
        // An edit needs both the flag and an id; the next two lines each take away one of them.
        QVERIFY(ComposerRules::isEdit(true, u"17"_s));
        QVERIFY(!ComposerRules::isEdit(false, u"17"_s));
        QVERIFY(!ComposerRules::isEdit(true, u""_s));
    }

    // A forward belongs to a conversation when it has at least one message, names a chat, and that
    // chat is the peer. The rows break these conditions one at a time.
    void forwardBelongsToItsChat_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("chatHash");
        QTest::addColumn<QString>("peerId");
        QTest::addColumn<bool>("belongs");
        QTest::newRow("this chat") << 2 << kStandardHash << kStandardHash << true;
        // The two hashes differ as strings but encode the same bytes, so a plain string comparison
        // would lose the forward here.
        QTest::newRow("this chat, other alphabet") << 1 << kStandardHash << kUrlSafeHash << true;
        QTest::newRow("another chat") << 1 << kStandardHash << kOtherHash << false;
        QTest::newRow("no messages") << 0 << kStandardHash << kStandardHash << false;
        QTest::newRow("several receivers, no chat") << 2 << u""_s << kStandardHash << false;
        QTest::newRow("no peer") << 1 << kStandardHash << u""_s << false;
        // Group ids are UUIDs and not Base64 hashes, so the comparison has to accept them too
        // instead of failing to decode them.
        QTest::newRow("group") << 1 << u"3f2b7c1e-0d4a-4b8e-9a51-6c2d8e7f1a90"_s
                               << u"3f2b7c1e-0d4a-4b8e-9a51-6c2d8e7f1a90"_s << true;
        // The ids differ in the last digit, 0 against 1. The braces around the second must not
        // lead to a match.
        QTest::newRow("another group") << 1 << u"3f2b7c1e-0d4a-4b8e-9a51-6c2d8e7f1a90"_s
                                       << u"{3f2b7c1e-0d4a-4b8e-9a51-6c2d8e7f1a91}"_s << false;
    }
    void forwardBelongsToItsChat()
    {
        QFETCH(int, count);
        QFETCH(QString, chatHash);
        QFETCH(QString, peerId);
        QFETCH(bool, belongs);
        QCOMPARE(ComposerRules::forwardBelongsTo(count, chatHash, peerId), belongs);
    }
};

VORLANE_TEST_MAIN(ComposerRulesTest)
#include "ComposerRulesTest.moc"
