// Each migration step on a database built by a fixture script, with the result read back through
// Python's sqlite3 module and, for records, through a database manager.

#include "DatabaseOracle.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationFactory.h"

#include "persistor/QProtobufPersistObject.h"

#include "proto/attachment.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::PersistorPtr;
using dwel::persistor::QProtobufPersistObject;

using namespace Qt::StringLiterals;

namespace {

template<typename T>
QSharedPointer<T> record(const PersistorPtr &persistor, const QVariant &id)
{
    // What comes back is the stored message object, not the table's columns. A field can live in
    // both places, so many tests check a step twice: the column through values() and the object
    // through this function.
    return QProtobufPersistObject::cast<T>(persistor->loadById(id));
}

QJsonObject column(const QString &db, const QString &table, const QString &name)
{
    const QJsonArray rows = DatabaseOracle::query(
        db, u"SELECT * FROM pragma_table_info(?) WHERE name = ?"_s, {table, name});
    // An absent column gives no rows; at(0) is then undefined and turns into an empty object,
    // which callers can test with isEmpty().
    return rows.at(0).toObject();
}

// A JSON null as an invalid variant, for comparisons.
QVariant plain(const QJsonValue &value)
{
    return value.isNull() ? QVariant() : value.toVariant();
}

bool touch(const QString &path)
{
    // The missing parent folders are made first, because opening a file for writing does not
    // create them. The single byte makes sure that the file could really be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// One incoming message, delivered: a row for the status indexes.
Proto::Message deliveredMessage()
{
    Proto::Message message;
    message.setMessageId(1);
    message.setRemoteMessageId(500);
    message.setSenderPkHash(u"pkA"_s);
    message.setReceiverPkHash(u"pkOwn"_s);
    message.setTime(1700000000001);
    message.setStatus(u"delivered"_s);
    message.setIncoming(true);
    message.setText(u"kestrel"_s);
    return message;
}

} // namespace

// A test builds a database at m_path with one or more scripts, runs a single step on it and then
// looks at the result. The order of the checks matters: opening a DatabaseManager creates indexes
// that are missing, so what the step itself left behind has to be read before a manager is opened.
class MigrationStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void factory();
    void attachmentStatesBecomeReady();
    void pinPassesCleared();
    void columnsAdded_data();
    void columnsAdded();
    void contactsHaveMessages();
    void attachmentFileNames();
    void incomingColumn();
    void attachmentIdColumn_data();
    void attachmentIdColumn();
    void attachmentIndexDropped_data();
    void attachmentIndexDropped();
    void urlsFromTexts();
    void urlsPresentAlready();
    void usersFromContacts();
    void membersBecomeOwners();
    void nullTextsEmptied();
    void linksIndexed();
    void downloadedAttachmentsReset();
    void callsDropped_data();
    void callsDropped();
    void messagesUniqueAcrossChats();
    void messageIndexesDropped();
    void statusIndexesPaired();
    void unreadOrderIndexed();
    void unopenableDatabase_data();
    void unopenableDatabase();

private:
    bool fixture(const QString &name) { return DatabaseOracle::runFixture(m_path, name); }
    // Runs the step that starts at the given version directly, without a Migrator. A version that
    // has no step gives false, just as a failed step does. The hooks can be replaced so that a
    // step gets its account data from the test.
    bool step(int from, const MigrationHooks &hooks = defaultMigrationHooks())
    {
        const auto migration = MigrationFactory(hooks).createMigration(m_path, from);
        return migration && migration->execute();
    }
    QJsonArray rows(const QString &sql) { return DatabaseOracle::query(m_path, sql); }
    // For queries with a single column. A row is a JSON object whose keys are sorted, so with
    // several columns this would pick the alphabetically first one, not the first one selected.
    QList<QVariant> values(const QString &sql)
    {
        QList<QVariant> result;
        for (const QJsonValue &row : rows(sql))
            result.append(plain(*row.toObject().begin()));
        return result;
    }
    // The names of a table's indexes, sorted.
    QStringList indexNames(const QString &table)
    {
        QStringList names;
        for (const QVariant &name :
             values(u"SELECT name FROM pragma_index_list('%1')"_s.arg(table)))
            names.append(name.toString());
        names.sort();
        return names;
    }

    QTemporaryDir *m_dir = nullptr;
    // One level below the temporary folder, so that a test can place a file outside the account
    // folder and still have it removed with the rest.
    QString m_account;
    QString m_path;
};

void MigrationStepsTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_account = m_dir->filePath(u"account"_s);
    QVERIFY(QDir().mkpath(m_account));
    m_path = m_account + u"/vorlane.sqlite"_s;
}

