#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dwel::network {

// The file a download is stored in. Bytes already in it are kept: an interrupted download
// continues with a range request, and the answer decides what happens to them.
//
// - 206 whose Content-Range starts exactly where the file ends: appended.
// - 200, or any 2xx to an empty file: the file is restarted with the whole body.
// - Any other 2xx: the answer cannot continue the file; the attempt fails.
// - Other statuses are no file content: their body stays in memory.
class DownloadFile
{
public:
    enum Answer {
        Undecided,
        Store, // the body goes into the file
        Keep, // not file content; the body is kept in memory
        Reject, // the body cannot continue the file
    };

    explicit DownloadFile(const QString &path);

    // Opens for appending, creating the file when missing.
    bool open();
    QString errorString() const { return m_file.errorString(); }

    // Decides once per attempt from the answer's status and Content-Range value.
    Answer accept(int status, const QByteArray &contentRange);
    Answer answer() const { return m_answer; }
    QString rejection() const { return m_rejection; }

    bool write(const QByteArray &data);
    void close();
    bool remove();

private:
    QFile m_file;
    qint64 m_offset = 0;
    Answer m_answer = Undecided;
    QString m_rejection;
};

} // namespace dwel::network
