/*
 * Checks the controller that holds the checked rows of a multi-select list. Each test builds its
 * own controller, checks and unchecks ids through checkedChanged(), and compares the kept ids,
 * their data and the counts sent with checkedCountChanged. The ids and the data are two lists that
 * stay aligned by position, so an index in one is valid in the other. The table-driven test runs
 * pairs of ids in different forms through every lookup to show that they agree on what the same
 * row is.
 */
#include "models/MultiSelectListViewController.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A map with one key is enough to tell one row's data from another's when whole lists are
// compared.
QVariantMap dataOf(const QString &name)
{
    return {{QStringLiteral("name"), name}};
}

// Takes the first argument of each recorded emission, so one comparison checks how often the
// signal came, in which order and with which counts.
QList<int> counts(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).toInt());
    return result;
}

} // namespace

class MultiSelectListViewControllerTest : public QObject
{
    Q_OBJECT

private slots:
    // The ids are checked as 7, 3, 9, which is neither ascending nor descending, so a sorted
    // container would fail here.
    void keepsCheckingOrderWithData()
    {
        MultiSelectListViewController controller;
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.checkedChanged(7, true, dataOf(QStringLiteral("seven")));
        controller.checkedChanged(3, true, dataOf(QStringLiteral("three")));
        // No data is given for 9. It must still take a place in checkedData() as an empty map, or
        // the data would no longer line up with the ids.
        controller.checkedChanged(9, true);

        QCOMPARE(controller.checkedIndexes(), (QVariantList {7, 3, 9}));
        QCOMPARE(controller.indexOf(3), 1);
        QCOMPARE(controller.checkedCount(), 3);
        QCOMPARE(counts(spy), (QList<int> {1, 2, 3}));

        // Taking out the first entry moves the later ones up: 3 goes from index 1 to 0, and an id
        // that is gone gives -1.
        controller.checkedChanged(7, false);
        QCOMPARE(controller.indexOf(3), 0);
        QCOMPARE(controller.indexOf(7), -1);
        QVERIFY(!controller.isChecked(7));
        QCOMPARE(controller.checkedData(),
                 (QVariantList {dataOf(QStringLiteral("three")), QVariantMap()}));
        // Read by name through the meta-object, the way a QML binding reaches it, and not through
        // the C++ getter.
        QCOMPARE(controller.property("checkedCount").toInt(), 2);
    }

