#include "foundation/network/DownloadFile.h"

#include "foundation/network/NetworkLogging.h"

#include <QRegularExpression>

#include <optional>

namespace dwel::network {

namespace {

// The first byte position of a "bytes first-last/complete" value (complete may be "*").
std::optional<qint64> rangeStart(const QByteArray &contentRange)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*bytes\s+(\d{1,18})-(\d{1,18})/(\d{1,18}|\*)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(contentRange));
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 first = match.captured(1).toLongLong();
    const qint64 last = match.captured(2).toLongLong();
    if (last < first)
        return std::nullopt;
    if (match.captured(3) != QLatin1String("*") && match.captured(3).toLongLong() <= last)
        return std::nullopt;
    return first;
}

} // namespace

DownloadFile::DownloadFile(const QString &path) : m_file(path) { }

bool DownloadFile::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    m_offset = m_file.size();
    return true;
}

DownloadFile::Answer DownloadFile::accept(int status, const QByteArray &contentRange)
{
    if (m_answer != Undecided)
        return m_answer;

    if (status < 200 || status > 299) {
        m_answer = Keep;
    } else if (status == 206) {
        const std::optional<qint64> start = rangeStart(contentRange);
        if (!start) {
            m_rejection = QStringLiteral("Invalid Content-Range in a partial answer");
            m_answer = Reject;
        } else if (*start != m_offset) {
            m_rejection = QStringLiteral("Content-Range starts at %1, the partial file ends at %2")
                              .arg(*start)
                              .arg(m_offset);
            m_answer = Reject;
        } else {
            m_answer = Store;
        }
    } else if (m_offset == 0) {
        m_answer = Store;
    } else if (status == 200) {
        qCDebug(lcHttpRequestManager) << "DownloadFile: whole body received, restarting the file";
        if (m_file.resize(0)) {
            m_offset = 0;
            m_answer = Store;
        } else {
            m_rejection
                = QStringLiteral("Cannot restart the download file: ") + m_file.errorString();
            m_answer = Reject;
        }
    } else {
        m_rejection = QStringLiteral("Answer %1 does not continue the partial file").arg(status);
        m_answer = Reject;
    }
    if (m_answer == Reject)
        qCCritical(lcHttpRequestManager).noquote() << "DownloadFile:" << m_rejection;
    return m_answer;
}

bool DownloadFile::write(const QByteArray &data)
{
    if (m_file.write(data) == data.size())
        return true;
    m_rejection = QStringLiteral("Failed to write the download file: ") + m_file.errorString();
    qCCritical(lcHttpRequestManager).noquote() << "DownloadFile:" << m_rejection;
    m_answer = Reject;
    return false;
}

void DownloadFile::close()
{
    m_file.close();
}

bool DownloadFile::remove()
{
    return m_file.remove();
}

} // namespace dwel::network
