// The global message search against SQLite's own FTS5 on the same file: a generated database of
// messages in Latin, Cyrillic and Arabic script, with hidden chats, PIN-protected contacts and
// groups and a favourites chat with a PIN, and a table of typed queries whose quotes and
// operators must stay plain text.
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "models/GlobalMessageSearchListModel.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

using namespace ModelRecords;
using Table = DatabaseManager::PersistorId;

namespace {

// One generated database is filled before the first query and then just read, so the query rows
// don't depend on each other. For each query a new model lists the message ids it finds, a Python
// script gets the same query and the path of the same file, and the two id lists must agree in
// content and order. No expected results are written down here; a new query needs just a new data
// row.
constexpr qint64 kStart = 1700000000000;
const QString kSearchOwn = ModelTestDatabase::kOwnKeyHash;

// Several words share a beginning, so prefix and whole-word matching give different results:
// "plan" is a word of its own and also begins "planet" and "planning". FTS5 keywords and
// punctuation are stored as ordinary text, so queries holding them have something to find. Words
// are picked by index, so reordering the list changes the generated messages.
const QStringList &words()
{
    static const QStringList list {
        QStringLiteral("plan"),   QStringLiteral("planet"),      QStringLiteral("planning"),
        QStringLiteral("lunch"),  QStringLiteral("meeting"),     QStringLiteral("OR"),
        QStringLiteral("NOT"),    QStringLiteral("AND"),         QStringLiteral("NEAR"),
        QStringLiteral("привет"), QStringLiteral("приветствие"), QStringLiteral("встреча"),
        QStringLiteral("план"),   QStringLiteral("مرحبا"),       QStringLiteral("مرحب"),
        QStringLiteral("سلام"),   QStringLiteral("\"quoted\""),  QStringLiteral("text:plan"),
        QStringLiteral("x*"),     QStringLiteral("(paren)"),     QStringLiteral("Éclair"),
    };
    return list;
}

QString keyOf(int n)
{
    return keyHash(n);
}

} // namespace

class GlobalSearchOracleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<ModelTestDatabase>();
        QVERIFY(m_db->isOpen());
        // A fixed seed lets a failing query be run again on the same messages. A draw added in
        // between shifts all later ones.
        QRandomGenerator random(20240305);
        const QStringList types {QStringLiteral("text"), QStringLiteral("image"),
                                 QStringLiteral("document"), QStringLiteral("service")};
        QList<Proto::Message> messages;
        for (int i = 0; i < 600; ++i) {
            QStringList text;
            // The upper bound is excluded, so a message has 1 to 4 words.
            const int count = 1 + random.bounded(4);
            for (int w = 0; w < count; ++w)
                text.append(words().at(random.bounded(int(words().size()))));
            // Peers are numbered 0 to 5; 1 and 2 are singled out below.
            const int peer = random.bounded(6);
            const bool incoming = random.bounded(2) == 1;
            const bool inGroup = random.bounded(5) == 0;
            // Times are whole seconds within a range of 1000, so 600 messages are bound to share
            // some. The lists are compared in order, which makes the order of equal times count as
            // well. A group message has no receiver, and its group is the peer number modulo 3:
            // peer 4 writes to {group-1}.
            Proto::Message m = message(
                10000 + i, kStart + random.bounded(1000) * 1000,
                incoming ? keyOf(peer) : kSearchOwn,
                inGroup ? QStringLiteral("") : (incoming ? kSearchOwn : keyOf(peer)),
                text.join(u' '), inGroup ? QStringLiteral("{group-%1}").arg(peer % 3) : QString());
            m.setMessageType(types.at(random.bounded(int(types.size()))));
            // "report" is no word of the list, so the attachment query can match through this name
            // alone.
            if (random.bounded(4) == 0)
                m.setAttachmentFileName(QStringLiteral("planning report.pdf"));
            // The link holds a searchable word too, which the link query looks for by its
            // beginning.
            if (random.bounded(5) == 0)
                m.setLinks(QStringLiteral("https://plan.example/встреча"));
            messages.append(m);
        }
        // Notes to self in the favourites chat, which has a PIN: between the account's hashes.
        for (int i = 0; i < 30; ++i)
            messages.append(message(11000 + i, kStart + random.bounded(1000) * 1000, kSearchOwn,
                                    i % 2 ? kSearchOwn : ModelTestDatabase::kSyncKeyHash,
                                    words().at(random.bounded(int(words().size())))));
        QVERIFY(m_db->store(Table::PersistorMessages, records(messages)));

        // Peer 1 and {group-1} are hidden, contact 2 and {group-2} get a PIN. That leaves peers 0,
        // 3, 4 and 5 and {group-0} with neither.
        Proto::Chat hidden = chat(1, keyOf(1), QStringLiteral("hidden"), kStart);
        hidden.setHidden(true);
        Proto::Chat hiddenGroup
            = chat(2, QStringLiteral("{group-1}"), QStringLiteral("hg"), kStart);
        // The group's chat row carries the uuid in this field as well, the same text as in the
        // group messages.
        hiddenGroup.setGroupUuid(QStringLiteral("{group-1}"));
        hiddenGroup.setHidden(true);
        Proto::Chat favourites
            = chat(3, ModelTestDatabase::kSyncKeyHash, QStringLiteral("favourites"), 0);
        favourites.setFavorites(true);
        favourites.setPinPass(QStringLiteral("pin-hash"));
        QVERIFY(m_db->store(Table::PersistorChats,
                            records(QList<Proto::Chat> {hidden, hiddenGroup, favourites})));
        Proto::Contact locked = contact(1, keyOf(2), QStringLiteral("locked"), kStart);
        locked.setPinPass(QStringLiteral("pin-hash"));
        QVERIFY(m_db->store(Table::PersistorContacts, records(QList<Proto::Contact> {locked})));
        Proto::Group lockedGroup = group(1, QStringLiteral("{group-2}"), QStringLiteral("lg"));
        lockedGroup.setPinPass(QStringLiteral("pin-hash"));
        QVERIFY(m_db->store(Table::PersistorGroups, records(QList<Proto::Group> {lockedGroup})));
    }

    // Releases the database after the last query instead of leaving it to the destruction of the
    // test object.
    void cleanupTestCase() { m_db.reset(); }

    void matchesFts5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("types");
        const QStringList none;
        // None of the generated messages has this type; links are kept in a field of their own.
        const QStringList link {QStringLiteral("link")};
        QTest::newRow("prefix") << QStringLiteral("pla") << none;
        QTest::newRow("whole word") << QStringLiteral("lunch") << none;
        QTest::newRow("several words") << QStringLiteral("plan lunch") << none;
        // "pla" is no whole word of the list, so this row and the next, with the words swapped,
        // show that just the last word may be unfinished.
        QTest::newRow("an earlier word is whole") << QStringLiteral("pla lunch") << none;
        QTest::newRow("the last word a prefix") << QStringLiteral("lunch pla") << none;
        QTest::newRow("upper case") << QStringLiteral("PLAN") << none;
        QTest::newRow("quotes") << QStringLiteral("\"quoted\"") << none;
        QTest::newRow("unbalanced quote") << QStringLiteral("\"plan") << none;
        // As an operator this would match either word; as plain text it asks for "OR" too, which
        // some messages hold.
        QTest::newRow("OR operator") << QStringLiteral("plan OR lunch") << none;
        QTest::newRow("NOT operator") << QStringLiteral("NOT plan") << none;
        QTest::newRow("AND alone") << QStringLiteral("AND") << none;
        QTest::newRow("NEAR group") << QStringLiteral("NEAR(plan lunch)") << none;
        QTest::newRow("column filter") << QStringLiteral("text:plan") << none;
        // Nothing but punctuation: the text isn't empty, yet it has no word to look for.
        QTest::newRow("star") << QStringLiteral("*") << none;
        QTest::newRow("parenthesis") << QStringLiteral("(paren") << none;
        QTest::newRow("Cyrillic prefix") << QStringLiteral("прив") << none;
        QTest::newRow("Cyrillic words") << QStringLiteral("план встреча") << none;
        QTest::newRow("Arabic") << QStringLiteral("مرح") << none;
        // The stored word is "Éclair", so the case of a letter outside ASCII has to be ignored as
        // well.
        QTest::newRow("accented") << QStringLiteral("écl") << none;
        QTest::newRow("attachment name") << QStringLiteral("report") << none;
        QTest::newRow("images only")
            << QStringLiteral("plan") << QStringList {QStringLiteral("image")};
        QTest::newRow("service type")
            << QStringLiteral("plan") << QStringList {QStringLiteral("service")};
        QTest::newRow("links") << QStringLiteral("встр") << link;
        // With no text the type filter stands alone; the next row drops that too.
        QTest::newRow("links, no text") << QString() << link;
        QTest::newRow("no text") << QString() << none;
        QTest::newRow("no match") << QStringLiteral("zzzz") << none;
    }

    void matchesFts5()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, types);
        GlobalMessageSearchListModel model;
        model.setEnvironment(m_db.get());
        // Both filters are set before the persistor, and the rows are read right after it, without
        // waiting.
        model.setMessageTypes(types);
        model.setTextFilter(text);
        model.setPersistor(m_db->db()->messages());
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(
                model.data(model.index(row, 0), GlobalMessageSearchListModel::MessageIdRole)
                    .toString());

        // The script gets the path and not the messages, so both sides start from what was really
        // stored. The own hashes and the favourites PIN are passed along as facts about this
        // database.
        const QJsonObject request {
            {QStringLiteral("db"), m_db->path()},
            {QStringLiteral("own"),
             QJsonArray {ModelTestDatabase::kOwnKeyHash, ModelTestDatabase::kSyncKeyHash}},
            // The favourites chat stored above carries a PIN.
            {QStringLiteral("lockedFavourites"), true},
            {QStringLiteral("queries"),
             QJsonArray {
                 QJsonObject {{QStringLiteral("text"), text},
                              {QStringLiteral("types"), QJsonArray::fromStringList(types)}}}}};
        const auto result
            = PythonScript::run({QStringLiteral(VORLANE_TESTS_DIR "/models/fts_search_oracle.py")},
                                QJsonDocument(request).toJson());
        // A script that failed must stop the test here: its empty output would otherwise pass for
        // an empty result and agree with a query that finds nothing.
        QVERIFY2(result.ok, qPrintable(result.error));
        QStringList expected;
        // The reply holds one list for each query, and one was sent. Ids have to be JSON strings,
        // since toString turns a number into an empty string.
        for (const auto &id : QJsonDocument::fromJson(result.output).array().at(0).toArray())
            expected.append(id.toString());
        // Compares position by position, so a right set of messages in the wrong order fails.
        QCOMPARE(shown, expected);
    }

private:
    // Null until initTestCase has run.
    std::unique_ptr<ModelTestDatabase> m_db;
};

VORLANE_TEST_MAIN(GlobalSearchOracleTest)
#include "GlobalSearchOracleTest.moc"