void MigrationStepsTest::cleanup()
{
    // downloadedAttachmentsReset() moves the process into the account folder. It has to leave
    // again before the folder is deleted, since some systems refuse to remove the current folder
    // and later tests would otherwise start in one that is gone.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
    m_dir = nullptr;
}

void MigrationStepsTest::factory()
{
    LogCapture log;
    const MigrationFactory factory;
    // Version n is the one a step starts from, so 0 to 21 are the valid values and the last step
    // ends at version 22. That is why 22 itself already gives no step.
    for (int version = 0; version <= 21; ++version)
        QVERIFY2(factory.createMigration(m_path, version), qPrintable(QString::number(version)));
    for (int version : {-1, 22, 23, 1000})
        QVERIFY(!factory.createMigration(m_path, version));
    QVERIFY(log.messages(QtDebugMsg, u"default"_s).contains(u"DB Migration from version: 22"_s));
    // Creating a step must not touch the database. The path was handed out 26 times and still no
    // file exists.
    QVERIFY(!QFileInfo::exists(m_path));
}

void MigrationStepsTest::attachmentStatesBecomeReady()
{
    QVERIFY(fixture(u"attachment_states.sql"_s));
    QVERIFY(step(0));
    // Seen together with the records below, 7 is the column value of Ready and 6 that of Error.
    // The attachment in the error state must not be turned into a ready one.
    QCOMPARE(values(u"SELECT loadingState FROM attachments ORDER BY attachmentId"_s),
             QList<QVariant>({7, 7, 6}));
    DatabaseManager db(m_path);
    QCOMPARE(record<Proto::Attachment>(db.attachments(), 1)->loadingState(),
             Proto::LoadingStateGadget::Ready);
    QCOMPARE(record<Proto::Attachment>(db.attachments(), 3)->loadingState(),
             Proto::LoadingStateGadget::Error);
}

void MigrationStepsTest::pinPassesCleared()
{
    QVERIFY(fixture(u"pin_passes.sql"_s));
    // The second run meets codes that are already empty. A step that is repeated must succeed and
    // leave the same result.
    for (int run = 0; run < 2; ++run) {
        QVERIFY(step(1));
        // UNION ALL is needed here: a plain UNION would merge the two empty strings into one row
        // and the comparison with two values would fail.
        QCOMPARE(values(u"SELECT pinPass FROM contacts UNION ALL SELECT pinPass FROM groups"_s),
                 QList<QVariant>({u""_s, u""_s}));
    }
    DatabaseManager db(m_path);
    QCOMPARE(record<Proto::Contact>(db.contacts(), 1)->pinPass(), QString());
    // The name is checked along with the code, because the step must change one field of the
    // stored object and keep the others.
    QCOMPARE(record<Proto::Contact>(db.contacts(), 1)->name(), u"Alice"_s);
    QCOMPARE(record<Proto::Group>(db.groups(), 1)->pinPass(), QString());
}

void MigrationStepsTest::columnsAdded_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("defaultValue");

    QTest::newRow("2 to 3: lastSeen")
        << 2 << QStringList {u"contacts"_s} << u"lastSeen"_s << QVariant();
    // SQLite reports a column's default as the text of its SQL expression, so the expected value
    // is the string "0" and not a number. An invalid variant in the other rows stands for a column
    // without a default.
    QTest::newRow("3 to 4: hidden") << 3 << QStringList {u"groups"_s, u"contacts"_s, u"chats"_s}
                                    << u"hidden"_s << QVariant(u"0"_s);
    QTest::newRow("10 to 11: muted") << 10 << QStringList {u"chats"_s} << u"muted"_s << QVariant();
}

void MigrationStepsTest::columnsAdded()
{
    QFETCH(int, from);
    QFETCH(QStringList, tables);
    QFETCH(QString, name);
    QFETCH(QVariant, defaultValue);

    QVERIFY(fixture(u"old_columns.sql"_s));
    // The stored objects are compared before and after: adding a column must leave them untouched.
    const QJsonArray contactsBefore = rows(u"SELECT contactId, __object__ FROM contacts"_s);
    QVERIFY(step(from));
    QVERIFY(step(from)); // an existing column fails no step
    for (const QString &table : tables) {
        const QJsonObject info = column(m_path, table, name);
        QVERIFY2(!info.isEmpty(), qPrintable(table));
        QCOMPARE(info.value(u"type"_s).toString(), u"INTEGER"_s);
        QCOMPARE(plain(info.value(u"dflt_value"_s)), defaultValue);
    }
    QCOMPARE(rows(u"SELECT contactId, __object__ FROM contacts"_s), contactsBefore);
}

void MigrationStepsTest::contactsHaveMessages()
{
    QVERIFY(fixture(u"contacts.sql"_s));
    QVERIFY(step(4));
    DatabaseManager db(m_path);
    for (qint64 id : {1, 2}) {
        const auto contact = record<Proto::Contact>(db.contacts(), id);
        QVERIFY(contact);
        QVERIFY(contact->hasMessages());
    }
    QCOMPARE(record<Proto::Contact>(db.contacts(), 2)->name(), u"Bob"_s);
}

