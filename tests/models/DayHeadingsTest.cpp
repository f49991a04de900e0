// Day headings and "Today" of the message list follow the local date of the message time, the
// day its clock time is read in, also in time zones far from UTC where the UTC date differs, and
// the interface language when it switches.
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "format/Format.h"
#include "messenger/parsing/Peer.h"
#include "models/MessageListModel.h"
#include "support/FixtureTexts.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace ModelRecords;

// Messages are stored at chosen local times, loaded by MessageListModel for one peer, and the date
// roles of each row are compared with the expected headings. Rows come newest first, and a day's
// heading stands on the oldest row of that day. Both tests change state shared by the whole
// process, the time zone in one and the default locale and texts in the other, and put it in place
// before the model loads. Scope guards undo those changes, since a failed comparison leaves the
// function early.
class DayHeadingsTest : public QObject
{
    Q_OBJECT

private slots:
    // The zones lie on opposite sides of UTC, so a heading taken from the UTC date goes wrong in
    // each of them. At UTC+14, 23:30 on 10 June is 09:30 UTC and 00:30 is 10:30 UTC, both on 10
    // June; at UTC-11 they are 10:30 and 11:30 UTC on 11 June.
    void followLocalDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("UTC-11") << QByteArray("Pacific/Pago_Pago");
    }

    void followLocalDate()
    {
        QFETCH(QByteArray, zone);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library may keep the former zone until it is told to read TZ again.
        tzset();
        // Declared before the database and the model, so it runs after both are gone.
        const auto restore = qScopeGuard([&previous] {
            qputenv("TZ", previous);
            tzset();
        });

        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        const QString peerKey = keyHash(1);
        const QString own = ModelTestDatabase::kOwnKeyHash;
        const QDateTime now = QDateTime::currentDateTime();
        // Local midnight is the edge under test: 1000 ms before it is 23:59:59 yesterday, 500 ms
        // after it is already today.
        const QDateTime todayStart(now.date(), QTime(0, 0));
        // 23:30 and 00:30 local time lie on one UTC day in both zones.
        const QDateTime lateEvening(QDate(2023, 6, 10), QTime(23, 30));
        // Checks that the zone took effect. Were the process still on UTC, the two times would
        // fall on 10 and 11 June and the test would stop here.
        QCOMPARE(lateEvening.toUTC().date(), lateEvening.addSecs(3600).toUTC().date());
        const QList<Proto::Message> messages {
            // newest first in the list: ids by row
            message(1, lateEvening.toMSecsSinceEpoch(), peerKey, own, QStringLiteral("23:30")),
            message(2, lateEvening.addSecs(3600).toMSecsSinceEpoch(), peerKey, own,
                    QStringLiteral("00:30")),
            message(3, todayStart.addMSecs(-1000).toMSecsSinceEpoch(), peerKey, own,
                    QStringLiteral("yesterday")),
            message(4, todayStart.addMSecs(500).toMSecsSinceEpoch(), peerKey, own,
                    QStringLiteral("today, first")),
            message(5, now.addMSecs(-1).toMSecsSinceEpoch(), peerKey, own, QStringLiteral("now")),
        };
        QVERIFY(db.store(DatabaseManager::PersistorMessages, records(messages)));

        // The model is given a pointer, so the peer is declared first and outlives it.
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, peerKey});
        MessageListModel model;
        model.setEnvironment(&db);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());
        // Nothing waits here: the rows have to be loaded by the time setPersistor returns.
        QCOMPARE(model.rowCount(), 5);

        const auto role = [&model](int row, int role) {
            return model.data(model.index(row, 0), role).toString();
        };
        // Looked up by id instead of spelled out, so the check holds with whatever text is
        // installed.
        const QString today = qtTrId("NaturalFormatter.Today");
        // Yesterday's date moves with the day of the run, so the expected heading is asked from
        // the formatter, while the 2023 headings below are literal.
        const QString yesterdayHeading
            = Format::instance()->messageDateSection(todayStart.addMSecs(-1000).date());
        // Rows: 0 now, 1 today first, 2 yesterday 23:59:59, 3 00:30, 4 23:30.
        QCOMPARE(role(0, MessageListModel::DateSectionRole), QString());
        // Row 0 shares its day with the older row 1, so it has no section heading, yet its own
        // date still reads as today.
        QCOMPARE(role(0, MessageListModel::MessageDateRole), today);
        QCOMPARE(role(1, MessageListModel::DateSectionRole), today);
        QCOMPARE(role(2, MessageListModel::DateSectionRole), yesterdayHeading);
        // Without this, a formatter answering "Today" for both days would let row 2 pass.
        QVERIFY(yesterdayHeading != today);
        // With UTC dates, row 3 would read 10 June at UTC+14, and row 4 would read 11 June at
        // UTC-11.
        QCOMPARE(role(3, MessageListModel::DateSectionRole), QStringLiteral("11 June 2023"));
        QCOMPARE(role(4, MessageListModel::DateSectionRole), QStringLiteral("10 June 2023"));
    }

    // A language switch announces the headings again, which then read in the new language and
    // with its month names; the views take them anew.
    void followLanguageSwitch()
    {
        FixtureTexts texts({{"NaturalFormatter.Today", {QStringLiteral("Today")}}});
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English)); });
        // The month names expected below are English, so the default locale is fixed and not taken
        // from the machine.
        QLocale::setDefault(QLocale(QLocale::English));
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        const QString peerKey = keyHash(1);
        const QString own = ModelTestDatabase::kOwnKeyHash;
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime march(QDate(2023, 3, 5), QTime(12, 0));
        QVERIFY(db.store(
            DatabaseManager::PersistorMessages,
            records(QList<Proto::Message> {
                message(1, march.toMSecsSinceEpoch(), peerKey, own, QStringLiteral("march")),
                message(2, now.toMSecsSinceEpoch(), peerKey, own, QStringLiteral("now")),
            })));
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, peerKey});
        MessageListModel model;
        model.setEnvironment(&db);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());
        QCOMPARE(model.rowCount(), 2);
        const auto role = [&model](int row, int role) {
            return model.data(model.index(row, 0), role).toString();
        };
        QCOMPARE(role(0, MessageListModel::DateSectionRole), QStringLiteral("Today"));
        QCOMPARE(role(1, MessageListModel::DateSectionRole), QStringLiteral("05 March 2023"));

        // Attached after loading, so it counts just the signals of the switch.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        texts.setTexts({{"NaturalFormatter.Today", {QStringLiteral("Сегодня")}}});
        QLocale::setDefault(QLocale(QLocale::Russian));
        // Texts and locale are both changed before this call, because the model announces the rows
        // during it and a view would read them at once.
        Format::instance()->retranslate();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        // One signal spans both rows, 0 to 1, instead of one signal for each row.
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        const auto roles = changed.first().at(2).value<QList<int>>();
        // Other roles may be announced too; these two must be among them.
        QVERIFY(roles.contains(MessageListModel::DateSectionRole));
        QVERIFY(roles.contains(MessageListModel::MessageDateRole));
        QCOMPARE(role(0, MessageListModel::DateSectionRole), QStringLiteral("Сегодня"));
        QCOMPARE(role(0, MessageListModel::MessageDateRole), QStringLiteral("Сегодня"));
        // The replaced texts hold no month name, so "марта" can only follow from the changed
        // locale.
        QCOMPARE(role(1, MessageListModel::DateSectionRole), QStringLiteral("05 марта 2023"));
    }
};

VORLANE_TEST_MAIN(DayHeadingsTest)
#include "DayHeadingsTest.moc"
