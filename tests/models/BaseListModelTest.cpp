// The paged base: how page-model notices become row announcements, and when the view's scroll
// position grows the window.
#include "ChangeRecorder.h"
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "messenger/parsing/Peer.h"
#include "models/ChatListModel.h"
#include "models/MessageListModel.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using dwel::persistor::DbPageModel;
using dwel::persistor::PersistableObjectPtrVector;
using namespace ModelRecords;

namespace {

// The base alone: rows without roles.
class BareListModel : public BaseListModel
{
public:
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QHash<int, QByteArray> roleNames() const override { return {}; }
};

// The base with one role: the message id of the record a row shows.
class IdListModel : public BaseListModel
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::UserRole)
            return {};
        const auto message = recordAs<Proto::Message>(index);
        return message ? QVariant(message->messageId()) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "messageId"}}; }
    // Reads through data() as a view would, so a call made inside a row signal captures what the
    // model shows at that very moment. A row whose record cannot be read gives an invalid variant
    // and so appears as 0.
    QList<qint64> ids() const
    {
        QList<qint64> shown;
        for (int row = 0; row < rowCount(); ++row)
            shown.append(data(index(row, 0), Qt::UserRole).toLongLong());
        return shown;
    }
};

// The messages are left at their defaults because the announcement tests compare only row counts
// and ranges, never contents.
PersistableObjectPtrVector someRecords(int count)
{
    PersistableObjectPtrVector result;
    for (int i = 0; i < count; ++i)
        result.append(dwel::persistor::QProtobufPersistObject::create(Proto::Message()));
    return result;
}

using Range = QPair<int, int>;

} // namespace

