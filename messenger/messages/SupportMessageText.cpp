/*
 * Builds the text of a support message from the user's words, facts about the system and build,
 * and a translated closing line; compose joins the three.
 */
#include "messenger/messages/SupportMessageText.h"

#include "foundation/BuildVersion.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>

namespace vorlane::SupportMessageText {

QString technicalBlock()
{
    return QStringLiteral("Locale: ") + QLocale::system().name() + QStringLiteral(" Time zone: ")
        + QString::fromLatin1(QTimeZone::systemTimeZoneId()) + QLatin1Char('\n')
        + QStringLiteral("App version: ") + QLatin1String(build::version) + QLatin1Char('_')
        + QLatin1String(build::buildNumberText) + QLatin1Char('\n') + QStringLiteral("OS: ")
        + QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture()
        + QLatin1Char('\n');
}

QString footer()
{
    static const char id[] = "Sync.SupportMessage.TemplateText";
    const QString text = qtTrId(id);
    // qtTrId returns the id itself when no loaded translation has it, so a result equal to the id
    // selects the English text.
    return text == QLatin1String(id)
        ? QStringLiteral("This message was sent from the Desktop client during synchronization. "
                         "No reply is necessary.")
        : text;
}

// The technical block already ends with a line feed, so one more makes the empty line before the
// footer.
QString compose(const QString &message)
{
    // One pass: a "%2" in the user's words stays as typed.
    return message + QStringLiteral("\n\n") + technicalBlock() + QLatin1Char('\n') + footer();
}

} // namespace vorlane::SupportMessageText
