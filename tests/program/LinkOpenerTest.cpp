// What a click on a message link opens: contact links stay in the program, the system's handler
// gets http and https only (captured here through QDesktopServices' URL handlers), and a short
// link's lookup keeps the opener busy and answers nothing once the opener is gone; the texts a
// parsed message shows for one link, which tell whether a click asks first.
#include "program/LinkOpener.h"
#include "contacts/LinkChecker.h"
#include "format/MarkdownParser.h"
#include "support/TestMain.h"

#include <QDesktopServices>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <utility>

namespace {

// Drives LinkOpener with a fake checker and compares what comes out of its three exits: the URL
// handlers, the contactLinkActivated signal and the busy state. initTestCase() routes every scheme
// listed here to capture(), which appends to m_opened, and init() empties that list before each
// test function and data row. The fake answers inside open() unless told to hold, so most tests
// compare straight after the call without an event loop. The last two groups need no checker: they
// call the static anchorTexts() and destination(). Schemes that must be refused are listed too, so
// one passed on by mistake is recorded and fails the comparison instead of starting a desktop
// program.
const QStringList kSchemes {QStringLiteral("http"),   QStringLiteral("https"),
                            QStringLiteral("mailto"), QStringLiteral("file"),
                            QStringLiteral("smb"),    QStringLiteral("javascript"),
                            QStringLiteral("ftp"),    QStringLiteral("tavrel")};
// An ordinary https address, so only the checker's answer makes it a contact; without a checker it
// opens like other web links.
const QString kContactLink = QStringLiteral("https://vorlane.invalid/redirect?to=x");
const QUrl kContactUrl(QStringLiteral("tavrel://importcontact?contact=e30="));

// Answers kContactLink as a contact link; with `hold` it keeps the answers for answerAll().
class FakeChecker : public QObject, public vorlane::LinkChecker
{
    Q_OBJECT
    Q_INTERFACES(vorlane::LinkChecker)

public:
    // An empty QUrl is the answer for "not a contact". Without `hold` the answer runs before this
    // returns, so the caller must already be prepared for it when it asks.
    void checkLink(const QString &link, QObject *context, Answer answer) override
    {
        ++asked;
        const QUrl url = link == kContactLink ? kContactUrl : QUrl();
        if (!hold) {
            answer(url);
            return;
        }
        // The init capture shadows the raw pointer with a QPointer, which turns null when the
        // context object is destroyed. A held answer then does nothing instead of calling into a
        // deleted object.
        pending << [context = QPointer<QObject>(context), answer, url] {
            if (context)
                answer(url);
        };
    }
    void answerAll()
    {
        // The list is emptied before the first call, so an answer that leads to a new checkLink()
        // appends to a fresh list and not to the one being iterated.
        const auto answers = std::exchange(pending, {});
        for (const auto &answer : answers)
            answer();
    }

    bool hold = false;
    int asked = 0;
    QList<std::function<void()>> pending;
};

} // namespace

class LinkOpenerTest : public QObject
{
    Q_OBJECT

public slots:
    // Called by name through the meta-object, so it has to be a slot. It is public because Qt Test
    // runs private slots as test functions.
    void capture(const QUrl &url) { m_opened << url.toString(); }

private slots:
    void initTestCase()
    {
        for (const QString &scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "capture");
    }

    void cleanupTestCase()
    {
        // The registrations are process-wide and point at this object, so they are taken back
        // before it goes away.
        for (const QString &scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void init() { m_opened.clear(); }

    void opensSafeSchemesOnly_data()
    {
        // An empty `opened` means that no handler may be called for the link.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("http") << "http://example.org/a"
                              << "http://example.org/a";
        QTest::newRow("https") << "https://example.org/a?b=c"
                               << "https://example.org/a?b=c";
        QTest::newRow("mailto") << "mailto:ann@example.org"
                                << "";
        QTest::newRow("without scheme") << "example.org/a"
                                        << "https://example.org/a";
        // A plain URL parse takes "example.org" for the scheme here, since dots are allowed in
        // one, and "8080/a" for the path. The row holds the opener to reading it as host and port.
        QTest::newRow("without scheme, with a port") << "example.org:8080/a"
                                                     << "https://example.org:8080/a";
        // QUrl lowers the scheme's case, hence the lowercase expectation.
        QTest::newRow("scheme in capitals") << "HTTPS://example.org/"
                                            << "https://example.org/";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("smb") << "smb://host/share"
                             << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("ftp") << "ftp://example.org/a"
                             << "";
        QTest::newRow("https without host") << "https:///a"
                                            << "";

        // The scheme of kContactUrl alone does not make a contact: the fake answers this link with
        // an empty URL, so neither the signal nor a handler may fire.
        QTest::newRow("bare contact scheme") << "tavrel://other?x=1"
                                             << "";
    }

    void opensSafeSchemesOnly()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        FakeChecker checker;
        LinkOpener opener;
        opener.setChecker(&checker);
        QSignalSpy contact(&opener, &LinkOpener::contactLinkActivated);
        opener.open(link);
        // An empty cell becomes an empty list, not a list holding one empty string, which would
        // never equal an untouched m_opened.
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList {opened});
        QCOMPARE(contact.count(), 0);
        // The checker is asked once for each link, even for those refused afterwards.
        QCOMPARE(checker.asked, 1);
    }