void MigrationStepsTest::attachmentFileNames()
{
    QVERIFY(fixture(u"messages_without_file_names.sql"_s));
    QVERIFY(step(5));
    // Messages 2 and 3 must end with an empty string, not NULL. Message 3 shows that an attachment
    // which cannot be found does not make the step fail and that the message keeps its text.
    QCOMPARE(values(u"SELECT attachmentFileName FROM messages ORDER BY messageId"_s),
             QList<QVariant>({u"report.pdf"_s, u""_s, u""_s}));
    DatabaseManager db(m_path);
    QCOMPARE(record<Proto::Message>(db.messages(), 1)->attachmentFileName(), u"report.pdf"_s);
    QCOMPARE(record<Proto::Message>(db.messages(), 3)->text(), u"attachment gone"_s);
    // The new full-text index covers the file name.
    const auto found = db.messages()->load(db.messages()->makeMatchCondition(u"report"_s));
    QCOMPARE(found.size(), 1);
}

void MigrationStepsTest::incomingColumn()
{
    QVERIFY(fixture(u"messages_without_incoming.sql"_s));
    QVERIFY(step(6));
    // The text "NULL" means that the column was declared with an explicit NULL default. A column
    // without a default would give a JSON null here, and so an empty string.
    QCOMPARE(column(m_path, u"messages"_s, u"incoming"_s).value(u"dflt_value"_s).toString(),
             u"NULL"_s);
    // The rewrite filled the new column from the records.
    QCOMPARE(values(u"SELECT incoming FROM messages ORDER BY messageId"_s),
             QList<QVariant>({1, 0}));
}

void MigrationStepsTest::attachmentIdColumn_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<bool>("hadColumn");
    QTest::newRow("missing, one row") << u"messages_v7.sql"_s << false;
    QTest::newRow("missing, no row") << u"messages_v7_empty.sql"_s << false;
    // The script written for step 6 serves again because its messages table already has the
    // attachmentId column.
    QTest::newRow("present") << u"messages_without_incoming.sql"_s << true;
}

void MigrationStepsTest::attachmentIdColumn()
{
    QFETCH(QString, fixtureName);
    QFETCH(bool, hadColumn);
    QVERIFY(fixture(fixtureName));
    // sqlite_master holds the text of the CREATE TABLE statement, and adding a column changes that
    // text. Comparing it before and after shows whether the table was altered.
    const QString schemaBefore
        = values(u"SELECT sql FROM sqlite_master WHERE name = 'messages'"_s).value(0).toString();
    const QJsonArray rowsBefore = rows(u"SELECT messageId FROM messages"_s);

    QVERIFY(step(7));
    QCOMPARE(column(m_path, u"messages"_s, u"attachmentId"_s).value(u"type"_s).toString(),
             u"INTEGER"_s);
    const QString schemaAfter
        = values(u"SELECT sql FROM sqlite_master WHERE name = 'messages'"_s).value(0).toString();
    // The schema must stay the same exactly when the column was there already: equal texts for the
    // "present" row, different ones for the two "missing" rows.
    QCOMPARE(schemaAfter == schemaBefore, hadColumn);
    QCOMPARE(rows(u"SELECT messageId FROM messages"_s), rowsBefore);
}

void MigrationStepsTest::attachmentIndexDropped_data()
{
    QTest::addColumn<bool>("withIndex");
    QTest::newRow("index present") << true;
    QTest::newRow("index missing") << false;
}

void MigrationStepsTest::attachmentIndexDropped()
{
    QFETCH(bool, withIndex);
    QVERIFY(fixture(u"attachment_states.sql"_s));
    // The second script runs on top of the first and adds the index. Without it the step has
    // nothing to drop and must still succeed.
    if (withIndex)
        QVERIFY(fixture(u"attachments_unique_key.sql"_s));
    QVERIFY(step(8));
    const QString indexSql = u"SELECT name FROM sqlite_master WHERE type = 'index' AND name = "
                             u"'idx_attachments_uniqueKey'"_s;
    QVERIFY(rows(indexSql).isEmpty());
    {
        // The step just drops the index. Opening a manager builds it anew on three columns, and
        // the block closes that manager before the result is read.
        DatabaseManager db(m_path);
        QVERIFY(db.attachments()->isInitialized());
    }
    const QJsonArray index
        = rows(u"SELECT name FROM pragma_index_info('idx_attachments_uniqueKey')"_s);
    QCOMPARE(index.size(), 3);
}

