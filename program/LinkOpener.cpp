#include "program/LinkOpener.h"

#include "contacts/LinkChecker.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcLinkOpener, "linkopener")

LinkOpener::LinkOpener(QObject *parent) : QObject(parent) { }

void LinkOpener::setChecker(QObject *checker)
{
    if (checker == m_checker)
        return;
    m_checker = checker;
    emit checkerChanged();
}

void LinkOpener::open(const QString &link)
{
    if (m_busy)
        return;
    auto *checker = qobject_cast<vorlane::LinkChecker *>(m_checker.data());
    if (!checker) {
        openExternally(link);
        return;
    }
    setBusy(true);
    const QPointer<LinkOpener> self(this);
    checker->checkLink(link, this, [self, link](const QUrl &contactUrl) {
        if (!self)
            return;
        self->setBusy(false);
        if (contactUrl.isEmpty())
            self->openExternally(link);
        else
            emit self->contactLinkActivated(contactUrl.toString());
    });
}

QUrl LinkOpener::externalUrl(const QString &link)
{
    // A scheme has no dot, so "example.com:8080/a" is an address without one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]*:"));
    const QString text = link.trimmed();
    const QUrl url(scheme.match(text).hasMatch() ? text : QStringLiteral("https://") + text,
                   QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString name = url.scheme();
    if (name == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : url;
    if ((name == QLatin1String("http") || name == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    return {};
}

void LinkOpener::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void LinkOpener::openExternally(const QString &link)
{
    const QUrl url = externalUrl(link);
    if (url.isEmpty()) {
        // The scheme only: a link's address may hold what the log must not.
        qCInfo(lcLinkOpener) << "not opened: a link of the scheme" << QUrl(link).scheme().left(16);
        return;
    }
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcLinkOpener) << "the system did not open a link of the scheme" << url.scheme();
}
