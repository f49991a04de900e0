#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace core {

class DragFileProvider;

// Drags an attachment out of the window as a plain file drag of a decrypted copy. The copies live
// in one private folder (mode 0700, in the temporary location) made on first use and removed with
// this object; each copy is removed as soon as its drag ends. The file name comes from message
// content, so it must be a single path component of its own ("..", separators and control
// characters are refused) and the attachment id a decimal number; a refused or failed drag logs a
// warning and starts nothing. GUI thread.
class DragAndDrop : public QObject
{
    Q_OBJECT

public:
    explicit DragAndDrop(QObject *parent = nullptr);
    ~DragAndDrop() override;

    // Not owned; without one no drag starts.
    void setFileProvider(DragFileProvider *provider) { m_provider = provider; }

    Q_INVOKABLE void startDrag(const QString &attachmentId, const QString &fileName);
    // The decrypted copy for a drag, inside the private folder, named shownName cleaned as a
    // saved copy's (cleanFileName: "", "." and ".." become "untitled"); empty when refused or
    // failed.
    QString prepareFile(const QString &attachmentId, const QString &shownName);
    // Removes a copy prepareFile made (and its attachment's subfolder once empty); other paths
    // are left alone.
    void removeFile(const QString &path);

private:
    DragFileProvider *m_provider = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace core
