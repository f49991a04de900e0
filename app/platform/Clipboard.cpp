#include "app/platform/Clipboard.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <utility>

Clipboard::Clipboard(QClipboard *clipboard, ImageSaver saveImage, QObject *parent)
    : QObject(parent), m_clipboard(clipboard), m_saveImage(std::move(saveImage))
{ }

QString Clipboard::text() const
{
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return {};
    // Plain text only: QMimeData::hasText() also answers true for a list of URLs.
    if (data->hasFormat(QStringLiteral("text/plain")))
        return data->text();
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (!urls.isEmpty() && !urls.first().isLocalFile())
            return urls.first().toString();
    }
    return {};
}

void Clipboard::setText(const QString &text)
{
    m_clipboard->setText(text, QClipboard::Clipboard);
}

QList<QUrl> Clipboard::urls() const
{
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return {};
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        return !urls.isEmpty() && urls.first().isLocalFile() ? urls : QList<QUrl>();
    }
    if (data->hasImage() && m_saveImage) {
        const QString path = m_saveImage(qvariant_cast<QImage>(data->imageData()));
        if (!path.isEmpty())
            return {QUrl::fromLocalFile(path)};
    }
    return {};
}

void Clipboard::setUrls(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
}
