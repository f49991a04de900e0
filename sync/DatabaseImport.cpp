#include "sync/DatabaseImport.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"
#include "sync/ImportBackup.h"
#include "sync/SyncLogging.h"
#include "sync/SyncManager.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace vorlane {

namespace {

// A file written anew keeps next to no free pages; one that held much before the import (tables
// emptied by an earlier linking) is compacted, on the import's thread: a VACUUM rewrites the whole
// file, which the window's thread must not wait for.
bool compactWhenSparse(const dwel::persistor::PersistorDatabasePtr &database)
{
    const int pages = database->execAndGetInt("PRAGMA page_count;");
    const int free = database->execAndGetInt("PRAGMA freelist_count;");
    return free * 4 <= pages || database->vacuum();
}

// The filter in place before an import quieted the persistor; null while none is quieted.
QLoggingCategory::CategoryFilter programFilter = nullptr;

void quietPersistor(QLoggingCategory *category)
{
    programFilter(category);
    const QLatin1String name(category->categoryName());
    if (name == QLatin1String("dwel.persistor") || name == QLatin1String("dwel.persistor.bind"))
        category->setEnabled(QtDebugMsg, false);
}

// The persistor's debug lines (a line per record) stay out of the log while an import runs, on
// top of the rules the program set; afterwards those rules hold again, unchanged.
void setPersistorLogging(bool on)
{
    if (!on && !programFilter) {
        // installFilter runs the new filter before it returns the one it replaces: that one is
        // taken first, the default filter standing in for the moment.
        programFilter = QLoggingCategory::installFilter(nullptr);
        QLoggingCategory::installFilter(&quietPersistor);
    } else if (on && programFilter) {
        QLoggingCategory::installFilter(programFilter);
        programFilter = nullptr;
    }
}

} // namespace

DatabaseImport::DatabaseImport(SyncManager *sync, Account *account, DatabaseManager *db,
                               NetworkManager *net, AvatarStorage *avatars,
                               const QString &supportPkHash, QObject *parent)
    : QObject(parent), m_sync(sync), m_account(account), m_db(db), m_net(net), m_avatars(avatars),
      m_supportPkHash(supportPkHash), m_pool(new QThreadPool(this))
{
    connect(sync, &SyncManager::databaseImportRequested, this, &DatabaseImport::start);
}

DatabaseImport::~DatabaseImport()
{
    m_task.waitForFinished();
}

void DatabaseImport::start(const QString &filePath)
{
    qCDebug(lcSync) << "importDatabase" << filePath;
    if (m_task.isRunning()) {
        qCWarning(lcSync) << "importDatabase"
                          << "an import is running already";
        return;
    }
    setPersistorLogging(false);
    m_db->setSilent(true);
    MainDeviceImport::Context context;
    context.db = m_db;
    // The own hash in standard Base64, as the messenger hands it out.
    context.ownPkHash = QString::fromLatin1(
        QByteArray::fromBase64(m_net->api()->pkHash(), QByteArray::Base64UrlEncoding).toBase64());
    context.supportPkHash = m_supportPkHash;
    context.unknownContactName = MigrationSupport::unknownContactName();
    context.pool = m_pool;
    m_task = QtConcurrent::run(m_pool, [this, filePath, context] {
        const ImportOutcome outcome = runTask(filePath, context);
        // The PINs' salts and the keys were made here: the pool thread may outlive OpenSSL.
        CryptoEngine::releaseThreadState();
        QMetaObject::invokeMethod(
            this, [this, outcome] { complete(outcome); }, Qt::QueuedConnection);
    });
}

bool DatabaseImport::held(const std::function<bool()> &work) const
{
    const WriteHold hold(m_db);
    return work();
}

ImportOutcome DatabaseImport::runTask(const QString &filePath,
                                      const MainDeviceImport::Context &context)
{
    ImportOutcome outcome;
    // Read by this task's thread alone.
    const auto source = dwel::persistor::PersistorDatabase::createDatabase(
        filePath, dwel::persistor::PersistorDatabase::OneThread);
    if (!source->open()) {
        qCWarning(lcSync) << "Can't open database" << filePath << source->lastError().toString();
        return outcome;
    }
    ImportBackup backup(m_db->writableDatabase(), m_db->databasePath());
    // The copy is taken and put back under the hold; the run between holds the writes step by
    // step, so writers of other threads wait at most one step. What they wrote in between goes
    // with a run that is put back.
    if (held([&] { return backup.create(); })) {
        outcome = MainDeviceImport(source, context).run();
        if (outcome.ok) {
            held([&] { return compactWhenSparse(m_db->writableDatabase()); });
            for (const auto &[id, image] : std::as_const(outcome.avatars))
                m_avatars->saveImage(id, image, false);
            for (const auto &[hash, key] : std::as_const(outcome.publicKeys))
                m_net->cryptoEngine()->savePubkey(hash, key);
            if (outcome.leftOut == 0) {
                backup.discard();
                backup.removeKept();
            } else {
                qCWarning(lcSync) << "importDatabase" << outcome.leftOut
                                  << "of the main device's records left out; the account "
                                     "database as it was before is kept";
                backup.keep();
            }
        } else {
            qCWarning(lcSync) << "importDatabase"
                              << "stopped; the account database is put back";
            held([&] { return backup.restore(); });
        }
    }
    source->close();
    return outcome;
}

void DatabaseImport::complete(const ImportOutcome &outcome)
{
    m_db->setSilent(false);
    // A linking reset meanwhile takes nothing of the main device's account: the sync manager
    // refuses the result and wipes what the run wrote.
    const bool awaited = m_sync->status() == SyncManager::Importing;
    if (outcome.ok && awaited) {
        if (outcome.hasProfile) {
            m_account->setUserName(outcome.userName);
            m_account->setUserOrganization(outcome.userOrganization);
            m_account->setUserPosition(outcome.userPosition);
        }
        if (outcome.hasFriendRequestTemplate)
            m_account->setFriendRequestTemplate(outcome.friendRequestTemplate);
    }
    const bool done = m_sync->finishImport(outcome.ok, outcome.currentUserPkHash, outcome.leftOut)
        && outcome.ok;
    if (done) {
        CryptoEngine *crypto = m_net->cryptoEngine();
        qCDebug(lcSync) << "importDatabase"
                        << "crypto self pkHash:" << crypto->pkHash();
        qCDebug(lcSync) << "importDatabase"
                        << "crypto sync pkHash:" << crypto->pkHashSync();
        qCDebug(lcSync) << "importDatabase"
                        << "acc sync pkHash:" << m_account->syncPkHash();
        qCDebug(lcSync) << "importDatabase"
                        << "acc sync id set:" << !m_account->syncId().isEmpty();
    }
    setPersistorLogging(true);
    emit finished(done);
}

} // namespace vorlane