// The first test emits the page model's notice by hand, so it needs no database. The paging and
// lookup tests run real queries on a ModelTestDatabase instead. Slots ending in _data fill the
// table for the slot of the same name.
class BaseListModelTest : public QObject
{
    Q_OBJECT

private slots:
    // rows is the window before the notice, keep how many of those rows stay and sent how many
    // records arrive. An append drops rows 0 to rows-keep-1 and inserts at keep; a prepend drops
    // rows keep to rows-1 and inserts at 0. Either way keep + sent rows remain.
    void announcements_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QList<Range>>("removed");
        QTest::addColumn<QList<Range>>("inserted");
        QTest::addColumn<int>("finalRows");
        // The column is declared as int and QTest wants the streamed type to match it, so the enum
        // values are turned into int here and below.
        const int append = DbPageModel::KEEP_APPEND;
        const int prepend = DbPageModel::KEEP_PREPEND;
        QTest::newRow("append to a full window")
            << 60 << append << 40 << 20 << QList<Range> {{0, 19}} << QList<Range> {{40, 59}} << 60;
        // 70 - 40 = 30 rows leave for 20 that arrive, so the window shrinks back to 60.
        QTest::newRow("append to a grown window")
            << 70 << append << 40 << 20 << QList<Range> {{0, 29}} << QList<Range> {{40, 59}} << 60;
        QTest::newRow("prepend to a full window")
            << 60 << prepend << 40 << 20 << QList<Range> {{40, 59}} << QList<Range> {{0, 19}} << 60;
        // With nothing to drop there must be no removal signal, not one with an empty range.
        QTest::newRow("append to an empty list")
            << 0 << append << 0 << 20 << QList<Range> {} << QList<Range> {{0, 19}} << 20;
        QTest::newRow("keep all") << 30 << int(DbPageModel::KEEP_ALL) << 30 << 0 << QList<Range> {}
                                  << QList<Range> {} << 30;
        // Keeping 10 and adding 5 would visibly change the list if this mode were acted on; the 30
        // rows must stay without a signal.
        QTest::newRow("insert mode is ignored") << 30 << int(DbPageModel::KEEP_INSERT) << 10 << 5
                                                << QList<Range> {} << QList<Range> {} << 30;
    }

    void announcements()
    {
        QFETCH(int, rows);
        QFETCH(int, mode);
        QFETCH(int, keep);
        QFETCH(int, sent);
        QFETCH(QList<Range>, removed);
        QFETCH(QList<Range>, inserted);
        QFETCH(int, finalRows);
        BareListModel model;
        auto *page = new DbPageModel(&model);
        model.setDbPageModel(page);
        // A reset notice fills the window first. It is sent before the tester, the recording
        // lambdas and the spy are attached, so they see only the notice under test.
        emit page->sendRows(DbPageModel::RESET, DbPageModel::REASON_GET_ROWS, 0, someRecords(rows),
                            false, false);
        QCOMPARE(model.rowCount(), rows);

        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<Range> seenRemoved;
        QList<Range> seenInserted;
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) {
                    seenRemoved.append({first, last});
                });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) {
                    seenInserted.append({first, last});
                });
        QSignalSpy counted(&model, &BaseListModel::rowCountChanged);
        emit page->sendRows(DbPageModel::InsertMode(mode), DbPageModel::REASON_FETCH_MORE, keep,
                            someRecords(sent), false, false);
        QCOMPARE(seenRemoved, removed);
        QCOMPARE(seenInserted, inserted);
        QCOMPARE(model.rowCount(), finalRows);
        // The count is announced once per notice, not once per signal. Going from 60 rows to 40
        // and back to 60 still gives one rowCountChanged, while a notice that moves no row gives
        // none.
        QCOMPARE(counted.count(), removed.isEmpty() && inserted.isEmpty() ? 0 : 1);
    }

    // A page fetched onto a full window: while the rows it pushes out are being removed, and
    // until its own rows are announced, the window already holds the new records (in front for
    // a prepend, behind for an append), so the rows still shown must read past them. A view
    // reads its neighbours as rows are announced (Qt's model tester checks the same), sees the
    // rows it had, then the insertion brings the new ones.
    void fetchReadsPastTheNewRows_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("grownBy");
        QTest::newRow("prepend to a full window") << true << 0;
        QTest::newRow("prepend to a window grown by insertions") << true << 10;
        QTest::newRow("append to a full window") << false << 0;
        QTest::newRow("append to a window grown by insertions") << false << 10;
    }

    // Snapshots the ids of the window, works out which 40 rows must survive the fetch, then
    // records what the model shows at each row signal and compares those reads with the survivors.
    void fetchReadsPastTheNewRows()
    {
        QFETCH(bool, backward);
        QFETCH(int, grownBy);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(storeChat(db, 300));
        IdListModel model;
        model.setPersistor(db.db()->messages());
        DbPageModel *page = model.dbPageModel();
        // The message id breaks ties between equal times, so the order of the rows is fully
        // determined.
        page->setOrderedColumns({dwel::persistor::OrderedColumn(QStringLiteral("time")),
                                 dwel::persistor::OrderedColumn(QStringLiteral("messageId"))});
        page->getRows({}, 1150);
        QCOMPARE(model.rowCount(), 60);
        // Records between the window's rows make it grow past its range.
        QList<Proto::Message> between;
        // storeChat gives id 1000 + i the time i seconds after its base, so these records fall
        // half a second after ids 1140, 1141 and so on. That is inside the window around 1150, and
        // the row count below proves that each of them landed there.
        for (int i = 0; i < grownBy; ++i)
            between.append(message(5000 + i, 1700000000000 + (140 + i) * 1000LL + 500, keyHash(1),
                                   ModelTestDatabase::kOwnKeyHash, QStringLiteral("m")));
        if (!between.isEmpty())
            QVERIFY(db.store(DatabaseManager::PersistorMessages, records(between)));
        QCOMPARE(model.rowCount(), 60 + grownBy);
        const QList<qint64> before = model.ids();

        // floor(60 * 0.34) = 20 new records; 40 of the window stay.
        const int added = 20;
        const int kept = 40;
        // A window of 60 loses 20 rows; one grown to 70 loses 30, since the 40 kept rows do not
        // depend on how far it had grown.
        const int gone = before.size() - kept;
        // A backward fetch keeps the front of the window and drops its end; a forward fetch does
        // the reverse. For a grown window that removes rows 40-69 or rows 0-29.
        const QList<qint64> stay = backward ? before.mid(0, kept) : before.mid(gone);
        const Range removedRows = backward ? Range {kept, before.size() - 1} : Range {0, gone - 1};
        // During rowsAboutToBeRemoved the old row numbers still hold, so after a forward fetch the
        // kept rows begin behind those that are leaving: at row 20, or at row 30 when grown.
        const int firstKept = backward ? 0 : gone;

        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList seen;
        QList<QList<qint64>> read;
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&](const QModelIndex &, int first, int last) {
                    seen.append(QStringLiteral("removing %1-%2").arg(first).arg(last));
                    // Only the rows that stay are compared here; the leaving ones are cut out of
                    // the read. The two later signals come after the removal, so there the whole
                    // model must equal the kept rows.
                    read.append(model.ids().mid(firstKept, kept));
                });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [&] {
            seen.append(QStringLiteral("removed"));
            read.append(model.ids());
        });
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [&](const QModelIndex &, int first, int last) {
                    seen.append(QStringLiteral("inserting %1-%2").arg(first).arg(last));
                    read.append(model.ids());
                });
        // The checks follow without waiting, so they rely on the query and all its announcements
        // being finished when this call returns.
        page->fetchMore(backward ? DbPageModel::BACKWARD : DbPageModel::FORWARD, 0.34);
        const Range insertedRows = backward ? Range {0, added - 1} : Range {kept, kept + added - 1};
        // Joining the signals in one list checks their order as well as their ranges. The plain
        // backward case must read: removing 40-59, removed, inserting 0-19.
        QCOMPARE(
            seen,
            (QStringList {
                QStringLiteral("removing %1-%2").arg(removedRows.first).arg(removedRows.second),
                QStringLiteral("removed"),
                QStringLiteral("inserting %1-%2")
                    .arg(insertedRows.first)
                    .arg(insertedRows.second)}));
        // One read per signal, and each must show the same 40 ids. A new record showing through
        // early would shift the ids by up to 20 places.
        QCOMPARE(read, (QList<QList<qint64>> {stay, stay, stay}));
        QCOMPARE(model.rowCount(), 60);
        // Once inserted, a prepended page pushes the kept rows down to row 20, while an appended
        // one leaves them at row 0.
        QCOMPARE(model.ids().mid(backward ? added : 0, kept), stay);
        // Chat ids rise with time, so a lower first id proves that older messages came in front,
        // and a higher last id that newer ones came behind.
        if (backward)
            QVERIFY(model.ids().first() < before.first());
        else
            QVERIFY(model.ids().last() > before.last());
    }

    // A step as small as 0.0004 is dropped: no signal, and the stored value stays at 0.5. NaN is
    // ignored too, while values outside 0 to 1 are clamped to the nearer end.
    void scrollPosition()
    {
        BareListModel model;
        QSignalSpy changed(&model, &BaseListModel::scrollPositionChanged);
        model.setScrollPosition(0.5);
        QCOMPARE(changed.count(), 1);
        model.setScrollPosition(0.5004);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.scrollPosition(), 0.5);
        model.setScrollPosition(qQNaN());
        QCOMPARE(model.scrollPosition(), 0.5);
        model.setScrollPosition(1.7);
        QCOMPARE(model.scrollPosition(), 1.0);
        model.setScrollPosition(-3);
        QCOMPARE(model.scrollPosition(), 0.0);
    }

    // Setting the same persistor again and setting a null one are both ignored, so each signal
    // fires once and the first persistor stays in place.
    void samePersistorTwice()
    {
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        BareListModel model;
        QSignalSpy pages(&model, &BaseListModel::dbPageModelChanged);
        QSignalSpy persistors(&model, &BaseListModel::persistorChanged);
        model.setPersistor(db.db()->messages());
        model.setPersistor(db.db()->messages());
        model.setPersistor({});
        QCOMPARE(pages.count(), 1);
        QCOMPARE(persistors.count(), 1);
        QCOMPARE(model.persistor(), db.db()->messages());
    }

    // fetched is the number of rows that one scroll step brings in. The zone excludes its border:
    // 0.2 fetches nothing and 0.19 does. The bottom mirrors this, with 0.81 as the counterpart of
    // 0.19.
    void edgeFetches_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("fetched");
        // A list by default fetches more the nearer the view is to the end.
        QTest::newRow("zone border") << QStringLiteral("ids") << 0.2 << 0;
        QTest::newRow("just inside") << QStringLiteral("ids") << 0.19 << 1;
        QTest::newRow("0.1") << QStringLiteral("ids") << 0.1 << 9;
        QTest::newRow("top edge") << QStringLiteral("ids") << 0.0 << 19;
        QTest::newRow("middle") << QStringLiteral("ids") << 0.5 << 0;
        QTest::newRow("bottom edge") << QStringLiteral("ids") << 1.0 << 19;
        // The message list and the chat list fetch a whole page of half the window wherever the
        // view stands in the zone: one query per page a view scrolls through, not one per row.
        QTest::newRow("messages: zone border") << QStringLiteral("messages") << 0.2 << 0;
        QTest::newRow("messages: just inside") << QStringLiteral("messages") << 0.19 << 30;
        QTest::newRow("messages: top edge") << QStringLiteral("messages") << 0.0 << 30;
        QTest::newRow("messages: middle") << QStringLiteral("messages") << 0.5 << 0;
        QTest::newRow("messages: just inside at the bottom")
            << QStringLiteral("messages") << 0.81 << 30;
        QTest::newRow("messages: bottom edge") << QStringLiteral("messages") << 1.0 << 30;
        // The chat list stands at its top: nothing comes before it.
        QTest::newRow("chats: top edge") << QStringLiteral("chats") << 0.0 << 0;
        QTest::newRow("chats: middle") << QStringLiteral("chats") << 0.5 << 0;
        QTest::newRow("chats: just inside at the bottom") << QStringLiteral("chats") << 0.81 << 30;
        QTest::newRow("chats: bottom edge") << QStringLiteral("chats") << 1.0 << 30;
    }

    // Builds all three lists but sets up only the one the row names, moves it to the middle
    // without fetching, then takes a single step to the tested position and counts the rows that
    // arrive.
    void edgeFetches()
    {
        QFETCH(QString, list);
        QFETCH(double, position);
        QFETCH(int, fetched);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(storeChat(db, 300));
        QList<Proto::Chat> chats;
        for (int i = 0; i < 300; ++i)
            chats.append(
                chat(i + 1, keyHash(i + 2), QStringLiteral("c%1").arg(i), 1700000000000 + i));
        QVERIFY(db.store(DatabaseManager::PersistorChats, records(chats)));
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, keyHash(1)});
        MessageListModel messageList;
        IdListModel idList;
        ChatListModel chatList;
        // The casts give both conditionals one common type; two sibling model classes could not be
        // mixed in them otherwise.
        BaseListModel &model = list == QLatin1String("messages")
            ? static_cast<BaseListModel &>(messageList)
            : list == QLatin1String("chats") ? static_cast<BaseListModel &>(chatList)
                                             : idList;
        model.setEnvironment(&db);
        // Off during the set-up, so that no position the model passes through can grow the window
        // before the counting starts.
        model.setAutoScroll(false);
        if (list == QLatin1String("messages")) {
            messageList.setPeer(&peer);
            messageList.setPersistor(db.db()->messages());
            // Looking up a message in the middle of the 300 leaves unloaded messages on both
            // sides, so either edge has a page to fetch.
            QVERIFY(messageList.requestGetMessage(QStringLiteral("1150")) >= 0);
        } else if (list == QLatin1String("chats")) {
            chatList.setPersistor(db.db()->chats());
            // The chat list is not moved away from its start, which is why its top edge expects 0
            // rows.
            QCOMPARE(chatList.rowCount(), 60);
        } else {
            idList.setPersistor(db.db()->messages());
            idList.dbPageModel()->setOrderedColumns(
                {dwel::persistor::OrderedColumn(QStringLiteral("time")),
                 dwel::persistor::OrderedColumn(QStringLiteral("messageId"))});
            idList.dbPageModel()->getRows({}, 1150);
        }
        // The order matters: switching auto-scroll on inside a zone fetches at once, as
        // autoScrollGatesFetches shows. At 0.5 it fetches nothing.
        model.setScrollPosition(0.5);
        model.setAutoScroll(true);

        int inserted = 0;
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        // The count is compared straight after the step, before the event loop can run a timer
        // that would fetch further pages.
        model.setScrollPosition(position);
        QCOMPARE(inserted, fetched);
    }

    // Paging through a long chat of runs of senders across days, both ways: each page announces
    // the avatar and heading roles of the one row at its seam and nothing else, and the rows the
    // announcements leave equal a fresh read of the model.
    void pagesAnnounceTheirSeamOnly()
    {
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QList<Proto::Message> messages;
        for (int i = 0; i < 400; ++i) {
            // Senders change every three messages: 0-2 come from the peer, 3-5 from the own
            // account, 6-8 from the peer again.
            const bool fromPeer = (i / 3) % 2 == 0;
            // At three hours apart, eight messages fill a day. Runs of three and days of eight
            // drift against each other, so page seams meet different combinations of sender and
            // day changes.
            messages.append(message(1000 + i, 1700000000000 + i * 3 * 3600000LL,
                                    fromPeer ? keyHash(1) : ModelTestDatabase::kOwnKeyHash,
                                    fromPeer ? ModelTestDatabase::kOwnKeyHash : keyHash(1),
                                    QStringLiteral("m%1").arg(i)));
        }
        QVERIFY(db.store(DatabaseManager::PersistorMessages, records(messages)));
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, keyHash(1)});
        MessageListModel model;
        model.setEnvironment(&db);
        model.setAutoScroll(false);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());
        model.setScrollPosition(0.5);
        model.setAutoScroll(true);
        // The mirror takes in only what the signals announce, so a role that changed without an
        // announcement stays stale in it and shows up in the comparison below. The empty set means
        // no role is exempt.
        ChangeRecorder mirror(&model, {});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        QList<int> announcedRows;
        QList<QList<int>> announcedRoles;
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                    for (int row = first.row(); row <= last.row(); ++row)
                        announcedRows.append(row);
                    announcedRoles.append(roles);
                });
        const QList<int> neighbourRoles {MessageListModel::ShowAvatarRole,
                                         MessageListModel::DateSectionRole};
        // Older pages, newer ones back to the newest, and an older one again.
        int page = 0;
        // Row 0 is the newest message, so 1.0 asks for older pages and 0.0 for newer ones.
        for (const double edge : {1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0}) {
            ++page;
            announcedRows.clear();
            announcedRoles.clear();
            const QVariant newest = model.data(model.index(0, 0), MessageListModel::MessageIdRole);
            model.setScrollPosition(edge);
            // Back to the middle, so that the view leaves the zone after one page and the next
            // edge counts as a move even when it is the same edge again.
            model.setScrollPosition(0.5);
            // A step that fetched nothing would pass the checks below without testing anything.
            // Each page drops or adds rows at the front, so row 0 must show another message.
            QVERIFY2(model.data(model.index(0, 0), MessageListModel::MessageIdRole) != newest,
                     qPrintable(QStringLiteral("page %1 did not move the window").arg(page)));
            // No announcement at all is accepted too, as a seam need not change the row beside it;
            // the mirror check catches one that was needed and left out.
            QVERIFY2(announcedRows.size() <= 1,
                     qPrintable(QStringLiteral("page %1 announced %2 rows")
                                    .arg(page)
                                    .arg(announcedRows.size())));
            // The lists are compared in order, so the avatar role must come before the date role
            // and no third role may be named.
            for (const QList<int> &roles : std::as_const(announcedRoles))
                QCOMPARE(roles, neighbourRoles);
            QCOMPARE(mirror.differenceFrom(ChangeRecorder::readAll(&model, {})), QString());
        }
    }

    // Auto-scroll decides whether a view in the zone fetches: nothing while it is off, one page at
    // the moment it is switched on, then more by timer until it is switched off.
    void autoScrollGatesFetches()
    {
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(storeChat(db, 300));
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, keyHash(1)});
        MessageListModel model;
        model.setEnvironment(&db);
        model.setAutoScroll(false);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());
        // Connected after the first window was loaded, so that load is not counted as a batch.
        int batches = 0;
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { ++batches; });
        model.setScrollPosition(1.0);
        model.setScrollPosition(0.95);
        // Long enough to notice a timer that fetches although auto-scroll is off.
        QTest::qWait(400);
        QCOMPARE(batches, 0);
        model.setAutoScroll(true);
        // Switching on is enough: the view already stands in the zone at 0.95, and no new position
        // is set.
        QCOMPARE(batches, 1);
        // The timer keeps growing the window while the view stays in the zone.
        QTRY_VERIFY_WITH_TIMEOUT(batches >= 3, 5000);
        model.setAutoScroll(false);
        const int stopped = batches;
        QTest::qWait(400);
        QCOMPARE(batches, stopped);
    }

    // found is the local id of the message that must be shown, or -1 when the lookup must fail.
    void requestGetMessageStaysInItsChat_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<qint64>("found");
        QTest::newRow("local id of the chat") << QStringLiteral("1100") << 1100LL;
        // 5000 is a server id of both chats.
        QTest::newRow("server id shared with another chat") << QStringLiteral("5000") << 1020LL;
        QTest::newRow("server id of the chat alone") << QStringLiteral("5001") << 1040LL;
        QTest::newRow("local id of the other chat") << QStringLiteral("900") << -1LL;
        QTest::newRow("server id of the other chat alone") << QStringLiteral("5002") << -1LL;
        QTest::newRow("unknown") << QStringLiteral("99999") << -1LL;
        // Most records stored here were never given a server id, and a lookup for zero must not
        // pick up one of those.
        QTest::newRow("zero") << QStringLiteral("0") << -1LL;
        QTest::newRow("no number") << QStringLiteral("abc") << -1LL;
    }

    void requestGetMessageStaysInItsChat()
    {
        QFETCH(QString, asked);
        QFETCH(qint64, found);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        // The other chat's messages have the lower ids, so a lookup over every chat meets them
        // first.
        QList<Proto::Message> messages;
        for (int i = 0; i < 3; ++i) {
            auto record = message(900 + i, 1800000000000 + i * 1000LL, keyHash(2),
                                  ModelTestDatabase::kOwnKeyHash, QStringLiteral("other"));
            // Server ids are 5000 for the first record, then 5002 and 5003. 5001 is left to the
            // tested chat alone.
            record.setRemoteMessageId(i == 0 ? 5000 : 5002 + i - 1);
            messages.append(record);
        }
        for (int i = 0; i < 300; ++i) {
            auto record
                = message(1000 + i, 1700000000000 + i * 1000LL,
                          i % 2 ? keyHash(1) : ModelTestDatabase::kOwnKeyHash,
                          i % 2 ? ModelTestDatabase::kOwnKeyHash : keyHash(1), QStringLiteral("m"));
            if (i == 20)
                record.setRemoteMessageId(5000);
            if (i == 40)
                record.setRemoteMessageId(5001);
            messages.append(record);
        }
        QVERIFY(db.store(DatabaseManager::PersistorMessages, records(messages)));

        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, keyHash(1)});
        MessageListModel model;
        // Before the chat's first query nothing is looked up.
        QCOMPARE(model.requestGetMessage(asked), -1);
        model.setEnvironment(&db);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());

        // The result is a row of the window as it stands after the call, so the id is read back
        // through that row.
        const int row = model.requestGetMessage(asked);
        if (found < 0) {
            QCOMPARE(row, -1);
        } else {
            QVERIFY(row >= 0);
            QCOMPARE(model.data(model.index(row, 0), MessageListModel::MessageIdRole).toLongLong(),
                     found);
        }
        // Found or not, the window may hold only this chat's ids, 1000 to 1299. The other chat's
        // 900 to 902 would give away a query that is not limited to the peer.
        for (int shown = 0; shown < model.rowCount(); ++shown) {
            const qint64 id
                = model.data(model.index(shown, 0), MessageListModel::MessageIdRole).toLongLong();
            QVERIFY2(id >= 1000 && id < 1300, qPrintable(QString::number(id)));
        }
    }

private:
    // count messages of one chat, one second apart, ids 1000 upward.
    static bool storeChat(ModelTestDatabase &db, int count)
    {
        QList<Proto::Message> messages;
        // Tests rely on this fixed link between id and time, and on both directions being present:
        // odd ids come from keyHash(1), even ones from the own account.
        for (int i = 0; i < count; ++i)
            messages.append(message(1000 + i, 1700000000000 + i * 1000LL,
                                    i % 2 ? keyHash(1) : ModelTestDatabase::kOwnKeyHash,
                                    i % 2 ? ModelTestDatabase::kOwnKeyHash : keyHash(1),
                                    QStringLiteral("m")));
        return db.store(DatabaseManager::PersistorMessages, records(messages));
    }
};

VORLANE_TEST_MAIN(BaseListModelTest)
#include "BaseListModelTest.moc"
