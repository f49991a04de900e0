/*
 * Decides what a clicked link does: ask first, go to the program as a contact, open in the
 * system's handler, or nothing. openFrom() compares the link with the texts the document shows for
 * it and passes it to open() when none misleads. open() asks the checker, if there is one, and the
 * answer either raises contactLinkActivated or ends in openExternally(). externalUrl() is the one
 * gate for addresses, shared by opening and by the address shown to the person.
 */
#include "program/LinkOpener.h"

#include "contacts/LinkChecker.h"
#include "messenger/parsing/LinkUtils.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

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
    // Null when no checker is set, when it was destroyed (the QPointer clears itself) or when it
    // is of another type; the link then skips the lookup.
    auto *checker = qobject_cast<vorlane::LinkChecker *>(m_checker.data());
    if (!checker) {
        openExternally(link);
        return;
    }
    // Set before the lookup starts, so that an answer given within the call itself still leaves
    // busy false.
    setBusy(true);
    const QPointer<LinkOpener> self(this);
    checker->checkLink(link, this, [self, link](const QUrl &contactUrl) {
        if (!self)
            return;
        // Cleared before the link is acted on, so a handler of contactLinkActivated can open
        // another link.
        self->setBusy(false);
        if (contactUrl.isEmpty())
            self->openExternally(link);
        else
            emit self->contactLinkActivated(contactUrl.toString());
    });
}

void LinkOpener::openFrom(QQuickTextDocument *document, const QString &link)
{
    // Without a document the list is empty, nothing misleads and the link opens directly. With
    // several anchors of the same target, one misleading text is enough to ask.
    const QStringList shown = anchorTexts(document ? document->textDocument() : nullptr, link);
    const bool misleads = std::any_of(shown.cbegin(), shown.cend(), [&](const QString &text) {
        return Utils::linkTextMisleads(text, link);
    });
    if (misleads) {
        qCInfo(lcLinkOpener) << "a link whose text shows another address waits for a yes";
        emit confirmationWanted(link, destination(link));
        return;
    }
    open(link);
}

QString LinkOpener::destination(const QString &link)
{
    const QUrl url = externalUrl(link);
    // Hosts in their ASCII form: a look-alike letter of another script shows as what it is.
    return url.isEmpty() ? link : url.toDisplayString(QUrl::EncodeUnicode);
}

QStringList LinkOpener::anchorTexts(const QTextDocument *document, const QString &href)
{
    QStringList texts;
    if (!document || href.isEmpty())
        return texts;
    // One anchor may be cut into several fragments (an emoji, a format change inside it).
    QString run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            texts.append(std::exchange(run, QString()));
    };
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Neighbouring fragments of one target join: "exam" and a bold "ple.com" give
            // "example.com", which is what the person reads. Compared piece by piece, neither
            // would look like that address.
            if (format.isAnchor() && format.anchorHref() == href)
                run += fragment.text();
            else
                endRun();
        }
        // A run ends with its block, so a link over two paragraphs gives two texts.
        endRun();
    }
    return texts;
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
