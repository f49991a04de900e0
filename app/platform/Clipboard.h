#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QClipboard;
class QImage;

// The system clipboard for the interface (the root-context property "clipboard"): its text and
// its list of file URLs. An image on the clipboard reads as one file URL: each read of urls hands
// the image to the image saver (the messenger's file manager, which writes a JPEG into the account
// folder and answers its path, or an empty string on failure). The change signals are never
// emitted by the class itself; bindings read the clipboard when evaluated. Neither the clipboard
// nor the saver is owned. GUI thread.
class Clipboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QList<QUrl> urls READ urls WRITE setUrls NOTIFY urlsChanged)

public:
    using ImageSaver = std::function<QString(const QImage &)>;

    Clipboard(QClipboard *clipboard, ImageSaver saveImage, QObject *parent = nullptr);

    // The text; else the first URL's string form when it is not a local file; else empty.
    QString text() const;
    void setText(const QString &text);
    // The URLs when the first is a local file; else the saved image's file; else empty.
    QList<QUrl> urls() const;
    void setUrls(const QList<QUrl> &urls);

signals:
    void textChanged();
    void urlsChanged(QList<QUrl> urls);

private:
    QClipboard *m_clipboard;
    ImageSaver m_saveImage;
};
