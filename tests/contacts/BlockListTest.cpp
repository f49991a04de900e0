// The block list against a scripted server: the pages a fetch asks for and when it stops, the
// list it leaves, one change signal per fetch, and the changes it posts.

#include "contacts/BlockList.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

using vorlane::BlockList;

namespace {

constexpr int kPageLimit = 100;

// The key hash of user n in the stored form, or in the standard alphabet.
QString userHash(int n, bool standard = false)
{
    const QByteArray digest
        = QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(standard ? QByteArray::Base64Encoding : QByteArray::Base64UrlEncoding));
}

QStringList userHashes(int first, int count)
{
    QStringList hashes;
    for (int n = first; n < first + count; ++n)
        hashes.append(userHash(n));
    return hashes;
}

// What the block list asked of the server; the test answers in its own time.
struct ScriptedServer
{
    QList<int> asked;
    QList<BlockList::PageDone> pages;
    QList<QPair<QStringList, QStringList>> posts;
    QList<std::function<void()>> accepts;

    std::unique_ptr<BlockList> makeList(int maxPages = 1000)
    {
        return std::make_unique<BlockList>(
            [this](int from, BlockList::PageDone done) {
                asked.append(from);
                pages.append(std::move(done));
            },
            [this](const QStringList &block, const QStringList &unblock,
                   std::function<void()> accepted) {
                posts.append({block, unblock});
                accepts.append(std::move(accepted));
            },
            maxPages);
    }

    // Answers the oldest page request with the server's list from the offset asked.
    void serve(const QStringList &list)
    {
        const int from = asked.at(asked.size() - pages.size());
        pages.takeFirst()(BlockList::Page {from, kPageLimit, list.mid(from, kPageLimit)});
    }
    void answer(const BlockList::Page &page) { pages.takeFirst()(page); }
    void fail() { pages.takeFirst()(std::nullopt); }
};

} // namespace

class BlockListTest : public QObject
{
    Q_OBJECT

private slots:
    // A fetch asks for pages until one comes short, and signals once at its end.
    void fetchPages_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("empty") << 0 << QList<int> {0};
        QTest::newRow("short first page") << 42 << QList<int> {0};
        QTest::newRow("exactly one page, then an empty one") << 100 << QList<int> {0, 100};
        QTest::newRow("three pages") << 250 << QList<int> {0, 100, 200};
    }

    void fetchPages()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, asked);
        ScriptedServer server;
        const auto list = server.makeList();
        QSignalSpy changed(list.get(), &BlockList::changed);
        const QStringList onServer = userHashes(0, size);
        list->update();
        while (!server.pages.isEmpty()) {
            QCOMPARE(changed.size(), 0);
            QVERIFY(list->isFetching());
            server.serve(onServer);
        }
        QCOMPARE(server.asked, asked);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!list->isFetching());
        QCOMPARE(list->hashes(), onServer);
    }

    // The first page replaces what an earlier fetch left, an empty one included.
    void firstPageReplacesTheList()
    {
        ScriptedServer server;
        const auto list = server.makeList();
        list->update();
        server.serve(userHashes(0, 3));
        QCOMPARE(list->hashes().size(), 3);
        QSignalSpy changed(list.get(), &BlockList::changed);
        list->update();
        server.serve({});
        QCOMPARE(list->hashes(), QStringList());
        QCOMPARE(changed.size(), 1);
    }

    void updatesDuringAFetchAreDropped()
    {
        ScriptedServer server;
        const auto list = server.makeList();
        list->update();
        list->update();
        list->update();
        QCOMPARE(server.asked, QList<int> {0});
    }

    // A failed page ends the fetch with the pages read so far and no signal; the next update
    // starts again from the first page.
    void failedPageEndsTheFetch()
    {
        ScriptedServer server;
        const auto list = server.makeList();
        QSignalSpy changed(list.get(), &BlockList::changed);
        const QStringList onServer = userHashes(0, 150);
        list->update();
        server.serve(onServer);
        server.fail();
        QVERIFY(!list->isFetching());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(list->hashes(), onServer.mid(0, kPageLimit));
        list->update();
        QCOMPARE(server.asked, (QList<int> {0, 100, 0}));
    }

    // A server whose pages do not advance, or that never runs out, is not asked for ever.
    void pagingThatDoesNotAdvanceStops_data()
    {
        QTest::addColumn<bool>("echoFirstPage");
        QTest::addColumn<int>("maxPages");
        QTest::addColumn<int>("pagesAsked");
        QTest::newRow("the first page again for every offset") << true << 1000 << 2;
        QTest::newRow("full new pages past the cap") << false << 3 << 3;
    }

    void pagingThatDoesNotAdvanceStops()
    {
        QFETCH(bool, echoFirstPage);
        QFETCH(int, maxPages);
        QFETCH(int, pagesAsked);
        ScriptedServer server;
        const auto list = server.makeList(maxPages);
        QSignalSpy changed(list.get(), &BlockList::changed);
        LogCapture log;
        list->update();
        for (int page = 0; !server.pages.isEmpty() && page < 10; ++page) {
            const int from = echoFirstPage ? 0 : page * kPageLimit;
            server.answer({from, kPageLimit, userHashes(from, kPageLimit)});
        }
        QCOMPARE(server.asked.size(), pagesAsked);
        QVERIFY(server.pages.isEmpty());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!list->isFetching());
        QCOMPARE(log.matching(QStringLiteral("Paging stopped")).size(), 1);
    }

    // Hashes are kept once, in the stored form; records that are no key hash are left out.
    void recordsInTheStoredForm()
    {
        ScriptedServer server;
        const auto list = server.makeList();
        list->update();
        const QStringList records {userHash(1, true), userHash(1), QStringLiteral("not a hash"),
                                   QString(), userHash(2)};
        server.answer({0, kPageLimit, records});
        QCOMPARE(list->hashes(), (QStringList {userHash(1), userHash(2)}));
    }

    // A change goes to the server as it is asked for, blocked already or not; the list is read
    // again once the server took it, and only then.
    void changes()
    {
        ScriptedServer server;
        const auto list = server.makeList();
        list->update();
        server.serve({userHash(1)});
        list->block(userHash(1, true));
        list->unblock(userHash(2));
        QCOMPARE(server.posts.size(), 2);
        QCOMPARE(server.posts.at(0), qMakePair(QStringList {userHash(1)}, QStringList()));
        QCOMPARE(server.posts.at(1), qMakePair(QStringList(), QStringList {userHash(2)}));
        QCOMPARE(list->hashes(), QStringList {userHash(1)});
        QCOMPARE(server.asked, QList<int> {0});
        server.accepts.takeFirst()();
        QCOMPARE(server.asked, (QList<int> {0, 0}));
    }

    void changeOfNoKeyHashIsNotSent()
    {
        ScriptedServer server;
        const auto list = server.makeList();
        LogCapture log;
        list->block(QStringLiteral("short"));
        list->unblock(QString());
        QVERIFY(server.posts.isEmpty());
        QCOMPARE(log.matching(QStringLiteral("Invalid pkHash")).size(), 2);
    }

    // An answer that comes after the list is gone is dropped.
    void answerAfterTheListIsGone()
    {
        ScriptedServer server;
        auto list = server.makeList();
        list->update();
        list->block(userHash(1));
        list.reset();
        server.serve(userHashes(0, 3));
        server.accepts.takeFirst()();
        QCOMPARE(server.asked, QList<int> {0});
    }
};

VORLANE_TEST_MAIN(BlockListTest)
#include "BlockListTest.moc"
