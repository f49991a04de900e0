/*
 * Runs one link check at a time for QML: check() raises busy and hands the link to the checker,
 * whose callback lowers busy and reports the URL.
 */
#include "program/ContactLinkCheck.h"

#include "contacts/LinkChecker.h"

#include <QUrl>

ContactLinkCheck::ContactLinkCheck(QObject *parent) : QObject(parent) { }

void ContactLinkCheck::setChecker(QObject *checker)
{
    if (checker == m_checker)
        return;
    m_checker = checker;
    emit checkerChanged();
}

bool ContactLinkCheck::check(const QString &link)
{
    if (m_busy)
        return false;
    auto *checker = qobject_cast<vorlane::LinkChecker *>(m_checker.data());
    if (!checker) {
        emit answered(QString());
        return true;
    }
    setBusy(true);
    const QPointer<ContactLinkCheck> self(this);
    checker->checkLink(link, this, [self](const QUrl &contactUrl) {
        if (!self)
            return;
        // Busy ends before the answer goes out, so a handler of answered can call check() again at
        // once.
        self->setBusy(false);
        emit self->answered(contactUrl.toString());
    });
    return true;
}

void ContactLinkCheck::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
