#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QClipboard;
class QTemporaryDir;

// The system clipboard for the interface (the root-context property "clipboard"): its text, its
// list of file URLs and whether it holds a picture. Reading never writes anything; a paste asks
// for pasteFiles(), which writes a picture to a file of its own in a private temporary folder.
// Those files go when discardPasted() names them (an attachment preview closed unsent, or the
// attachment pipeline holding its own copy) and, at the latest, with this object. The change
// signals follow the system clipboard. The clipboard is not owned. GUI thread.
class Clipboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QList<QUrl> urls READ urls WRITE setUrls NOTIFY urlsChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)

public:
    explicit Clipboard(QClipboard *clipboard, QObject *parent = nullptr);
    ~Clipboard() override;

    // The text; else the first URL's string form when it is not a local file; else empty.
    QString text() const;
    void setText(const QString &text);
    // The URLs when the first is a local file; else empty.
    QList<QUrl> urls() const;
    void setUrls(const QList<QUrl> &urls);
    // A picture and no URLs: what pasteFiles() turns into a file.
    bool hasImage() const;

    // What a paste hands to an attachment preview, as URL strings: the local files of urls
    // without the folders among them; without URLs, the picture written as a JPEG named
    // "image_<local time>.jpg" (numbered when the name is taken), readable by the user alone;
    // empty when there is neither or the picture cannot be written.
    Q_INVOKABLE QStringList pasteFiles();
    // Removes the files among these (URL strings or paths) that pasteFiles() wrote; any other
    // file is left alone.
    Q_INVOKABLE void discardPasted(const QStringList &files);
    // The private folder of the pictures written so far; empty before the first.
    QString pastedFolder() const;

signals:
    void textChanged();
    void urlsChanged(QList<QUrl> urls);
    void hasImageChanged();

private:
    QString writeImage();

    QClipboard *m_clipboard;
    std::unique_ptr<QTemporaryDir> m_folder;
    QSet<QString> m_pasted;
};