void MigrationStepsTest::urlsFromTexts()
{
    QVERIFY(fixture(u"messages_v9.sql"_s));
    // The first message ends with two addresses joined by one space. The apostrophe in the second
    // must come through the update unharmed. A message without an address keeps NULL.
    QVERIFY(step(9));
    // The later links column is missing here, so the rewrite cannot run and the filled urls stay.
    QCOMPARE(
        values(u"SELECT urls FROM messages ORDER BY messageId"_s),
        QList<QVariant>({u"http://kestrel.example/a https://heron.example/it's"_s, QVariant()}));
}

void MigrationStepsTest::urlsPresentAlready()
{
    QVERIFY(fixture(u"messages_with_urls.sql"_s));
    QVERIFY(step(9));
    // With the column already present the texts are not searched again, so urls stays NULL. The
    // full-text table must exist after the step all the same.
    QCOMPARE(values(u"SELECT urls FROM messages"_s), QList<QVariant>({QVariant()}));
    QCOMPARE(rows(u"SELECT name FROM sqlite_master WHERE name = 'messages_fts'"_s).size(), 1);
}

void MigrationStepsTest::usersFromContacts()
{
    QVERIFY(fixture(u"members_v11.sql"_s));
    // The file is named after the key of the contact without a name. An avatar on disk is what
    // sets avatarEdited for that contact further down; Alice has no such file and her flag stays
    // false.
    QVERIFY(touch(m_account + u"/avatars/cQ=="_s));
    MigrationHooks hooks = defaultMigrationHooks();
    const QString avatars = m_account + u"/avatars"_s;
    // The hook stands in for the account lookup, so the test needs no real account. It copies the
    // folder name because the function is stored and called later.
    hooks.firstAccount = [avatars] {
        // The same key as contact 2's "q-_B", in the standard alphabet.
        return std::optional<MigrationAccount>(
            MigrationAccount {u"Own Name"_s, u"Own Org"_s, u"Own Pos"_s, u"q+/B"_s, avatars});
    };
    QVERIFY(step(11, hooks));

    QCOMPARE(values(u"SELECT isFriend FROM groupMember"_s), QVariantList {1});
    QCOMPARE(values(u"SELECT lastSeen FROM groupMember"_s), QVariantList {1700});

    DatabaseManager db(m_path);
    QHash<QString, QSharedPointer<Proto::User>> users;
    QList<qint64> ids;
    for (const auto &object : db.users()->load()) {
        const auto user = QProtobufPersistObject::cast<Proto::User>(object);
        // Users are kept by key, since load() promises no order here. Two users with the same key
        // would collapse into one entry and the size check would notice.
        users.insert(user->pkHash(), user);
        ids.append(user->userId());
    }
    QCOMPARE(users.size(), 3);
    std::sort(ids.begin(), ids.end());
    // The first id is left open and the ids have to be consecutive: a span of 2 with the middle
    // one 1 above the lowest allows just n, n + 1 and n + 2.
    QCOMPARE(ids.last() - ids.first(), qint64(2));
    QCOMPARE(ids[1] - ids[0], qint64(1));

    QCOMPARE(users[u"q+/A"_s]->name(), u"Alice"_s);
    QCOMPARE(users[u"q+/A"_s]->organisation(), u"Acme"_s);
    // The account gives its key as "q+/B" and the contact as "q-_B". The step has to see them as
    // equal across the two base64 alphabets, fill the user from the account and keep the contact's
    // spelling.
    QCOMPARE(users[u"q-_B"_s]->name(), u"Own Name"_s);
    QCOMPARE(users[u"q-_B"_s]->organisation(), u"Own Org"_s);
    QCOMPARE(users[u"q-_B"_s]->position(), u"Own Pos"_s);
    QCOMPARE(users[u"cQ=="_s]->name(), u"Unknown contact"_s);

    const auto alice = record<Proto::Contact>(db.contacts(), 1);
    // The flags are decided field by field: Alice's name and organisation count as edited, her
    // position does not.
    QVERIFY(alice->nameEdited());
    QVERIFY(alice->organizationEdited());
    QVERIFY(!alice->positionEdited());
    QVERIFY(!alice->avatarEdited());
    const auto own = record<Proto::Contact>(db.contacts(), 2);
    QVERIFY(own->organizationEdited() && own->positionEdited());
    const auto unnamed = record<Proto::Contact>(db.contacts(), 3);
    QVERIFY(!unnamed->organizationEdited());
    QVERIFY(unnamed->avatarEdited());

    // The SQL checks above read the columns; this reads the same two values from the stored
    // object, which has to agree with them.
    const auto member = record<Proto::GroupMember>(db.groupMembers(), 1);
    QVERIFY(member->isFriend());
    QCOMPARE(member->lastSeen(), qint64(1700));
}

