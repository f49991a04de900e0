#include "LogCapture.h"

namespace {

LogCapture *activeCapture = nullptr;

} // namespace

LogCapture::LogCapture()
{
    activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    activeCapture = nullptr;
}

QStringList LogCapture::lines() const
{
    return m_lines;
}

bool LogCapture::contains(const QString &text) const
{
    for (const QString &line : m_lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    m_lines.clear();
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!activeCapture)
        return;
    const QString category
        = context.category ? QString::fromUtf8(context.category) : QStringLiteral("default");
    activeCapture->m_lines.append(category + QStringLiteral(": ") + text);
    if (activeCapture->m_previous)
        activeCapture->m_previous(type, context, text);
}
