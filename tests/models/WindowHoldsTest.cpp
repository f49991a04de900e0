// The global search and the call list over more records than their window, moved away from the
// first page: a chat update that conceals nothing leaves the window as it is, and one that hides
// a chat, shows it again or locks the favourites chat changes the rows where they stand, without
// a reset back to the first page.
#include "ChangeRecorder.h"
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "models/CallListModel.h"
#include "models/GlobalMessageSearchListModel.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include "proto/call.qpb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace ModelRecords;
using dwel::persistor::DbPageModel;
using Table = DatabaseManager::PersistorId;

namespace {

// A change's rows come back a row and a query at a time: on a busy two-core machine that
// took longer than the default five seconds.
constexpr int kSettleMs = 30000;

constexpr qint64 kWindowStart = 1700000000000;
constexpr int kRecords = 240;
const QString kWindowOwn = ModelTestDatabase::kOwnKeyHash;

// The peer of record i: four people in turn; every tenth message of the search is one to the
// favourites chat (between the account's own hashes).
QString peerOf(int i)
{
    return keyHash(1 + i % 4);
}

bool isFavourite(int i)
{
    return i % 10 == 7;
}

bool seedMessages(ModelTestDatabase &db)
{
    QList<Proto::Message> messages;
    for (int i = 0; i < kRecords; ++i) {
        const bool favourite = isFavourite(i);
        const bool incoming = i % 2 == 0;
        messages.append(message(1000 + i, kWindowStart + i * 1000,
                                favourite ? kWindowOwn : (incoming ? peerOf(i) : kWindowOwn),
                                favourite ? ModelTestDatabase::kSyncKeyHash
                                          : (incoming ? kWindowOwn : peerOf(i)),
                                QStringLiteral("plan %1").arg(i)));
    }
    return db.store(Table::PersistorMessages, records(messages));
}

bool seedCalls(ModelTestDatabase &db)
{
    QList<Proto::Call> calls;
    for (int i = 0; i < kRecords; ++i) {
        Proto::Call call;
        call.setCallId(1000 + i);
        call.setSessionId(QStringLiteral("session-%1").arg(1000 + i));
        call.setGroupUuid(QStringLiteral(""));
        call.setContactPkHash(peerOf(i));
        call.setStartedAt(kWindowStart + i * 1000);
        call.setEndTime(kWindowStart + i * 1000 + 500);
        call.setChatName(QStringLiteral("chat"));
        calls.append(call);
    }
    return db.store(Table::PersistorCalls, records(calls));
}

bool seedChats(ModelTestDatabase &db)
{
    QList<Proto::Chat> chats;
    for (int n = 1; n <= 4; ++n)
        chats.append(chat(n, keyHash(n), QStringLiteral("Peer %1").arg(n), kWindowStart));
    Proto::Chat favourites = chat(9, ModelTestDatabase::kSyncKeyHash, QStringLiteral("Fav"), 0);
    favourites.setFavorites(true);
    chats.append(favourites);
    return db.store(Table::PersistorChats, records(chats));
}

struct Subject
{
    std::function<std::unique_ptr<BaseListModel>(ModelTestDatabase &)> make;
    std::function<bool(ModelTestDatabase &)> seed;
    QByteArray idRole;
    // Whether the record of an id belongs to peer n, and to the favourites chat.
    std::function<bool(qint64, int)> ofPeer;
    std::function<bool(qint64)> ofFavourites;
    const char *completed; // the model's signal of a finished query
};

Subject subject(const QString &name)
{
    if (name == u"global search")
        return {[](ModelTestDatabase &db) -> std::unique_ptr<BaseListModel> {
                    auto model = std::make_unique<GlobalMessageSearchListModel>();
                    model->setEnvironment(&db);
                    model->setTextFilter(QStringLiteral("plan"));
                    model->setPersistor(db.db()->messages());
                    return model;
                },
                seedMessages,
                "messageId",
                [](qint64 id, int n) {
                    const int i = int(id - 1000);
                    return !isFavourite(i) && 1 + i % 4 == n;
                },
                [](qint64 id) { return isFavourite(int(id - 1000)); },
                SIGNAL(searchCompleted())};
    return {[](ModelTestDatabase &db) -> std::unique_ptr<BaseListModel> {
                auto model = std::make_unique<vorlane::CallListModel>();
                model->setEnvironment(&db);
                model->setPersistor(db.db()->calls());
                return model;
            },
            seedCalls,
            "callId",
            [](qint64 id, int n) { return 1 + int(id - 1000) % 4 == n; },
            [](qint64) { return false; },
            SIGNAL(searchCompleted())};
}

QList<qint64> idsOf(const BaseListModel &model, const QByteArray &role)
{
    const int number = model.roleNames().key(role, -1);
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row, 0), number).toLongLong());
    return ids;
}

