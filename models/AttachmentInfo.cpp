/*
 * Mirrors one attachment record into properties and writes the user's wanted loading state back to
 * it. Setting the id or the environment loads the record through update(); later changes arrive
 * from the persistor, and both paths meet in the virtual updateWithAttachmentPtr(), where
 * applyCommon() runs the setters. updateState() changes only the record, so the visible state
 * follows when the change is reported back. Transfer errors come either from a signal that is
 * connected while one is awaited, or by asking the environment when a record enters Error.
 */
#include "models/AttachmentInfo.h"

#include "attachments/AttachmentPlainSize.h"
#include "database/DatabaseManager.h"
#include "models/InfoEnvironment.h"
#include "models/ModelValues.h"

#include "proto/attachment.qpb.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAttachmentInfo, "attachmentinfo")

using dwel::persistor::QProtobufPersistObject;

AttachmentInfo::AttachmentInfo(QObject *parent) : InfoObject(parent)
{
    // The id and the environment may be set in either order: update() returns while one of them is
    // missing, and whichever comes second triggers the load.
    connect(this, &AttachmentInfo::attachmentIdChanged, this, &AttachmentInfo::update);
}

void AttachmentInfo::environmentSet()
{
    if (!db())
        return;
    const auto changed = [this](const ObjectPtrVector &records) {
        onAttachmentChanged(records);
    };
    // Following starts before the first read, so a change made between the two is not missed.
    follow(db()->attachments(), changed, changed,
           [this](const ObjectIdVector &ids) { onAttachmentRemoved(ids); });
    update();
}

void AttachmentInfo::update()
{
    // An empty id would turn into key 0 through toLongLong() and be looked up as if it were a real
    // one.
    if (m_attachmentId.isEmpty() || !db())
        return;
    const auto attachment
        = QProtobufPersistObject::cast<Proto::Attachment>(db()->attachments()->loadById(key()));
    if (attachment)
        updateWithAttachmentPtr(attachment);
    else
        setValid(false);
}

void AttachmentInfo::updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment)
{
    if (attachment)
        applyCommon(*attachment);
}

// The order of the setters matters to listeners. The path is set before the state, so fileExists()
// called from stateChanged sees the new path, and valid comes last, when the other fields are
// filled. Progress is divided as double: 512 of 2048 bytes give 0.25, where integer division would
// give 0.
void AttachmentInfo::applyCommon(const Proto::Attachment &attachment)
{
    setUuid(attachment.uuid());
    setMessageId(ModelValues::idText(attachment.messageId()));
    setFileName(attachment.fileName());
    // Read once per file and size: the transfer's progress rewrites the record many times.
    const QString sizedFrom = attachment.encryptedPath() + u'|' + QString::number(attachment.size())
        + u'|' + attachment.aesKey();
    // The separators keep the parts distinct: path "a1" with size 2 and path "a" with size 12
    // would otherwise both begin "a12".
    if (sizedFrom != m_sizedFrom) {
        m_sizedFrom = sizedFrom;
        setSize(vorlane::AttachmentPlainSize::of(attachment));
    }
    setPath(attachment.encryptedPath());
    // An empty file has nothing left to load; a quotient without a value would reach the bar.
    setProgress(attachment.size() > 0 ? double(attachment.bytesLoaded()) / attachment.size() : 0.0);
    // Taken before setState() overwrites it, so that the reason is fetched on entering Error and
    // not again at each rewrite of a record that is already there.
    const State before = m_state;
    setState(State(int(attachment.loadingState())));
    // A transfer that failed on its own (no retry waited for its error) gives its reason too.
    if (m_state == Error && before != Error)
        takeTransferError();
    setValid(true);
}

// The records reported may belong to other attachments; when none has this id, nothing changes.
void AttachmentInfo::onAttachmentChanged(const ObjectPtrVector &records)
{
    if (m_attachmentId.isEmpty())
        return;
    const qint64 id = key();
    const auto attachment = firstMatch<Proto::Attachment>(
        records, [id](const Proto::Attachment &a) { return a.attachmentId() == id; });
    if (attachment)
        updateWithAttachmentPtr(attachment);
}

// Only valid falls; the id and the last values stay, and a later change report for the same id
// makes the object valid again.
void AttachmentInfo::onAttachmentRemoved(const ObjectIdVector &ids)
{
    if (!m_attachmentId.isEmpty() && holdsId(ids, key()))
        setValid(false);
}

QSharedPointer<Proto::Attachment> AttachmentInfo::storedAttachment() const
{
    return db()
        ? QProtobufPersistObject::cast<Proto::Attachment>(db()->wattachments()->loadById(key()))
        : QSharedPointer<Proto::Attachment>();
}

// stored is the record as read and attachment the altered copy to compare with it. db() is not
// tested here: the caller must hold a record from storedAttachment(), which is null without a
// database.
bool AttachmentInfo::storeAttachment(const Proto::Attachment &stored,
                                     const Proto::Attachment &attachment)
{
    const bool ok = storeIfChanged(db()->wattachments(), stored, attachment);
    if (!ok)
        qCWarning(lcAttachmentInfo) << "storeAttachment: not stored" << attachment.attachmentId();
    return ok;
}

