#include "sync/ImportPins.h"
#include "crypto/engine/PinHash.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>
#include <thread>

#include <sched.h>

namespace {

// The calling thread, and the threads it starts from now on, on the first core it may use; the
// cores it had, or nothing on failure.
std::optional<cpu_set_t> pinToOneCore()
{
    cpu_set_t had;
    if (sched_getaffinity(0, sizeof had, &had) != 0)
        return std::nullopt;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &had)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0)
                return std::nullopt;
            return had;
        }
    }
    return std::nullopt;
}

} // namespace

class ImportPinsTest : public QObject
{
    Q_OBJECT

private slots:
    // The derivations run at idle priority, which on a core kept busy by other work gets almost
    // no time. Once the import waits for them they must end as soon as normal work would, the
    // one already running on a pool thread included; each contact gets its PIN's stored form.
    void finishOnABusyCore()
    {
        TestDatabase database;
        QVERIFY(database.isOpen());
        const QStringList pins {QStringLiteral("1000"), QStringLiteral("1008"),
                                QStringLiteral("1016"), QStringLiteral("1024"),
                                QStringLiteral("1032"), QStringLiteral("1040")};
        dwel::persistor::PersistableObjectPtrVector contacts;
        for (qsizetype i = 0; i < pins.size(); ++i) {
            QString error;
            contacts.append(TestDatabase::record(
                DatabaseManager::PersistorContacts,
                {{QStringLiteral("contactId"), i + 1},
                 {QStringLiteral("pkHash"), QStringLiteral("contact-%1").arg(i)}},
                &error));
            QVERIFY2(contacts.last(), qPrintable(error));
        }
        QVERIFY(database.store(DatabaseManager::PersistorContacts, contacts));
        QList<QVariantMap> rows;
        QString error;
        QVERIFY2(
            database.query(QStringLiteral("SELECT contactId, pkHash FROM contacts ORDER BY pkHash"),
                           &rows, &error),
            qPrintable(error));
        QCOMPARE(rows.size(), pins.size());

        const std::optional<cpu_set_t> cores = pinToOneCore();
        QVERIFY(cores);
        std::atomic<bool> spinning {true};
        std::thread busy;
        const auto restore = qScopeGuard([&] {
            spinning = false;
            if (busy.joinable())
                busy.join();
            sched_setaffinity(0, sizeof *cores, &*cores);
        });
        vorlane::ImportPins importPins;
        for (qsizetype i = 0; i < rows.size(); ++i)
            importPins.addContactPin(rows.at(i).value(QStringLiteral("contactId")).toLongLong(),
                                     pins.at(i));
        // The core is idle for a moment: a pool thread takes a derivation, then other work
        // keeps the core.
        QThread::msleep(5);
        busy = std::thread([&spinning] {
            while (spinning.load(std::memory_order_relaxed)) { }
        });
        QElapsedTimer waited;
        waited.start();
        QVERIFY(importPins.finish(database.db()));
        const qint64 finishMs = waited.restart();
        // The same derivations made here, beside the same busy thread: what finish() may take,
        // whatever the machine's speed and load. One left at idle priority beside it takes
        // seconds, all of them tens of seconds.
        for (const QString &pin : pins)
            QVERIFY(!PinHash::make(pin).isEmpty());
        const qint64 directMs = waited.elapsed();
        spinning = false;
        QVERIFY2(finishMs < 3 * directMs + 1000,
                 qPrintable(QStringLiteral("finish %1 ms, made directly in %2 ms")
                                .arg(finishMs)
                                .arg(directMs)));

        QVERIFY2(
            database.query(QStringLiteral("SELECT pkHash, pinPass FROM contacts ORDER BY pkHash"),
                           &rows, &error),
            qPrintable(error));
        for (qsizetype i = 0; i < rows.size(); ++i)
            QVERIFY2(
                PinHash::check(pins.at(i), rows.at(i).value(QStringLiteral("pinPass")).toString()),
                qPrintable(rows.at(i).value(QStringLiteral("pkHash")).toString()));
    }
};

VORLANE_TEST_MAIN(ImportPinsTest)
#include "ImportPinsTest.moc"