void MigrationStepsTest::membersBecomeOwners()
{
    QVERIFY(fixture(u"members_v12.sql"_s));
    QVERIFY(step(12));
    // Both the user and the contact must get the placeholder name, and UNION ALL keeps the two
    // equal rows apart.
    QCOMPARE(values(u"SELECT name FROM users UNION ALL SELECT name FROM contacts"_s),
             QList<QVariant>({u"Unknown contact"_s, u"Unknown contact"_s}));
    QCOMPARE(values(u"SELECT permissions FROM groupMember ORDER BY groupMemberId"_s),
             QList<QVariant>({63, 63}));
    DatabaseManager db(m_path);
    // The permissions were read from the column above. Here they are read from the object,
    // together with the role.
    for (qint64 id : {1, 2}) {
        const auto member = record<Proto::GroupMember>(db.groupMembers(), id);
        QCOMPARE(member->role(), u"owner"_s);
        QCOMPARE(member->permissions(), 63);
    }
}

void MigrationStepsTest::nullTextsEmptied()
{
    QVERIFY(fixture(u"null_texts.sql"_s));
    QVERIFY(step(13));
    // NULL becomes an empty string while a value that exists, such as "g2", is left alone. The
    // checks below expect the same of the other columns.
    QCOMPARE(values(u"SELECT groupUuid FROM chats ORDER BY chatId"_s),
             QList<QVariant>({u""_s, u"g2"_s}));
    QCOMPARE(values(u"SELECT pinPass FROM contacts ORDER BY contactId"_s),
             QList<QVariant>({u""_s, u"1234"_s}));
    // Two columns are read at once, so this compares whole row objects through rows(); values()
    // would return just one of them.
    QCOMPARE(rows(u"SELECT groupUuid, urls FROM messages ORDER BY messageId"_s),
             QJsonArray({QJsonObject {{u"groupUuid"_s, u""_s}, {u"urls"_s, u""_s}},
                         QJsonObject {{u"groupUuid"_s, u"g2"_s},
                                      {u"urls"_s, u"http://kestrel.example"_s}}}));
}

void MigrationStepsTest::linksIndexed()
{
    QVERIFY(fixture(u"messages_v14.sql"_s));
    QVERIFY(step(14));
    // The new column has a default of 0, so chats stored before the step count as not being
    // favorites.
    QCOMPARE(column(m_path, u"chats"_s, u"favorites"_s).value(u"dflt_value"_s).toString(), u"0"_s);
    QCOMPARE(values(u"SELECT links FROM messages"_s),
             QList<QVariant>({u"https://kestrel.example/page"_s}));
    DatabaseManager db(m_path);
    QVERIFY(db.chats()->isInitialized());
    QCOMPARE(db.messages()->load(db.messages()->makeMatchCondition(u"kestrel"_s)).size(), 1);
}

void MigrationStepsTest::downloadedAttachmentsReset()
{
    QVERIFY(fixture(u"downloaded_attachments.sql"_s));
    // A relative path in a record is resolved against the current folder, so the process moves to
    // the account folder before the step runs. cleanup() moves it out again.
    QVERIFY(QDir::setCurrent(m_account));
    for (int id = 1; id <= 11; ++id) {
        if (id != 5) // its record names a file outside the account folder instead
            QVERIFY(touch(m_account + u"/files/dec%1.bin"_s.arg(id)));
    }
    // A preview is a second file that belongs to an attachment and has to go along with the
    // decrypted one.
    QVERIFY(touch(m_account + u"/files/preview6.jpg"_s));
    const QString outside = m_dir->filePath(u"outside.bin"_s);
    QVERIFY(touch(outside));

    QVERIFY(step(15));
    // The values stand for attachments 1 to 11 in order. Attachments 3, 5, 6 and 8 end in state 2,
    // and attachment 7 stands at 6, the value of Error. Attachment 5 is among those in state 2
    // although its file lies outside and is not deleted.
    QCOMPARE(values(u"SELECT loadingState FROM attachments ORDER BY attachmentId"_s),
             QList<QVariant>({0, 1, 2, 3, 2, 2, 6, 2, 8, 9, 10}));
    // The folder has to be empty whatever state an attachment ended in: ten decrypted files and
    // one preview are gone.
    QCOMPARE(QDir(m_account + u"/files"_s).entryList(QDir::Files), QStringList());
    QVERIFY2(QFileInfo::exists(outside), "a path outside the account folder was followed");

    DatabaseManager db(m_path);
    for (int id = 1; id <= 11; ++id) {
        const auto attachment = record<Proto::Attachment>(db.attachments(), id);
        QCOMPARE(attachment->bytesLoaded(), qint64(0));
        // The path stays in the record although the file is deleted; the byte count alone goes
        // back to zero.
        QVERIFY(!attachment->decryptedPath().isEmpty());
    }
}

