#pragma once

#include "messenger/messages/AttachmentPreview.h"
#include "messenger/messages/PickedFileCopies.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace vorlane {

// The files picked for one send, in display and sending order, checked against a per-file size
// limit and a limit of 50 files. Every check ends in exactly one outcome signal, which the
// attachment popup answers; the outcome is not kept. The private copies its rows made
// (AttachmentPreview, in the PickedFileCopies of the messenger the engine's environment gives, or
// of setPickedFileCopies) go with the rows, unless takeAttachments() handed them on to a send.
// GUI thread; log category "attachment_preview_model".
class AttachmentPreviewModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList paths READ paths)
    Q_PROPERTY(QList<vorlane::AttachmentPreview> attachments READ attachments)
    Q_PROPERTY(bool hasDocument READ hasDocument WRITE setHasDocument NOTIFY hasDocumentChanged)
    Q_PROPERTY(bool hasMedia READ hasMedia WRITE setHasMedia NOTIFY hasMediaChanged)
    Q_PROPERTY(qint64 fileSizeLimitInMBytes READ fileSizeLimitInMBytes WRITE
                   setFileSizeLimitInMBytes NOTIFY fileSizeLimitInMBytesChanged)
    // The account's stored compression parameters (JSON text): setting them sets the size limit
    // in force (the default limit while the text is empty or names none).
    Q_PROPERTY(QString compressionParameters READ compressionParameters WRITE
                   setCompressionParameters NOTIFY compressionParametersChanged)

public:
    enum SizeError {
        InvalidQuantity = 0,
        InvalidSize = 1,
        InvalidSizeAll = 2,
    };
    Q_ENUM(SizeError)

    enum Roles {
        PathRole = Qt::UserRole + 1,
        TypeRole,
        NameRole,
        SizeRole,
        DurationRole,
        ValidRole,
        // Named for the interface; they carry no value.
        NeedCompressRole,
        CompressWidthRole,
        CompressHeightRole,
    };
    Q_ENUM(Roles)

    static constexpr int kMaxQuantity = 50;

    explicit AttachmentPreviewModel(QObject *parent = nullptr);
    ~AttachmentPreviewModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Q_INVOKABLE QHash<int, QByteArray> roleNames() const override;

    QStringList paths() const;
    QList<AttachmentPreview> attachments() const { return m_items; }
    // The rows for a send: the copies they name are the send's from now on.
    Q_INVOKABLE QList<vorlane::AttachmentPreview> takeAttachments();
    // Where rows put their copies (not owned); without one, the environment's.
    void setPickedFileCopies(PickedFileCopies *copies) { m_copies = copies; }
    bool hasDocument() const { return m_hasDocument; }
    bool hasMedia() const { return m_hasMedia; }
    qint64 fileSizeLimitInMBytes() const { return m_fileSizeLimitInMBytes; }

    void setHasDocument(bool hasDocument);
    void setHasMedia(bool hasMedia);
    // Does not check the rows again.
    void setFileSizeLimitInMBytes(qint64 limit);
    QString compressionParameters() const { return m_compressionParameters; }
    // Does not check the rows again.
    void setCompressionParameters(const QString &storedText);

    // Replaces the rows (directories left out, equal paths kept), then validate().
    Q_INVOKABLE void setAttachments(const QStringList &paths);
    // Appends the paths not listed yet, then validate() and attachmentsAdded.
    Q_INVOKABLE void addAttachments(const QStringList &paths);
    Q_INVOKABLE void removeAttachment(int index);
    // Stores hasDocument and hasMedia, then one of invalidAll, invalidSize, invalidQuantity or
    // ready, in that order of precedence; nothing at all with no rows.
    Q_INVOKABLE void validate();
    Q_INVOKABLE void validateQuantity();
    // Drops the rows over the size limit, then ready or invalidQuantity.
    Q_INVOKABLE void removeInvalid();
    // Keeps the first 50 rows and emits ready; nothing with 50 or fewer.
    Q_INVOKABLE void fitAttachmentsQuantity();
    Q_INVOKABLE void move(int from, int to);

signals:
    void hasDocumentChanged(bool hasDocument);
    void hasMediaChanged(bool hasMedia);
    void fileSizeLimitInMBytesChanged(qlonglong limit);
    void compressionParametersChanged(const QString &storedText);
    void attachmentsAdded();
    void invalidQuantity();
    void invalidSize();
    void invalidAll();
    void ready();

private:
    bool isTooLarge(const AttachmentPreview &item) const { return item.size() > m_byteLimit; }
    void emitQuantityOutcome();
    PickedFileCopies *copies();
    AttachmentPreview preview(const QString &path);
    // Removes the copies of rows that leave the model unsent.
    void release(const QList<AttachmentPreview> &items);

    QList<AttachmentPreview> m_items;
    PickedFileCopies *m_copies = nullptr;
    QStringList m_handedOn; // paths of rows takeAttachments() gave away
    QString m_compressionParameters;
    qint64 m_fileSizeLimitInMBytes = 0;
    qint64 m_byteLimit = 0;
    bool m_hasDocument = false;
    bool m_hasMedia = false;
};

} // namespace vorlane
