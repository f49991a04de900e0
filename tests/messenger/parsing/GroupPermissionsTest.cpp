// The permission table of group members: the server's names to the stored flags, and the lists
// that mean the member is gone.
#include "messenger/parsing/GroupPermissions.h"
#include "support/TestMain.h"

#include <QTest>

using namespace vorlane;

// Each row gives one list of names that is put to two functions, since having no flags and being
// gone are separate answers.
class GroupPermissionsTest : public QObject
{
    Q_OBJECT

private slots:
    void permissions_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("removed");
        // An empty list counts as removal, just as a lone "unknown" does.
        QTest::newRow("none") << QStringList() << 0 << true;
        QTest::newRow("unknown alone") << QStringList {QStringLiteral("unknown")} << 0 << true;
        // The 8 is the flag of send_message alone: "unknown" adds no bit, and with a second name
        // beside it no longer means removal.
        QTest::newRow("unknown and more")
            << QStringList {QStringLiteral("unknown"), QStringLiteral("send_message")} << 8
            << false;
        // The misspelt name gives no flag, yet the member is not gone: removal cannot be read from
        // flags being 0.
        QTest::newRow("case matters") << QStringList {QStringLiteral("Send_message")} << 0 << false;
        // Nine names fill nine bits, 511 = 2^9 - 1, so a name that lost its flag would leave a
        // gap.
        QTest::newRow("owner") << QStringList {QStringLiteral("remove_member"),
                                               QStringLiteral("invite_member"),
                                               QStringLiteral("change_group_info"),
                                               QStringLiteral("send_message"),
                                               QStringLiteral("leave_group"),
                                               QStringLiteral("delete_group"),
                                               QStringLiteral("delete_others_message_for_all"),
                                               QStringLiteral("delete_self_message_for_all"),
                                               QStringLiteral("clear_chat_for_all")}
                               << 511 << false;
        // Flags are combined bit by bit: adding them would give 16 + 16 = 32, the bit of another
        // permission.
        QTest::newRow("twice") << QStringList {QStringLiteral("leave_group"),
                                               QStringLiteral("leave_group")}
                               << 16 << false;
    }

    void permissions()
    {
        QFETCH(QStringList, names);
        QFETCH(int, flags);
        QFETCH(bool, removed);
        QCOMPARE(GroupPermissions::fromList(names), flags);
        QCOMPARE(GroupPermissions::meansRemoved(names), removed);
    }
};

VORLANE_TEST_MAIN(GroupPermissionsTest)
#include "GroupPermissionsTest.moc"
