/*
 * Checks the decisions behind message actions by passing plain values to the MessageActionRules
 * functions and comparing what comes back. The table-driven checks come in pairs: a slot ending in
 * _data declares typed columns and rows, and Qt Test runs the slot of the matching name once per
 * row, where QFETCH reads the columns by name. The other slots compare fixed inputs directly. No
 * slot leaves state behind for another, so each can run alone.
 */
#include "models/MessageActionRules.h"
#include "support/TestMain.h"

#include <QGuiApplication>

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// The text defaults to an empty string because the selection checks vary the type alone; the
// joining checks pass one.
QVariantMap record(const QString &id, const QString &type, const QString &text = {})
{
    return {{u"messageId"_s, id}, {u"messageType"_s, type}, {u"text"_s, text}};
}

} // namespace

// The message actions' decisions: the edit entry, the copy of several messages, the removal for
// everybody, what a selection may do, the name links of system notices, the call result and the
// search list's rows.
class MessageActionRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Each refused row differs from an accepted one in a single column, so a failure points at one
    // rule: "incoming", for example, is "own read" with the direction flipped. Values are streamed
    // in column order, so a new column has to be filled in by every row.
    void canEdit_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("forward");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("edit");
        QTest::newRow("own sent") << u"text"_s << false << u"0"_s << u"sent"_s << false << true;
        QTest::newRow("own read") << u"text"_s << false << u"0"_s << u"read"_s << false << true;
        QTest::newRow("own not yet sent")
            << u"text"_s << false << u"0"_s << u"persisted"_s << false << false;
        QTest::newRow("incoming") << u"text"_s << true << u"0"_s << u"read"_s << false << false;
        // The forward id travels as text: "0" marks a message that is not a forward, and another
        // id such as "17" blocks editing even for an own, sent text.
        QTest::newRow("forwarded copy")
            << u"text"_s << false << u"17"_s << u"sent"_s << false << false;
        QTest::newRow("image") << u"image"_s << false << u"0"_s << u"sent"_s << false << false;
        QTest::newRow("several selected")
            << u"text"_s << false << u"0"_s << u"sent"_s << true << false;
    }

    void canEdit()
    {
        QFETCH(QString, type);
        QFETCH(bool, incoming);
        QFETCH(QString, forward);
        QFETCH(QString, status);
        QFETCH(bool, multiple);
        QFETCH(bool, edit);
        QCOMPARE(MessageActionRules::canEdit(type, incoming, forward, status, multiple), edit);
    }

    // Oldest first by value, so "9" goes before "12"; one text stays bare.
    void joinedTexts()
    {
        QCOMPARE(MessageActionRules::joinedRecordTexts(
                     {record(u"12"_s, u"text"_s, u"t12"_s), record(u"9"_s, u"text"_s, u"t9"_s)}),
                 u"t9\n\nt12"_s);
        QCOMPARE(MessageActionRules::joinedRecordTexts({record(u"5"_s, u"text"_s, u"only"_s)}),
                 u"only"_s);
        QCOMPARE(MessageActionRules::joinedRecordTexts({}), QString());
        // QVariantMap orders its keys as strings, giving 100, 20, 3, so the expected order 3, 20,
        // 100 has to come from comparing the ids as numbers. The newline that ends "b" is kept in
        // front of the two-newline separator, which puts three in a row before "c".
        const QVariantMap selected {{u"100"_s, u"c"_s}, {u"20"_s, u"b\n"_s}, {u"3"_s, u"a"_s}};
        QCOMPARE(MessageActionRules::joinedTexts(selected), u"a\n\nb\n\n\nc"_s);
    }

    // The own list has one flag per selected message. One-to-one chats pass with both permissions
    // off; in a group, each kind of message present needs its own permission, so {true, false}
    // needs self and others together.
    void canDeleteForAll_data()
    {
        QTest::addColumn<QVariantList>("own");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("self");
        QTest::addColumn<bool>("others");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<bool>("forAll");
        const QVariantList mine {true};
        const QVariantList theirs {false};
        const QVariantList mixed {true, false};
        QTest::newRow("one-to-one, own") << mine << false << false << false << false << true;
        QTest::newRow("one-to-one, theirs") << theirs << false << false << false << false << true;
        // Favourites outrank everything else: an own message outside a group is refused although
        // both permissions are on.
        QTest::newRow("favourites") << mine << false << true << true << true << false;
        QTest::newRow("group, own, allowed") << mine << true << true << false << false << true;
        // The permission that is on covers the other kind of message, so this row fails if self
        // and others get swapped.
        QTest::newRow("group, own, refused") << mine << true << false << true << false << false;
        QTest::newRow("group, theirs, allowed") << theirs << true << false << true << false << true;
        QTest::newRow("group, theirs, refused")
            << theirs << true << true << false << false << false;
        QTest::newRow("group, mixed, own only") << mixed << true << true << false << false << false;
        QTest::newRow("group, mixed, both") << mixed << true << true << true << false << true;
    }

    void canDeleteForAll()
    {
        QFETCH(QVariantList, own);
        QFETCH(bool, group);
        QFETCH(bool, self);
        QFETCH(bool, others);
        QFETCH(bool, favorites);
        QFETCH(bool, forAll);
        QCOMPARE(MessageActionRules::canDeleteForAll(own, group, self, others, favorites), forAll);
    }

    // One message can restrict the whole selection: an image stops copying but not forwarding,
    // while a call stops both, even next to a plain text.
    void selectionKinds()
    {
        const QVariantList texts {record(u"1"_s, u"text"_s), record(u"2"_s, u"text"_s)};
        const QVariantList photo {record(u"1"_s, u"text"_s), record(u"2"_s, u"image"_s)};
        const QVariantList call {record(u"1"_s, u"text"_s), record(u"2"_s, u"call"_s)};
        const QVariantList conference {record(u"2"_s, u"conference"_s)};
        QVERIFY(MessageActionRules::selectionCanCopy(texts));
        QVERIFY(MessageActionRules::selectionCanForward(texts));
        QVERIFY(!MessageActionRules::selectionCanCopy(photo));
        QVERIFY(MessageActionRules::selectionCanForward(photo));
        QVERIFY(!MessageActionRules::selectionCanCopy(call));
        QVERIFY(!MessageActionRules::selectionCanForward(call));
        QVERIFY(!MessageActionRules::selectionCanForward(conference));
        // An empty selection holds nothing that objects, so both answers are true; a caller that
        // needs at least one message has to check for that itself.
        QVERIFY(MessageActionRules::selectionCanCopy({}));
        QVERIFY(MessageActionRules::selectionCanForward({}));
    }

    // Markup-laden names and targets come back as their own text from a rich-text reader.
    void nameLink_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"actor"_s << u"Ann"_s;
        QTest::newRow("markup") << u"target"_s << u"<b>A&B</b> \"q\""_s;
        // Placeholder characters in a name must survive as text. If the name were filled in before
        // a later arg() pass, its own %1 or %2 would be replaced too.
        QTest::newRow("placeholders") << u"actor"_s << u"%@ %1 %2 $&"_s;
        // Unescaped, the quote would close the href attribute early and the target would not read
        // back whole.
        QTest::newRow("hash with quote") << u"a\"b<c>"_s << u"Bob"_s;
    }

    void nameLink()
    {
        QFETCH(QString, href);
        QFETCH(QString, name);
        const QString link = MessageActionRules::nameLink(u"#ffffff"_s, href, name);
        QTextDocument document;
        document.setHtml(link);
        QCOMPARE(document.toPlainText(), name);
        const QTextBlock block = document.firstBlock();
        QString anchor;
        // Link targets sit in the character format of a block's fragments, so these are walked one
        // by one. With no link among them anchor stays empty and the comparison below fails.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor())
                anchor = it.fragment().charFormat().anchorHref();
        }
        QCOMPARE(anchor, href);
        QVERIFY(link.contains(u"font-weight:bold"_s));
        QVERIFY(link.contains(u"text-decoration:none"_s));
    }

    void callConnected_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("connected");
        QTest::newRow("started") << u"1700000000000"_s << true;
        QTest::newRow("never") << u"0"_s << false;
        QTest::newRow("empty: not connected") << QString() << false;
    }

    void callConnected()
    {
        QFETCH(QString, start);
        QFETCH(bool, connected);
        QCOMPARE(MessageActionRules::callConnected(start), connected);
    }

    // The expected counts fit a division rounded up and capped at 7: 300 / 56 is about 5.4 and
    // gives 6, 57 spills into a second, and 1000 would need 18 but gives 7. An exact 56 adds no
    // extra one.
    void availableResultCount()
    {
        QCOMPARE(MessageActionRules::availableResultCount(300, 56), 6);
        QCOMPARE(MessageActionRules::availableResultCount(56, 56), 1);
        QCOMPARE(MessageActionRules::availableResultCount(57, 56), 2);
        QCOMPARE(MessageActionRules::availableResultCount(1000, 56), 7);
        QCOMPARE(MessageActionRules::availableResultCount(0, 56), 0);
    }
};

VORLANE_GUI_TEST_MAIN(MessageActionRulesTest)
#include "MessageActionRulesTest.moc"
