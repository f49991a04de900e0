/*
 * Discards the local decrypted copies of attachments and resets their loaded byte count. Files are
 * deleted while the loop runs; the changed records are stored together after it, through the same
 * manager.
 */
#include "database/migrations/Migration_15_16.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "proto/attachment.qpb.h"

#include <QFileInfo>

namespace {
Q_LOGGING_CATEGORY(lcMigration15To16, "Migration_15_16", QtDebugMsg)
}

using State = Proto::LoadingStateGadget::LoadingState;

Migration_15_16::Migration_15_16(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_15_16::execute()
{
    qCDebug(lcMigration15To16) << "Executing migration to version" << 16;
    // The folder of the database file bounds the deletions: a recorded path outside it is left on
    // disk.
    const QString accountFolder = QFileInfo(m_databasePath).absolutePath();
    DatabaseManager db(m_databasePath);
    const auto attachments = db.wattachments()->load({}, {}, -1, -1);
    for (const auto &attachment : MigrationSupport::records<Proto::Attachment>(attachments)) {
        MigrationSupport::removeFileInside(accountFolder, attachment->decryptedPath());
        if (attachment->hasVideo())
            MigrationSupport::removeFileInside(accountFolder, attachment->video().previewPath());
        attachment->setBytesLoaded(0);
        const State state = attachment->loadingState();
        // Other states are kept, though their byte count is zeroed as well.
        if (state == State::Loaded || state == State::Decrypted || state == State::Ready)
            attachment->setLoadingState(State::ForcePaused);
    }
    db.wattachments()->persist(attachments, -1);
    return true;
}