    void checkingTwiceKeepsTheFirstEntry()
    {
        MultiSelectListViewController controller;
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.checkedChanged(QStringLiteral("a"), true, dataOf(QStringLiteral("first")));
        controller.checkedChanged(QStringLiteral("b"), true);
        // Checking "a" again neither moves it behind "b" nor replaces its data.
        controller.checkedChanged(QStringLiteral("a"), true, dataOf(QStringLiteral("second")));

        QCOMPARE(controller.checkedIndexes(),
                 (QVariantList {QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(controller.checkedData().first(), QVariant(dataOf(QStringLiteral("first"))));
        // The repeated check still emits, with the count unchanged, hence 1, 2, 2 and not 1, 2.
        QCOMPARE(counts(spy), (QList<int> {1, 2, 2}));
    }

    void uncheckingAnUncheckedIdEmitsNothing()
    {
        MultiSelectListViewController controller;
        controller.checkedChanged(1, true);
        // The spy is made after the first check, so that check's signal is not counted.
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.checkedChanged(2, false);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(controller.checkedIndexes(), QVariantList {1});
    }

    // Ids from QML arrive as doubles, ids from models as integers or strings.
    void idsCompareByValue()
    {
        MultiSelectListViewController controller;
        controller.checkedChanged(qint64(1700000000123), true);
        // The id is below 2^53, so a double holds it exactly and the next id, ending in 124, stays
        // distinct.
        QVERIFY(controller.isChecked(1700000000123.0));
        QVERIFY(!controller.isChecked(1700000000124.0));
        controller.checkedChanged(1700000000123.0, true);
        QCOMPARE(controller.checkedCount(), 1);
        // The entry was checked as an integer and is removed by its double form.
        controller.checkedChanged(1700000000123.0, false);
        QCOMPARE(controller.checkedCount(), 0);
    }

    // Models give ids as integers or strings, QML as doubles or strings: one row whatever the
    // form, and every function of the controller and the view's comparison agree.
    void idFormsNameOneRow_data()
    {
        QTest::addColumn<QVariant>("checkedId");
        QTest::addColumn<QVariant>("askedId");
        QTest::addColumn<bool>("same");

        QTest::newRow("int, string") << QVariant(5) << QVariant(QStringLiteral("5")) << true;
        QTest::newRow("int, double") << QVariant(5) << QVariant(5.0) << true;
        QTest::newRow("string, double") << QVariant(QStringLiteral("5")) << QVariant(5.0) << true;
        QTest::newRow("double, string") << QVariant(5.0) << QVariant(QStringLiteral("5")) << true;
        QTest::newRow("uint, int") << QVariant(5u) << QVariant(5) << true;
        QTest::newRow("fraction, its text")
            << QVariant(5.5) << QVariant(QStringLiteral("5.5")) << true;
        QTest::newRow("negative, its text")
            << QVariant(-3) << QVariant(QStringLiteral("-3")) << true;
        QTest::newRow("long id, double")
            << QVariant(qint64(1700000000123)) << QVariant(1700000000123.0) << true;
        // This is 2^53 + 1, the first whole number a double cannot hold. Sending only the integer
        // through a double would turn it into 9007199254740992 and miss the text.
        QTest::newRow("long id, string") << QVariant(qint64(9007199254740993))
                                         << QVariant(QStringLiteral("9007199254740993")) << true;
        QTest::newRow("pkHash") << QVariant(QStringLiteral("aB-_c"))
                                << QVariant(QStringLiteral("aB-_c")) << true;

        QTest::newRow("other number") << QVariant(5) << QVariant(6.0) << false;
        QTest::newRow("fraction") << QVariant(5) << QVariant(5.5) << false;
        // Text is not read as a number: 5 matches "5" alone, so "05" here and "5.0" below are
        // other ids.
        QTest::newRow("leading zero") << QVariant(5) << QVariant(QStringLiteral("05")) << false;
        QTest::newRow("fraction text") << QVariant(5) << QVariant(QStringLiteral("5.0")) << false;
        QTest::newRow("case") << QVariant(QStringLiteral("ab")) << QVariant(QStringLiteral("AB"))
                              << false;
        QTest::newRow("empty, zero") << QVariant(QString()) << QVariant(0) << false;
        // An invalid QVariant converts to the number 0, so a comparison by toInt() would wrongly
        // match these two.
        QTest::newRow("undefined, zero") << QVariant() << QVariant(0) << false;
    }

    void idFormsNameOneRow()
    {
        QFETCH(QVariant, checkedId);
        QFETCH(QVariant, askedId);
        QFETCH(bool, same);

        MultiSelectListViewController controller;
        QCOMPARE(controller.sameId(checkedId, askedId), same);
        // The comparison must not depend on which side holds which form.
        QCOMPARE(controller.sameId(askedId, checkedId), same);

        // An unrelated id goes first so that the tested one sits at index 1, which a default of 0
        // cannot imitate.
        controller.checkedChanged(QStringLiteral("other"), true);
        controller.checkedChanged(checkedId, true, dataOf(QStringLiteral("first")));
        QCOMPARE(controller.isChecked(askedId), same);
        QCOMPARE(controller.indexOf(askedId), same ? 1 : -1);

        controller.checkedChanged(askedId, true, dataOf(QStringLiteral("second")));
        // With "other" in the list, the same row gives 2 entries and a different one gives 3.
        QCOMPARE(controller.checkedCount(), same ? 2 : 3);
        // The id stays in the form it was first checked in, with its first data.
        QCOMPARE(controller.checkedIndexes().at(1), checkedId);
        QCOMPARE(controller.checkedData().at(1), QVariant(dataOf(QStringLiteral("first"))));

        // For the same row this removes the entry checked in the other form. For a different row
        // it removes only the third entry, and checkedId stays.
        controller.checkedChanged(askedId, false);
        QCOMPARE(controller.isChecked(checkedId), !same);
        QCOMPARE(controller.checkedIndexes(),
                 same ? QVariantList {QStringLiteral("other")}
                      : (QVariantList {QStringLiteral("other"), checkedId}));
    }

    void clearingAlwaysAnnouncesZero()
    {
        MultiSelectListViewController controller;
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.clearCheckedIndexes();
        // Clearing an empty selection still emits 0, unlike unchecking an id that is not there.
        QCOMPARE(counts(spy), QList<int> {0});

        controller.checkedChanged(4, true, dataOf(QStringLiteral("four")));
        controller.clearCheckedIndexes();
        QCOMPARE(counts(spy), (QList<int> {0, 1, 0}));
        QVERIFY(controller.checkedIndexes().isEmpty());
        QVERIFY(controller.checkedData().isEmpty());
    }
};

VORLANE_TEST_MAIN(MultiSelectListViewControllerTest)
#include "MultiSelectListViewControllerTest.moc"
