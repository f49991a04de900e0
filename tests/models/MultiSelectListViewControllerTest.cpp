#include "models/MultiSelectListViewController.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QVariantMap dataOf(const QString &name)
{
    return {{QStringLiteral("name"), name}};
}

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
    void keepsCheckingOrderWithData()
    {
        MultiSelectListViewController controller;
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.checkedChanged(7, true, dataOf(QStringLiteral("seven")));
        controller.checkedChanged(3, true, dataOf(QStringLiteral("three")));
        controller.checkedChanged(9, true);

        QCOMPARE(controller.checkedIndexes(), (QVariantList {7, 3, 9}));
        QCOMPARE(controller.indexOf(3), 1);
        QCOMPARE(controller.checkedCount(), 3);
        QCOMPARE(counts(spy), (QList<int> {1, 2, 3}));

        controller.checkedChanged(7, false);
        QCOMPARE(controller.indexOf(3), 0);
        QCOMPARE(controller.indexOf(7), -1);
        QVERIFY(!controller.isChecked(7));
        QCOMPARE(controller.checkedData(),
                 (QVariantList {dataOf(QStringLiteral("three")), QVariantMap()}));
        QCOMPARE(controller.property("checkedCount").toInt(), 2);
    }

    void checkingTwiceKeepsTheFirstEntry()
    {
        MultiSelectListViewController controller;
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.checkedChanged(QStringLiteral("a"), true, dataOf(QStringLiteral("first")));
        controller.checkedChanged(QStringLiteral("b"), true);
        controller.checkedChanged(QStringLiteral("a"), true, dataOf(QStringLiteral("second")));

        QCOMPARE(controller.checkedIndexes(),
                 (QVariantList {QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(controller.checkedData().first(), QVariant(dataOf(QStringLiteral("first"))));
        QCOMPARE(counts(spy), (QList<int> {1, 2, 2}));
    }

    void uncheckingAnUncheckedIdEmitsNothing()
    {
        MultiSelectListViewController controller;
        controller.checkedChanged(1, true);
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
        QVERIFY(controller.isChecked(1700000000123.0));
        QVERIFY(!controller.isChecked(1700000000124.0));
        controller.checkedChanged(1700000000123.0, true);
        QCOMPARE(controller.checkedCount(), 1);
        controller.checkedChanged(1700000000123.0, false);
        QCOMPARE(controller.checkedCount(), 0);
    }

    void clearingAlwaysAnnouncesZero()
    {
        MultiSelectListViewController controller;
        QSignalSpy spy(&controller, &MultiSelectListViewController::checkedCountChanged);
        controller.clearCheckedIndexes();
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
