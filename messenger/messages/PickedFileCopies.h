#pragma once

#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vorlane {

// The private copies an attachment preview makes of picked files that may not stay where they
// are (AttachmentPreview). They live in one folder of the temporary location (mode 0700, named
// after this process), each copy owner-only in a subfolder of its own under its file's name, so
// that equal names never meet. A copy goes when release() names it (its preview closed without
// sending it, or the attachment pipeline holds its own copy) and, at the latest, with this
// object; the folders of earlier runs whose process has ended go when the next one is made. GUI
// thread; log category "pickedfilecopies".
class PickedFileCopies
{
public:
    // tempFolder: where the folder goes (the system's temporary location when empty).
    explicit PickedFileCopies(const QString &tempFolder = {});
    ~PickedFileCopies();
    PickedFileCopies(const PickedFileCopies &) = delete;
    PickedFileCopies &operator=(const PickedFileCopies &) = delete;

    // The copy's path; empty when it cannot be made.
    QString copy(const QString &source);
    // Removes a copy made here, named by its path or a local-file URL; any other file is left.
    void release(const QString &file);
    bool holds(const QString &file) const;
    // The folder of the copies; empty before the first.
    QString folder() const;

    static constexpr const char *kFolderPrefix = "vorlane-picked-";

private:
    static QString pathOf(const QString &file);
    void removeLeftovers() const;

    const QString m_tempFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
    QSet<QString> m_copies;
    int m_made = 0;
};

} // namespace vorlane
