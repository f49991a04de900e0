#include "models/AttachmentPreviewModel.h"

#include "attachments/media/CompressionParameters.h"
#include "models/ModelEnvironment.h"

#include <QLoggingCategory>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcAttachmentPreviewModel, "attachment_preview_model")
}

namespace vorlane {

AttachmentPreviewModel::AttachmentPreviewModel(QObject *parent) : QAbstractListModel(parent) { }

AttachmentPreviewModel::~AttachmentPreviewModel()
{
    release(m_items);
}

PickedFileCopies *AttachmentPreviewModel::copies()
{
    if (!m_copies)
        if (ModelEnvironment *environment = ModelEnvironment::find(this))
            m_copies = environment->pickedFileCopies();
    return m_copies;
}

AttachmentPreview AttachmentPreviewModel::preview(const QString &path)
{
    return AttachmentPreview(path, copies());
}

void AttachmentPreviewModel::release(const QList<AttachmentPreview> &items)
{
    if (!m_copies)
        return;
    for (const AttachmentPreview &item : items)
        if (!m_handedOn.contains(item.path()))
            m_copies->release(item.path());
}

QList<AttachmentPreview> AttachmentPreviewModel::takeAttachments()
{
    for (const AttachmentPreview &item : std::as_const(m_items))
        m_handedOn.append(item.path());
    return m_items;
}

int AttachmentPreviewModel::rowCount(const QModelIndex &) const
{
    return int(m_items.size());
}

QVariant AttachmentPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_items.size())
        return {};
    const AttachmentPreview &item = m_items.at(index.row());
    switch (role) {
    case PathRole:
        return item.path();
    case TypeRole:
        return int(item.type());
    case NameRole:
        return item.name();
    case SizeRole:
        return item.size();
    case DurationRole:
        return item.duration();
    case ValidRole:
        return !isTooLarge(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> AttachmentPreviewModel::roleNames() const
{
    return {
        {PathRole, "path"},
        {TypeRole, "type"},
        {NameRole, "name"},
        {SizeRole, "size"},
        {DurationRole, "duration"},
        {ValidRole, "valid"},
        {NeedCompressRole, "needCompress"},
        {CompressWidthRole, "compressWidth"},
        {CompressHeightRole, "compressHeight"},
    };
}

QStringList AttachmentPreviewModel::paths() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const AttachmentPreview &item : m_items)
        result.append(item.path());
    return result;
}

void AttachmentPreviewModel::setHasDocument(bool hasDocument)
{
    if (m_hasDocument == hasDocument)
        return;
    m_hasDocument = hasDocument;
    emit hasDocumentChanged(hasDocument);
}

void AttachmentPreviewModel::setHasMedia(bool hasMedia)
{
    if (m_hasMedia == hasMedia)
        return;
    m_hasMedia = hasMedia;
    emit hasMediaChanged(hasMedia);
}

void AttachmentPreviewModel::setFileSizeLimitInMBytes(qint64 limit)
{
    if (m_fileSizeLimitInMBytes == limit)
        return;
    m_fileSizeLimitInMBytes = limit;
    m_byteLimit = limit * 1024 * 1024;
    emit fileSizeLimitInMBytesChanged(limit);
}

void AttachmentPreviewModel::setCompressionParameters(const QString &storedText)
{
    if (m_compressionParameters == storedText && m_fileSizeLimitInMBytes > 0)
        return;
    m_compressionParameters = storedText;
    setFileSizeLimitInMBytes(compressionParametersInForce(storedText).maxFileSizeInMBytes);
    emit compressionParametersChanged(storedText);
}

void AttachmentPreviewModel::setAttachments(const QStringList &paths)
{
    qCDebug(lcAttachmentPreviewModel) << "setAttachments" << paths.size();
    beginResetModel();
    release(std::exchange(m_items, {}));
    for (const QString &path : paths) {
        const AttachmentPreview item = preview(path);
        if (item.type() != AttachmentPreview::Directory)
            m_items.append(item);
    }
    endResetModel();
    validate();
}

void AttachmentPreviewModel::addAttachments(const QStringList &paths)
{
    qCDebug(lcAttachmentPreviewModel) << "addAttachments" << paths.size();
    for (const QString &path : paths) {
        const AttachmentPreview item = preview(path);
        const bool listed
            = std::any_of(m_items.cbegin(), m_items.cend(),
                          [&](const AttachmentPreview &row) { return row.path() == path; });
        if (listed) {
            release({item});
            continue;
        }
        const int row = int(m_items.size());
        beginInsertRows(QModelIndex(), row, row);
        m_items.append(item);
        endInsertRows();
    }
    validate();
    emit attachmentsAdded();
}

void AttachmentPreviewModel::removeAttachment(int index)
{
    qCDebug(lcAttachmentPreviewModel) << "removeAttachment" << index;
    if (index < 0 || index >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    release({m_items.takeAt(index)});
    endRemoveRows();
    validate();
}

void AttachmentPreviewModel::validate()
{
    if (m_items.isEmpty())
        return;
    qsizetype tooLarge = 0;
    bool document = false;
    bool media = false;
    for (const AttachmentPreview &item : std::as_const(m_items)) {
        if (isTooLarge(item))
            ++tooLarge;
        document = document || item.type() == AttachmentPreview::Document;
        media = media || item.type() == AttachmentPreview::Image
            || item.type() == AttachmentPreview::Video;
    }
    setHasDocument(document);
    setHasMedia(media);
    if (tooLarge == m_items.size())
        emit invalidAll();
    else if (tooLarge > 0)
        emit invalidSize();
    else
        emitQuantityOutcome();
}

void AttachmentPreviewModel::validateQuantity()
{
    emitQuantityOutcome();
}

void AttachmentPreviewModel::emitQuantityOutcome()
{
    if (m_items.size() > kMaxQuantity)
        emit invalidQuantity();
    else
        emit ready();
}

void AttachmentPreviewModel::removeInvalid()
{
    beginResetModel();
    QList<AttachmentPreview> dropped;
    m_items.removeIf([this, &dropped](const AttachmentPreview &item) {
        if (isTooLarge(item))
            dropped.append(item);
        return isTooLarge(item);
    });
    endResetModel();
    release(dropped);
    emitQuantityOutcome();
}

void AttachmentPreviewModel::fitAttachmentsQuantity()
{
    if (m_items.size() <= kMaxQuantity)
        return;
    beginRemoveRows(QModelIndex(), kMaxQuantity, int(m_items.size()) - 1);
    release(m_items.mid(kMaxQuantity));
    m_items.resize(kMaxQuantity);
    endRemoveRows();
    emit ready();
}

void AttachmentPreviewModel::move(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size())
        return;
    beginResetModel();
    m_items.move(from, to);
    endResetModel();
}

} // namespace vorlane