void MigrationStepsTest::callsDropped_data()
{
    QTest::addColumn<int>("from");
    QTest::newRow("16 to 17") << 16;
    QTest::newRow("17 to 18") << 17;
}

void MigrationStepsTest::callsDropped()
{
    QFETCH(int, from);
    QVERIFY(fixture(u"version17.sql"_s));
    // A snapshot of another table: dropping the calls must not change any contact.
    const QJsonArray contacts = rows(u"SELECT * FROM contacts ORDER BY contactId"_s);
    QVERIFY(step(from));
    QVERIFY(rows(u"SELECT name FROM sqlite_master WHERE name = 'calls'"_s).isEmpty());
    QCOMPARE(rows(u"SELECT * FROM contacts ORDER BY contactId"_s), contacts);
}

void MigrationStepsTest::messagesUniqueAcrossChats()
{
    // One sender's message id in a one-to-one chat and again in a group.
    const auto message = [](qint64 id, const QString &group) {
        // The remote id and both key hashes are the same for each record made here. Just the group
        // tells the messages apart, which is the case the old unique key could not hold.
        Proto::Message record;
        record.setMessageId(id);
        record.setRemoteMessageId(1700000000000);
        record.setSenderPkHash(u"pkA"_s);
        record.setReceiverPkHash(u"pkOwn"_s);
        record.setGroupUuid(group);
        record.setText(u"kestrel %1"_s.arg(id));
        return QProtobufPersistObject::create(record);
    };
    { // The database as version 18 left it.
        DatabaseManager db(m_path);
        QVERIFY(db.messages()->isInitialized());
    }
    QVERIFY(fixture(u"messages_unique_key_v18.sql"_s));
    {
        DatabaseManager db(m_path);
        QVERIFY(db.wmessages()->persist({message(1, QString())}));
        // This proves that the old key is in force: the second message is refused although it
        // belongs to a group. It also shows that opening a manager does not replace an index that
        // exists under the same name, which is why a step has to drop it.
        QVERIFY(!db.wmessages()->persist({message(2, u"{group}"_s)}));
    }
    QVERIFY(step(18));
    DatabaseManager db(m_path);
    // The manager opened after the step has built the key with groupUuid in it, so the message
    // refused before is now accepted.
    QVERIFY(db.wmessages()->persist({message(2, u"{group}"_s)}));
    // The same message again in the same chat is still refused.
    QVERIFY(!db.wmessages()->persist({message(3, u"{group}"_s)}));
    // The refused writes must leave nothing behind: there is no row 3, and message 2 is there
    // once.
    QCOMPARE(values(u"SELECT messageId FROM messages ORDER BY messageId"_s),
             QList<QVariant>({1, 2}));
    QCOMPARE(
        values(u"SELECT name FROM pragma_index_info('idx_messages_uniqueKey') ORDER BY seqno"_s),
        QList<QVariant>(
            {u"remoteMessageId"_s, u"groupUuid"_s, u"senderPkHash"_s, u"receiverPkHash"_s}));
    QCOMPARE(record<Proto::Message>(db.messages(), 1)->text(), u"kestrel 1"_s);
}