void AttachmentInfo::reloadAttachment()
{
    qCDebug(lcAttachmentInfo) << "reloadAttachment" << m_attachmentId << m_valid;
    if (!m_valid || !infoEnvironment())
        return;
    // The pipeline chooses the stage; a transfer still running is left alone there.
    waitForError(true);
    // A refused reload undoes the wait and leaves the earlier error on show; only an accepted one
    // clears it.
    if (!infoEnvironment()->reloadAttachment(key())) {
        waitForError(false);
        return;
    }
    clearErrors();
}

void AttachmentInfo::updateState(AttachmentInfo::State state)
{
    qCDebug(lcAttachmentInfo) << "updateState" << m_attachmentId << m_valid << m_state << state;
    if (!m_valid)
        return;
    // The record is read afresh and only its loading state altered, so that progress or paths
    // written meanwhile are not replaced by the values shown here.
    const auto stored = storedAttachment();
    if (!stored)
        return;
    qCDebug(lcAttachmentInfo) << "updateState" << stored->attachmentId() << state;
    // m_state is still the state before the request, so this covers leaving a pause or a finished
    // transfer; pausing a transfer in Loading awaits no error.
    if (m_state == ForcePaused || m_state == Loaded)
        waitForError(true);
    Proto::Attachment attachment = *stored;
    attachment.setLoadingState(Proto::LoadingStateGadget::LoadingState(int(state)));
    storeAttachment(*stored, attachment);
}

void AttachmentInfo::waitForError(bool on)
{
    // Dropping the old connection first keeps at most one, however often waiting is switched on;
    // two would run onAttachmentError() twice for one error.
    disconnect(m_errorConnection);
    m_errorConnection = {};
    if (on && infoEnvironment())
        m_errorConnection = connect(infoEnvironment()->infoEvents(), &InfoEvents::attachmentError,
                                    this, &AttachmentInfo::onAttachmentError);
    m_waitingForError = on;
}

void AttachmentInfo::takeTransferError()
{
    int code = 0;
    QString category;
    if (!infoEnvironment() || !infoEnvironment()->transferError(key(), &code, &category))
        return;
    // The same reason again is not announced, and when the environment has none, the error already
    // shown is kept.
    if (code == m_errorCode && category == m_errorCategory)
        return;
    m_errorCode = code;
    m_errorCategory = category;
    emit errorChanged();
}

void AttachmentInfo::clearErrors()
{
    m_errorCode = 0;
    m_errorCategory.clear();
    emit errorChanged();
}

void AttachmentInfo::onAttachmentError(qlonglong attachmentId, int errorCode,
                                       const QString &category)
{
    // The signal reports errors of other attachments too; those must not end the wait, so the id
    // is checked before it is switched off.
    if (attachmentId != key())
        return;
    qCDebug(lcAttachmentInfo) << "onAttachmentError" << attachmentId << errorCode << category;
    waitForError(false);
    m_errorCode = errorCode;
    m_errorCategory = category;
    emit errorChanged();
}

// The state and path are tested first, so the disk is asked only for a Loaded attachment. The
// property has no change signal, so a file deleted later shows only when the value is read again.
bool AttachmentInfo::fileExists() const
{
    return m_state == Loaded && !m_path.isEmpty() && QFileInfo(m_path).isFile();
}

void AttachmentInfo::setState(State state)
{
    // Logged on a change only: every progress step of a transfer passes here.
    if (state == m_state)
        return;
    qCDebug(lcAttachmentInfo) << "setState" << m_attachmentId << m_state << state;
    // m_state still holds the old state here, so the test means "leaving Loaded"; it has to stand
    // before the assignment.
    if (m_state == Loaded && m_waitingForError)
        waitForError(false);
    m_state = state;
    emit stateChanged(state);
}

void AttachmentInfo::setValid(bool valid)
{
    if (assign(m_valid, valid))
        emit validChanged(valid);
}

// The signal runs update() through the constructor's connection, so on the object's own thread the
// record is already loaded when this returns.
void AttachmentInfo::setAttachmentId(const QString &attachmentId)
{
    if (assign(m_attachmentId, attachmentId))
        emit attachmentIdChanged(attachmentId);
}

void AttachmentInfo::setUuid(const QString &uuid)
{
    if (assign(m_uuid, uuid))
        emit uuidChanged(uuid);
}

void AttachmentInfo::setMessageId(const QString &messageId)
{
    if (assign(m_messageId, messageId))
        emit messageIdChanged(messageId);
}

void AttachmentInfo::setFileName(const QString &fileName)
{
    if (assign(m_fileName, fileName))
        emit fileNameChanged(fileName);
}

void AttachmentInfo::setSize(qlonglong size)
{
    if (assign(m_size, qint64(size)))
        emit sizeChanged(size);
}

void AttachmentInfo::setPath(const QString &path)
{
    if (assign(m_path, path))
        emit pathChanged(path);
}

void AttachmentInfo::setProgress(double progress)
{
    // qFuzzyCompare is relative, so 1e-13 and 0.0 differ under it; the second test counts both as
    // zero. A step from 0.25 to 0.26 passes and is announced.
    if (qFuzzyCompare(progress, m_progress) || (qFuzzyIsNull(progress) && qFuzzyIsNull(m_progress)))
        return;
    m_progress = progress;
    emit progressChanged(progress);
}
