// The list models of the contacts tab over a real account database: a friend request row's name
// and seen mark are written through the writable persistor, also when the row asks for a value
// the record already holds; the search text reaches the full-text filters as a bound value,
// whatever it holds, and no log line carries it, with every category's debug lines on; the own
// row's name follows the interface language.
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "format/Format.h"
#include "models/ContactListModel.h"
#include "models/FriendRequestListModel.h"
#include "support/FixtureTexts.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/friendrequest.qpb.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace ModelRecords;
using Table = DatabaseManager::PersistorId;

namespace {

constexpr qint64 kContactsStart = 1700000000000;
const QString kContactsOwn = ModelTestDatabase::kOwnKeyHash;

Proto::FriendRequest namedRequest(qint64 id, const QString &inviter, const QString &name)
{
    Proto::FriendRequest r;
    r.setFriendRequestId(id);
    r.setInviterPkHash(inviter);
    r.setReceiverPkHash(kContactsOwn);
    r.setName(name);
    r.setStatus(QStringLiteral("pending"));
    r.setTimeUpdated(kContactsStart + id);
    r.setIsNew(true);
    return r;
}

QVariant stored(const ModelTestDatabase &db, const QString &column, qint64 id)
{
    QList<QVariantMap> rows;
    QString error;
    if (!db.query(QStringLiteral("SELECT %1 FROM friend_requests WHERE friendRequestId = %2")
                      .arg(column)
                      .arg(id),
                  &rows, &error)
        || rows.size() != 1) {
        qWarning() << "stored:" << error << rows.size();
        return {};
    }
    return rows.first().value(column);
}

// Search texts that would break a filter built by pasting them into SQL or an FTS5 query.
const QStringList kHostileSearches {
    QStringLiteral("Zq' OR 1=1 --"),
    QStringLiteral("Zq\" OR \"1\"=\"1"),
    QStringLiteral("Zq); DROP TABLE contacts; --"),
    QStringLiteral("Zq* NEAR(a b) ^c :d"),
};

} // namespace

class ContactsTabModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void requestRowWritesThroughTheWritablePersistor()
    {
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(db.store(Table::PersistorFriendRequests,
                         records<Proto::FriendRequest>(
                             {namedRequest(1, keyHash(1), QStringLiteral("Old name"))})));
        FriendRequestListModel model;
        model.setEnvironment(&db);
        model.setStatus(QStringLiteral("pending"));
        model.setPersistor(db.db()->friendRequests());
        QTRY_COMPARE(model.rowCount(), 1);
        const QModelIndex row = model.index(0, 0);

        LogCapture log(LogCapture::PassOn);
        QVERIFY(model.setData(row, QStringLiteral("New name"), FriendRequestListModel::NameRole));
        // Again before the change came back to the row: the record holds it already.
        QVERIFY(model.setData(row, QStringLiteral("New name"), FriendRequestListModel::NameRole));
        QCOMPARE(stored(db, QStringLiteral("name"), 1).toString(), QStringLiteral("New name"));
        QTRY_COMPARE(model.data(row, FriendRequestListModel::NameRole).toString(),
                     QStringLiteral("New name"));

        QVERIFY(model.setData(row, false, FriendRequestListModel::IsNewRole));
        QVERIFY(model.setData(row, false, FriendRequestListModel::IsNewRole));
        QCOMPARE(stored(db, QStringLiteral("isNew"), 1).toInt(), 0);
        QTRY_COMPARE(model.data(row, FriendRequestListModel::IsNewRole).toBool(), false);
        // The name stayed when the seen mark was written from the row's older copy.
        QCOMPARE(stored(db, QStringLiteral("name"), 1).toString(), QStringLiteral("New name"));
        QVERIFY2(log.messages(QtWarningMsg, QStringLiteral("friendrequestlistmodel")).isEmpty(),
                 qPrintable(log.lines().join(u'\n')));
        QVERIFY(!log.contains(QStringLiteral("was not stored")));
    }

    void searchTextIsBoundAndNeverLogged()
    {
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QList<Proto::Contact> contacts;
        QList<Proto::FriendRequest> requests;
        for (int i = 0; i < kHostileSearches.size(); ++i) {
            contacts.append(
                contact(10 + i, keyHash(10 + i), kHostileSearches[i], kContactsStart + i));
            requests.append(namedRequest(20 + i, keyHash(20 + i), kHostileSearches[i]));
        }
        contacts.append(contact(30, keyHash(30), QStringLiteral("Anna"), kContactsStart));
        requests.append(namedRequest(40, keyHash(40), QStringLiteral("Anna")));
        QVERIFY(db.store(Table::PersistorContacts, records(contacts)));
        QVERIFY(db.store(Table::PersistorFriendRequests, records(requests)));

        ContactListModel people;
        people.setEnvironment(&db);
        people.setSortOrder(ContactListModel::ByName);
        people.setPersistor(db.db()->contacts());
        FriendRequestListModel pending;
        pending.setEnvironment(&db);
        pending.setStatus(QStringLiteral("pending"));
        pending.setPersistor(db.db()->friendRequests());
        QTRY_COMPARE(people.rowCount(), int(contacts.size()));
        QTRY_COMPARE(pending.rowCount(), int(requests.size()));

        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        LogCapture log;
        for (const QString &text : kHostileSearches) {
            people.setNameFilter(text);
            pending.setNameFilter(text);
            // Each text finds its own row (every other row also starts with "Zq"), never all.
            QTRY_VERIFY2(people.rowCount() >= 1 && people.rowCount() <= kHostileSearches.size(),
                         qPrintable(text));
            QTRY_VERIFY2(pending.rowCount() >= 1 && pending.rowCount() <= kHostileSearches.size(),
                         qPrintable(text));
            QVERIFY(people.data(people.index(0, 0), ContactListModel::NameRole)
                        .toString()
                        .startsWith(u"Zq"));
        }
        people.setNameFilter(QStringLiteral("Ann"));
        pending.setNameFilter(QStringLiteral("Ann"));
        QTRY_COMPARE(people.rowCount(), 1);
        QTRY_COMPARE(pending.rowCount(), 1);
        QLoggingCategory::setFilterRules(QString());
        // The filters were logged about, only not their text.
        QVERIFY(!log.lines().isEmpty());
        // The table is still there.
        QCOMPARE(stored(db, QStringLiteral("name"), 40).toString(), QStringLiteral("Anna"));
        for (const QString &text : kHostileSearches)
            QVERIFY2(!log.contains(text.mid(2)), qPrintable(log.matching(text.mid(2)).join(u'\n')));
        QVERIFY2(log.matching(QStringLiteral("Ann")).isEmpty(),
                 qPrintable(log.matching(QStringLiteral("Ann")).join(u'\n')));
    }

    // The own row's name is the interface's text: after a language switch it reads in the new
    // language and is announced again; the contacts' own names stay as stored.
    void ownRowFollowsTheLanguage()
    {
        FixtureTexts texts({{"Defaults.MyContactName", {QStringLiteral("My contact")}}});
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QVERIFY(db.store(Table::PersistorContacts,
                         records(QList<Proto::Contact> {
                             contact(1, keyHash(1), QStringLiteral("Ann"), kContactsStart)})));
        ContactListModel model;
        model.setEnvironment(&db);
        model.setShowMyContact(true);
        model.setPersistor(db.db()->contacts());
        QCOMPARE(model.rowCount(), 2);
        const auto name = [&model](int row) {
            return model.data(model.index(row, 0), ContactListModel::NameRole).toString();
        };
        QCOMPARE(name(0), QStringLiteral("My contact"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        texts.setTexts({{"Defaults.MyContactName", {QStringLiteral("Мой контакт")}}});
        Format::instance()->retranslate();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int> {ContactListModel::NameRole});
        QCOMPARE(name(0), QStringLiteral("Мой контакт"));
        QCOMPARE(name(1), QStringLiteral("Ann"));

        // Without the own row nothing is announced.
        model.setShowMyContact(false);
        changed.clear();
        Format::instance()->retranslate();
        QCOMPARE(changed.size(), 0);
    }
};

VORLANE_TEST_MAIN(ContactsTabModelsTest)
#include "ContactsTabModelsTest.moc"