void MigrationStepsTest::messageIndexesDropped()
{
    // One sender's remote id in a one-to-one chat and in a group, and another message.
    const auto message = [](qint64 id, qint64 remoteId, const QString &group) {
        Proto::Message record;
        record.setMessageId(id);
        record.setRemoteMessageId(remoteId);
        record.setSenderPkHash(u"pkA"_s);
        record.setReceiverPkHash(u"pkOwn"_s);
        record.setGroupUuid(group);
        record.setTime(1700000000000 + id);
        record.setMessageType(u"text"_s);
        record.setText(u"kestrel %1"_s.arg(id));
        record.setLinks(u"kestrel.com/%1"_s.arg(id));
        return QProtobufPersistObject::create(record);
    };
    {
        DatabaseManager db(m_path);
        QVERIFY(db.wmessages()->persist({message(1, 500, QString()), message(2, 500, u"{group}"_s),
                                         message(3, 501, QString())}));
    }
    // Version 19 had the status indexes of version 20 too.
    QVERIFY(fixture(u"status_indexes_v20.sql"_s));
    // The scripts run after the manager above is closed. They bring back old indexes on a table
    // that already has rows, so the step is tried on filled indexes.
    QVERIFY(fixture(u"messages_indexes_v19.sql"_s));
    const auto indexes = [this] {
        return indexNames(u"messages"_s);
    };
    // A check of the set-up: if a script had added nothing, the step would have nothing to drop
    // and the rest would prove little.
    QCOMPARE(indexes().size(), 15);
    const QString everyRow = u"SELECT * FROM messages ORDER BY messageId"_s;
    const QJsonArray before = rows(everyRow);
    QCOMPARE(before.size(), 3);

    QVERIFY(step(19));
    const QStringList kept {u"idx_messages_attachmentId"_s,   u"idx_messages_chatTime"_s,
                            u"idx_messages_expiration"_s,     u"idx_messages_incoming"_s,
                            u"idx_messages_receiverPkHash"_s, u"idx_messages_senderPkHash"_s,
                            u"idx_messages_status"_s,         u"idx_messages_time"_s};
    // The unique key waits for the next manager.
    QCOMPARE(indexes(), kept);
    QCOMPARE(rows(everyRow), before);
    QVERIFY(step(19)); // once more on a database without them: nothing to do

    DatabaseManager db(m_path);
    // Fifteen indexes went down to eight through the step, and the manager adds two that are
    // missing, which makes ten.
    QStringList current
        = kept + QStringList {u"idx_messages_uniqueKey"_s, u"idx_messages_unreadOrder"_s};
    current.sort();
    QCOMPARE(indexes(), current);
    QCOMPARE(
        values(u"SELECT name FROM pragma_index_info('idx_messages_uniqueKey') ORDER BY seqno"_s),
        QList<QVariant>(
            {u"remoteMessageId"_s, u"groupUuid"_s, u"senderPkHash"_s, u"receiverPkHash"_s}));
    QCOMPARE(values(u"PRAGMA integrity_check"_s), QList<QVariant> {u"ok"_s});
    QCOMPARE(rows(everyRow), before);
    // The same entry again is refused; the same remote id in a third chat is not.
    QVERIFY(!db.wmessages()->persist({message(4, 500, u"{group}"_s)}));
    QVERIFY(db.wmessages()->persist({message(5, 500, u"{other}"_s)}));
    QCOMPARE(record<Proto::Message>(db.messages(), 2)->text(), u"kestrel 2"_s);
    // Three messages from the set-up and message 5. The refused message 4 is not counted.
    QCOMPARE(db.messages()->loadCount(), qint64(4));
}

void MigrationStepsTest::statusIndexesPaired()
{
    {
        DatabaseManager db(m_path);
        const Proto::Message message = deliveredMessage();
        Proto::SignalMessage receipt;
        receipt.setMessageId(2);
        receipt.setRemoteMessageId(500);
        receipt.setReceiverPkHash(u"pkA"_s);
        receipt.setTime(1700000000002);
        receipt.setStatus(u"sending"_s);
        QVERIFY(db.wmessages()->persist({QProtobufPersistObject::create(message)}));
        QVERIFY(db.wsignalMessages()->persist({QProtobufPersistObject::create(receipt)}));
    }
    QVERIFY(fixture(u"status_indexes_v20.sql"_s));
    const QStringList oldIndexes {u"idx_messages_incoming"_s, u"idx_messages_status"_s,
                                  u"idx_signalMessages_status"_s, u"idx_signalMessages_time"_s};
    // A function rather than a stored list, because the indexes are looked up again after the step
    // and after the manager has opened.
    const auto present = [&] {
        return QStringList(indexNames(u"messages"_s) + indexNames(u"signalMessages"_s));
    };
    // The old indexes have to be there first; otherwise their absence after the step would say
    // nothing about the step.
    for (const QString &index : oldIndexes)
        QVERIFY2(present().contains(index), qPrintable(index));
    const QString everyRow = u"SELECT * FROM %1 ORDER BY messageId"_s;
    const QJsonArray messagesBefore = rows(everyRow.arg(u"messages"_s));
    const QJsonArray signalsBefore = rows(everyRow.arg(u"signalMessages"_s));
    QCOMPARE(messagesBefore.size(), 1);
    QCOMPARE(signalsBefore.size(), 1);

    QVERIFY(step(20));
    for (const QString &index : oldIndexes)
        QVERIFY2(!present().contains(index), qPrintable(index));
    QVERIFY(step(20)); // once more on a database without them: nothing to do

    // The manager makes the pair's successor of version 22.
    DatabaseManager db(m_path);
    QVERIFY(present().contains(u"idx_messages_unreadOrder"_s));
    QVERIFY(present().contains(u"idx_signalMessages_statusTime"_s));
    // The order of the columns decides which queries an index can serve. Sorted by seqno, status
    // has to come before time, so that rows of one status can be read in order of time.
    QCOMPARE(values(u"SELECT name FROM pragma_index_info('idx_signalMessages_statusTime') "
                    "ORDER BY seqno"_s),
             QList<QVariant>({u"status"_s, u"time"_s}));
    // The integrity check also compares indexes with their tables and gives the single row "ok"
    // when they agree. It follows the manager's opening so that the new indexes are covered.
    QCOMPARE(values(u"PRAGMA integrity_check"_s), QList<QVariant> {u"ok"_s});
    QCOMPARE(rows(everyRow.arg(u"messages"_s)), messagesBefore);
    QCOMPARE(rows(everyRow.arg(u"signalMessages"_s)), signalsBefore);
    QCOMPARE(db.messages()->loadCount(), qint64(1));
    QCOMPARE(db.signalMessages()->loadCount(), qint64(1));
}

