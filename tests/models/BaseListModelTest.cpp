// The paged base: how page-model notices become row announcements, and when the view's scroll
// position grows the window.
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "messenger/parsing/Peer.h"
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

PersistableObjectPtrVector someRecords(int count)
{
    PersistableObjectPtrVector result;
    for (int i = 0; i < count; ++i)
        result.append(dwel::persistor::QProtobufPersistObject::create(Proto::Message()));
    return result;
}

using Range = QPair<int, int>;

} // namespace

class BaseListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void announcements_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QList<Range>>("removed");
        QTest::addColumn<QList<Range>>("inserted");
        QTest::addColumn<int>("finalRows");
        const int append = DbPageModel::KEEP_APPEND;
        const int prepend = DbPageModel::KEEP_PREPEND;
        QTest::newRow("append to a full window")
            << 60 << append << 40 << 20 << QList<Range> {{0, 19}} << QList<Range> {{40, 59}} << 60;
        QTest::newRow("append to a grown window")
            << 70 << append << 40 << 20 << QList<Range> {{0, 29}} << QList<Range> {{40, 59}} << 60;
        QTest::newRow("prepend to a full window")
            << 60 << prepend << 40 << 20 << QList<Range> {{40, 59}} << QList<Range> {{0, 19}} << 60;
        QTest::newRow("append to an empty list")
            << 0 << append << 0 << 20 << QList<Range> {} << QList<Range> {{0, 19}} << 20;
        QTest::newRow("keep all") << 30 << int(DbPageModel::KEEP_ALL) << 30 << 0 << QList<Range> {}
                                  << QList<Range> {} << 30;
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
        QCOMPARE(counted.count(), removed.isEmpty() && inserted.isEmpty() ? 0 : 1);
    }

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

    void edgeFetches_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("fetched");
        QTest::newRow("zone border") << 0.2 << 0;
        QTest::newRow("just inside") << 0.19 << 1;
        QTest::newRow("0.1") << 0.1 << 9;
        QTest::newRow("top edge") << 0.0 << 19;
        QTest::newRow("middle") << 0.5 << 0;
        QTest::newRow("bottom edge") << 1.0 << 19;
    }

    void edgeFetches()
    {
        QFETCH(double, position);
        QFETCH(int, fetched);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(storeChat(db, 300));
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, keyHash(1)});
        MessageListModel model;
        model.setEnvironment(&db);
        model.setAutoScroll(false);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());
        QVERIFY(model.requestGetMessage(QStringLiteral("1150")) >= 0);
        model.setScrollPosition(0.5);
        model.setAutoScroll(true);

        int inserted = 0;
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        model.setScrollPosition(position);
        QCOMPARE(inserted, fetched);
    }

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
        int batches = 0;
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { ++batches; });
        model.setScrollPosition(1.0);
        model.setScrollPosition(0.95);
        QTest::qWait(400);
        QCOMPARE(batches, 0);
        model.setAutoScroll(true);
        QCOMPARE(batches, 1);
        // The timer keeps growing the window while the view stays in the zone.
        QTRY_VERIFY_WITH_TIMEOUT(batches >= 3, 5000);
        model.setAutoScroll(false);
        const int stopped = batches;
        QTest::qWait(400);
        QCOMPARE(batches, stopped);
    }

private:
    // count messages of one chat, one second apart, ids 1000 upward.
    static bool storeChat(ModelTestDatabase &db, int count)
    {
        QList<Proto::Message> messages;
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