QList<qint64> without(const QList<qint64> &ids, const std::function<bool(qint64)> &left)
{
    QList<qint64> kept;
    for (const qint64 id : ids)
        if (!left(id))
            kept.append(id);
    return kept;
}

bool storeChat(ModelTestDatabase &db, int n, bool hidden)
{
    Proto::Chat changed = chat(n, keyHash(n), QStringLiteral("Peer %1").arg(n), kWindowStart + 77);
    changed.setHidden(hidden);
    return db.store(Table::PersistorChats, records(QList<Proto::Chat> {changed}));
}

} // namespace

class WindowHoldsTest : public QObject
{
    Q_OBJECT

private slots:
    void chatUpdatesKeepTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("global search") << QStringLiteral("global search");
        QTest::newRow("calls") << QStringLiteral("calls");
    }

    void chatUpdatesKeepTheWindow()
    {
        QFETCH(QString, name);
        const Subject s = subject(name);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(s.seed(db));
        QVERIFY(seedChats(db));
        const auto model = s.make(db);
        QAbstractItemModelTester tester(model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChangeRecorder recorder(model.get(), {});
        // Away from the first page: two pages further on.
        model->dbPageModel()->fetchMore(DbPageModel::FORWARD, 1.0);
        model->dbPageModel()->fetchMore(DbPageModel::FORWARD, 1.0);
        const QList<qint64> moved = idsOf(*model, s.idRole);
        QCOMPARE(moved.size(), 60);
        QVERIFY(model->dbPageModel()->canFetchMoreBackwards());

        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy completed(model.get(), s.completed);
        QSignalSpy changes(model.get(), &QAbstractItemModel::rowsRemoved);

        // A chat's new last message: nothing concealed changes, nothing moves.
        QVERIFY(storeChat(db, 2, false));
        QCOMPARE(idsOf(*model, s.idRole), moved);
        QCOMPARE(resets.count() + completed.count() + changes.count(), 0);

        // Hidden: its rows leave where they stand, the window is topped up after them.
        QVERIFY(storeChat(db, 2, true));
        const QList<qint64> kept = without(moved, [&](qint64 id) { return s.ofPeer(id, 2); });
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(*model, s.idRole).mid(0, kept.size()), kept, kSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(*model, s.idRole).size(), 60, kSettleMs);
        QList<qint64> shown = idsOf(*model, s.idRole);
        QCOMPARE(without(shown, [&](qint64 id) { return s.ofPeer(id, 2); }), shown);
        QVERIFY(completed.count() >= 1);

        // Shown again: its rows come back between the others. On a busy machine the change
        // can reach the model in more than one turn, each ending in a completed query.
        QVERIFY(storeChat(db, 2, false));
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(*model, s.idRole).mid(0, moved.size()), moved, kSettleMs);
        QVERIFY(completed.count() >= 2);
        const int completedShown = completed.count();

        if (name == u"global search") {
            // A PIN on the favourites chat takes its messages out in place too.
            Proto::Chat favourites
                = chat(9, ModelTestDatabase::kSyncKeyHash, QStringLiteral("Fav"), 0);
            favourites.setFavorites(true);
            favourites.setPinPass(QStringLiteral("pin-hash"));
            QVERIFY(db.store(Table::PersistorChats, records(QList<Proto::Chat> {favourites})));
            QTRY_VERIFY_WITH_TIMEOUT(completed.count() > completedShown, kSettleMs);
            QTRY_VERIFY_WITH_TIMEOUT(without(idsOf(*model, s.idRole), s.ofFavourites)
                                         == idsOf(*model, s.idRole),
                                     kSettleMs);
            QCOMPARE(idsOf(*model, s.idRole).first(), moved.first());
        }
        QCOMPARE(resets.count(), 0);
        QVERIFY(model->dbPageModel()->canFetchMoreBackwards());
        const QString difference
            = recorder.differenceFrom(ChangeRecorder::readAll(model.get(), {}));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

VORLANE_TEST_MAIN(WindowHoldsTest)
#include "WindowHoldsTest.moc"