void MigrationStepsTest::unreadOrderIndexed()
{
    {
        DatabaseManager db(m_path);
        const Proto::Message message = deliveredMessage();
        QVERIFY(db.wmessages()->persist({QProtobufPersistObject::create(message)}));
    }
    QVERIFY(fixture(u"status_incoming_v21.sql"_s));
    QVERIFY(indexNames(u"messages"_s).contains(u"idx_messages_statusIncoming"_s));
    // The manager above created the current index, so the script has to take it away as well as
    // add the old one. Without this check a leftover could pass for the work of the manager opened
    // later.
    QVERIFY(!indexNames(u"messages"_s).contains(u"idx_messages_unreadOrder"_s));
    const QString everyRow = u"SELECT * FROM messages ORDER BY messageId"_s;
    const QJsonArray before = rows(everyRow);
    QCOMPARE(before.size(), 1);

    QVERIFY(step(21));
    QVERIFY(!indexNames(u"messages"_s).contains(u"idx_messages_statusIncoming"_s));
    QCOMPARE(rows(everyRow), before);
    QVERIFY(step(21)); // once more on a database without it: nothing to do

    DatabaseManager db(m_path);
    // With equality on status, incoming and groupUuid, the index can deliver the matching messages
    // sorted by time, which is why time comes last.
    QCOMPARE(values(u"SELECT name FROM pragma_index_info('idx_messages_unreadOrder') "
                    "ORDER BY seqno"_s),
             QList<QVariant>({u"status"_s, u"incoming"_s, u"groupUuid"_s, u"time"_s}));
    // Opening the manager must not bring the old index back.
    QVERIFY(!indexNames(u"messages"_s).contains(u"idx_messages_statusIncoming"_s));
    QCOMPARE(values(u"PRAGMA integrity_check"_s), QList<QVariant> {u"ok"_s});
    QCOMPARE(rows(everyRow), before);
    QCOMPARE(db.messages()->loadCount(), qint64(1));
}

void MigrationStepsTest::unopenableDatabase_data()
{
    QTest::addColumn<int>("from");
    // Category names are matched as they are logged, and their spelling differs between steps: the
    // rows up to step 10 begin with a small letter, the ones from step 16 on with a capital.
    QTest::addColumn<QString>("category"); // empty: the step writes no warning of its own
    QTest::newRow("5 to 6") << 5 << QString();
    QTest::newRow("7 to 8") << 7 << u"migration_7_8"_s;
    QTest::newRow("8 to 9") << 8 << u"migration_8_9"_s;
    QTest::newRow("9 to 10") << 9 << u"migration_9_10"_s;
    QTest::newRow("10 to 11") << 10 << u"migration_10_11"_s;
    QTest::newRow("11 to 12") << 11 << QString();
    QTest::newRow("12 to 13") << 12 << QString();
    QTest::newRow("13 to 14") << 13 << QString();
    QTest::newRow("14 to 15") << 14 << QString();
    QTest::newRow("16 to 17") << 16 << u"Migration_16_17"_s;
    QTest::newRow("17 to 18") << 17 << u"Migration_17_18"_s;
    QTest::newRow("18 to 19") << 18 << u"Migration_18_19"_s;
    QTest::newRow("19 to 20") << 19 << u"Migration_19_20"_s;
    QTest::newRow("20 to 21") << 20 << u"Migration_20_21"_s;
    QTest::newRow("21 to 22") << 21 << u"Migration_21_22"_s;
}

void MigrationStepsTest::unopenableDatabase()
{
    QFETCH(int, from);
    QFETCH(QString, category);
    // A folder where the database file should be: SQLite cannot open it.
    QVERIFY(QDir().mkpath(m_path));
    LogCapture log;
    QVERIFY(!step(from));
    const QStringList warnings = log.messages(QtWarningMsg, category);
    if (category.isEmpty()) {
        QVERIFY(!log.contains(u"Can't open database"_s));
    } else {
        QCOMPARE(warnings.size(), 1);
        // Just the start of the message is compared, up to the opening of the error text, since
        // that text comes from the database library.
        QVERIFY2(warnings.first().startsWith(u"Can't open database \""_s + m_path + u"\" \"("_s),
                 qPrintable(warnings.first()));
    }
    // A failed step must leave what it found: the folder is neither removed nor replaced by a
    // file.
    QVERIFY(QFileInfo(m_path).isDir());
}

VORLANE_TEST_MAIN(MigrationStepsTest)
#include "MigrationStepsTest.moc"
