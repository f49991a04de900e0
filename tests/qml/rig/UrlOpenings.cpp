/*
 * While an object of this class lives, QDesktopServices passes addresses of the listed schemes to
 * its open slot; other schemes are not caught. The handlers belong to the whole process, so a
 * second object would take them over from the first.
 */
#include "UrlOpenings.h"

#include "RigTools.h"

#include "fakes/Journal.h"

#include <QDesktopServices>
#include <QStringList>

namespace {

// Constructor and destructor share this list, so each handler set is also removed.
const QStringList &schemes()
{
    static const QStringList names {QStringLiteral("http"),   QStringLiteral("https"),
                                    QStringLiteral("file"),   QStringLiteral("ftp"),
                                    QStringLiteral("mailto"), QStringLiteral("javascript"),
                                    QStringLiteral("data"),   QStringLiteral("vorlane"),
                                    QStringLiteral("smb"),    QStringLiteral("tavrel")};
    return names;
}

} // namespace

UrlOpenings::UrlOpenings(Journal *journal, RigTools *tools, QObject *parent)
    : QObject(parent), m_journal(journal), m_tools(tools)
{
    // Qt finds the slot by this name at run time; renaming open means changing the string too.
    for (const QString &scheme : schemes())
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlOpenings::~UrlOpenings()
{
    for (const QString &scheme : schemes())
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlOpenings::open(const QUrl &url)
{
    // Fully encoded, so a space in the address is journalled as %20.
    m_journal->record(QStringLiteral("desktop"), QStringLiteral("openUrl"),
                      {url.toString(QUrl::FullyEncoded)});
    m_tools->captureOpenedUrl(url);
}
