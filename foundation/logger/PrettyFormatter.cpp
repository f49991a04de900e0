#include "foundation/logger/PrettyFormatter.h"

#include "foundation/logger/DebugMessage.h"

#include <array>
#include <cstring>

namespace dwel::logger {

namespace {

QString typeLetter(QtMsgType type)
{
    static const std::array<QString, 6> letters = {
        QStringLiteral(" "), QStringLiteral("W"), QStringLiteral("E"),
        QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("S"),
    };
    const auto index = static_cast<size_t>(type);
    return index < letters.size() ? letters[index] : QStringLiteral("?");
}

QString categoryPart(const char *category)
{
    static const QString pattern = QStringLiteral("[%1] ");
    if (category && std::strcmp(category, "default") == 0)
        return QString();
    return pattern.arg(QString::fromUtf8(category));
}

} // namespace

QSharedPointer<PrettyFormatter> PrettyFormatter::instance()
{
    static const QSharedPointer<PrettyFormatter> formatter
        = QSharedPointer<PrettyFormatter>::create();
    return formatter;
}

bool PrettyFormatter::process(DebugMessage &message)
{
    static const QString pattern = QStringLiteral("%1 %2 %3%4%5%6");
    static const QString timeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");

    const QString category = categoryPart(message.context.category);
    // One substitution for all six parts, so place markers inside the message
    // (or the category) are never substituted.
    message.formatted = pattern.arg(message.time.toString(timeFormat), typeLetter(message.type),
                                    threadPart(message.threadId), category,
                                    alignmentFill(int(category.size())), message.message);
    return true;
}

void PrettyFormatter::setThreadNumbering(bool enabled)
{
    m_threadNumbering = enabled;
}

void PrettyFormatter::setCategoryWidthLimit(int limit)
{
    m_categoryWidthLimit = limit;
}

QString PrettyFormatter::threadPart(Qt::HANDLE threadId)
{
    static const QString pattern = QStringLiteral("#%1 ");
    if (!m_threadNumbering)
        return QString();

    const int key = static_cast<int>(static_cast<quint32>(reinterpret_cast<quintptr>(threadId)));
    auto it = m_threadNumbers.find(key);
    if (it == m_threadNumbers.end())
        it = m_threadNumbers.insert(key, m_nextThreadNumber++);
    if (m_threadNumbers.size() < 2)
        return QString();

    const int number = it.value();
    QString part = pattern.arg(number);
    if (number == 0)
        part.fill(QLatin1Char(' '));
    return part;
}

QString PrettyFormatter::alignmentFill(int categoryPartLength)
{
    if (m_categoryWidthLimit <= 0)
        return QString();
    if (m_categoryWidth < categoryPartLength && categoryPartLength <= m_categoryWidthLimit)
        m_categoryWidth = categoryPartLength;
    return QString(qMax(m_categoryWidth - categoryPartLength, 0), QLatin1Char(' '));
}

} // namespace dwel::logger
