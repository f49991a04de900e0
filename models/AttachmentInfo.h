#pragma once

#include "models/InfoObject.h"

namespace Proto {
class Attachment;
}

// One stored attachment by id: its transfer state, progress, size (the file's own, not the
// record's size of the encrypted file it travels as: AttachmentPlainSize), file and the last
// transfer error, and the pause, resume and retry of its transfer. The object never runs a
// transfer: it writes the wanted loading state into the record and the transfer queue acts on it;
// the object follows the record and, while it waits for one, the queue's errors. A record it finds
// in Error takes its reason from the queue, which keeps it for the run (a first download that
// failed has one too; after a restart there is none). The kinds (ImageAttachmentInfo,
// VideoAttachmentInfo, VoiceAttachmentInfo, ContactAttachmentInfo, LocationAttachmentInfo) add
// the fields of their sub-record by overriding updateWithAttachmentPtr.
class AttachmentInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(
        QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY attachmentIdChanged)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY messageIdChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(qlonglong size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(State state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool fileExists READ fileExists)
    Q_PROPERTY(int errorCode READ errorCode NOTIFY errorChanged)
    Q_PROPERTY(QString errorCategory READ errorCategory NOTIFY errorChanged)

public:
    // The stored loading states, number for number.
    enum State {
        Encrypting = 0,
        Loading = 1,
        ForcePaused = 2,
        ForceLoading = 3,
        Loaded = 4,
        Decrypted = 5,
        Error = 6,
        Ready = 7,
        Copying = 8,
        Compression = 9,
        None = 10,
    };
    Q_ENUM(State)

    explicit AttachmentInfo(QObject *parent = nullptr);

    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString attachmentId() const { return m_attachmentId; }
    void setAttachmentId(const QString &attachmentId);
    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid);
    QString messageId() const { return m_messageId; }
    void setMessageId(const QString &messageId);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);
    qlonglong size() const { return m_size; }
    void setSize(qlonglong size);
    QString path() const { return m_path; }
    void setPath(const QString &path);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    State state() const { return m_state; }
    void setState(State state);
    // A file lies at path and the transfer is finished.
    bool fileExists() const;
    int errorCode() const { return m_errorCode; }
    QString errorCategory() const { return m_errorCategory; }

    // Retries the attachment from the stage that failed, through the environment's reload;
    // nothing happens while its transfer runs.
    Q_INVOKABLE void reloadAttachment();
    // Pauses (ForcePaused) or resumes (Loading) the transfer.
    Q_INVOKABLE void updateState(AttachmentInfo::State state);

    virtual void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment);
    void update();

signals:
    void validChanged(bool valid);
    void attachmentIdChanged(const QString &attachmentId);
    void uuidChanged(const QString &uuid);
    void messageIdChanged(const QString &messageId);
    void fileNameChanged(const QString &fileName);
    void sizeChanged(qlonglong size);
    void pathChanged(const QString &path);
    void progressChanged(double progress);
    void stateChanged(AttachmentInfo::State state);
    void errorChanged();

protected:
    void environmentSet() override;
    // The common fields, for the kinds' updateWithAttachmentPtr.
    void applyCommon(const Proto::Attachment &attachment);
    qint64 key() const { return m_attachmentId.toLongLong(); }
    // The stored record through the writable persistor; null when there is none.
    QSharedPointer<Proto::Attachment> storedAttachment() const;
    bool storeAttachment(const Proto::Attachment &stored, const Proto::Attachment &attachment);
    void waitForError(bool on);
    // The transfer queue's reason for the record's Error, when it holds one.
    void takeTransferError();
    void clearErrors();

private:
    void onAttachmentChanged(const ObjectPtrVector &records);
    void onAttachmentRemoved(const ObjectIdVector &ids);
    void onAttachmentError(qlonglong attachmentId, int errorCode, const QString &category);

    bool m_valid = false;
    QString m_attachmentId;
    QString m_uuid;
    QString m_messageId;
    QString m_fileName;
    qint64 m_size = 0;
    QString m_path;
    double m_progress = 0;
    State m_state = None;
    int m_errorCode = 0;
    QString m_errorCategory;
    bool m_waitingForError = false;
    QMetaObject::Connection m_errorConnection;
    // What the plain size was read from: the record's encrypted file, its size and key.
    QString m_sizedFrom;
};