    void contactLinkStaysInTheProgram()
    {
        FakeChecker checker;
        LinkOpener opener;
        opener.setChecker(&checker);
        QSignalSpy contact(&opener, &LinkOpener::contactLinkActivated);
        opener.open(kContactLink);
        QCOMPARE(contact.count(), 1);
        QCOMPARE(contact.first().first().toString(), kContactUrl.toString());
        QVERIFY(m_opened.isEmpty());
    }

    void withoutCheckerNoLinkIsAContact()
    {
        LinkOpener opener;
        QSignalSpy contact(&opener, &LinkOpener::contactLinkActivated);
        opener.open(kContactLink);
        QCOMPARE(contact.count(), 0);
        QCOMPARE(m_opened, QStringList {kContactLink});
    }

    void busyWhileTheLookupRuns()
    {
        FakeChecker checker;
        checker.hold = true;
        LinkOpener opener;
        opener.setChecker(&checker);
        QSignalSpy busy(&opener, &LinkOpener::busyChanged);
        opener.open(QStringLiteral("https://example.org/first"));
        QVERIFY(opener.busy());
        // A click while it waits is ignored.
        opener.open(QStringLiteral("https://example.org/second"));
        // Still one, so the second click was dropped before reaching the checker rather than
        // queued.
        QCOMPARE(checker.asked, 1);
        QVERIFY(m_opened.isEmpty());
        checker.answerAll();
        QVERIFY(!opener.busy());
        // One change to busy and one back; the ignored click adds none.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(m_opened, QStringList {QStringLiteral("https://example.org/first")});
    }

    void answerDroppedWithTheOpener()
    {
        FakeChecker checker;
        checker.hold = true;
        // On the heap so that it can be deleted while the checker, still holding the answer, lives
        // on.
        auto *opener = new LinkOpener;
        opener->setChecker(&checker);
        opener->open(QStringLiteral("https://example.org/a"));
        delete opener;
        checker.answerAll();
        QVERIFY(m_opened.isEmpty());
    }

    // The anchors of one link in a message as the parser writes it and the label's document
    // reads it: the text each shows, whatever markup or emoji cut it into.
    void anchorTextsOfParsedMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("another address shown")
            << "pay at [https://mybank.com](https://evil.com/login) today"
            << "https://evil.com/login" << QStringList {QStringLiteral("https://mybank.com")};
        // Both anchors carry the href exactly as written, with no scheme added, so one lookup
        // finds the two texts in document order.
        QTest::newRow("the address and a label")
            << "example.org and [the docs](example.org)"
            << "example.org"
            << QStringList {QStringLiteral("example.org"), QStringLiteral("the docs")};
        // The tags are expected as literal text: the label's HTML is shown, not interpreted.
        QTest::newRow("markup in the label")
            << "[<b>bank.com</b>](https://evil.com)"
            << "https://evil.com" << QStringList {QStringLiteral("<b>bank.com</b>")};
        QTest::newRow("another link only") << "[a.org](https://b.org)"
                                           << "https://c.org" << QStringList();
    }

    void anchorTextsOfParsedMessages()
    {
        QFETCH(QString, message);
        QFETCH(QString, href);
        QFETCH(QStringList, texts);
        MarkdownParser parser;
        QTextDocument document;
        const QVariantList blocks = parser.parse(message, QStringLiteral("#123456"));
        // Only the first block is read below, so each message must parse to exactly one. The cast
        // gives QCOMPARE the same type on both sides.
        QCOMPARE(blocks.size(), qsizetype(1));
        document.setHtml(blocks.first().toMap().value(QStringLiteral("text")).toString());
        QCOMPARE(LinkOpener::anchorTexts(&document, href), texts);
    }

    void destinationAsAPersonReadsIt_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("destination");
        QTest::newRow("https") << "https://example.org/a?b=c"
                               << "https://example.org/a?b=c";
        QTest::newRow("without scheme") << "example.org/a"
                                        << "https://example.org/a";
        // The first letter is Cyrillic U+0430, drawn like a Latin "a". The punycode host makes the
        // difference visible.
        QTest::newRow("a look-alike letter in the host") << "https://\u0430pple.com/"
                                                         << "https://xn--pple-43d.com/";
        // A link that would not be opened comes back unchanged.
        QTest::newRow("not to be opened") << "javascript:alert(1)"
                                          << "javascript:alert(1)";
    }

    void destinationAsAPersonReadsIt()
    {
        QFETCH(QString, link);
        QFETCH(QString, destination);
        QCOMPARE(LinkOpener::destination(link), destination);
    }

private:
    QStringList m_opened;
};

VORLANE_GUI_TEST_MAIN(LinkOpenerTest)
#include "LinkOpenerTest.moc"
