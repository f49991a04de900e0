#pragma once

#include "RoadInstance.h"

#include <QList>
#include <QString>
#include <QTest>

#include <functional>
#include <utility>

// Steps of a test that drives RoadInstances: each answers "" when it did what it says, else the
// reason.
namespace RoadSteps {

using Call = std::function<QString()>;
using Step = std::pair<QString, Call>;

// The first failure among the calls, in order; the calls after it are not made.
inline QString firstFailure(const QList<Call> &calls)
{
    for (const Call &call : calls)
        if (const QString failed = call(); !failed.isEmpty())
            return failed;
    return {};
}

// A menu item, the menu opened (by a click with button on the item named objectName) again when
// it closed before the click reached the item: a menu closes with its window's focus, which the
// window manager sometimes takes right after a click.
inline QString chooseFromMenu(RoadInstance &instance, const QString &objectName,
                              const QString &within, const QString &text, const QString &button,
                              const QString &menuItem)
{
    QString failed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (failed = instance.click(objectName, within, text, button); !failed.isEmpty())
            return failed;
        // Long enough for a menu still being made on a loaded machine.
        if (!QTest::qWaitFor(
                [&] { return instance.item(menuItem).value(QStringLiteral("visible")).toBool(); },
                15000)) {
            failed = QStringLiteral("no menu with ") + menuItem;
            continue;
        }
        if (failed = instance.click(menuItem); failed.isEmpty())
            return {};
    }
    return failed;
}

// Chooses the file at path in Qt's own file dialog (no platform theme offers one) once the dialog
// shows and its window has the keys back from the menu that opened it: Ctrl+L opens the dialog's
// path field, and Return on a file's path chooses the file.
inline QString chooseFile(RoadInstance &instance, const QString &path)
{
    return firstFailure({
        [&] {
            return instance.waitFor(QStringLiteral("fileDialogListView"), QStringLiteral("visible"),
                                    true);
        },
        [&] { return instance.focused(); },
        [&] { return instance.key(QStringLiteral("Ctrl+L")); },
        [&] { return instance.key(QStringLiteral("Ctrl+A")); },
        [&] { return instance.type(path); },
        [&] { return instance.key(QStringLiteral("Return")); },
        [&] { return instance.gone(QStringLiteral("fileDialogListView")); },
    });
}

// B asks A for friendship by A's contact link and A accepts, all by clicks and keys: A copies
// the link from the own profile, B pastes it into "Add contact by link" and sends the request,
// A confirms it on the requests tab.
inline QString befriend(RoadInstance &a, RoadInstance &b, const QString &requestText)
{
    QString link;
    return firstFailure({
        [&] { return a.click(QStringLiteral("centralButton")); },
        [&] { return a.waitFor(QStringLiteral("myProfilePage"), QStringLiteral("visible"), true); },
        [&] { return a.reveal(QStringLiteral("copyLinkButton"), QStringLiteral("profileFlick")); },
        [&] { return a.click(QStringLiteral("copyLinkButton")); },
        [&] {
            const bool copied = QTest::qWaitFor([&] {
                link = a.clipboard();
                return !link.isEmpty();
            });
            return copied ? QString() : QStringLiteral("clipboard: empty");
        },
        [&] { return b.click(QStringLiteral("contactsButton")); },
        [&] {
            return chooseFromMenu(b, QStringLiteral("addContactButton"), {}, QString(), {},
                                  QStringLiteral("addContactByLinkItem"));
        },
        [&] {
            return b.waitFor(QStringLiteral("addContactTitle"), QStringLiteral("visible"), true);
        },
        [&] { return b.key(QStringLiteral("Ctrl+V")); },
        [&] {
            return b.waitFor(QStringLiteral("textField"), QStringLiteral("text"), link,
                             QStringLiteral("linkTextField"));
        },
        [&] { return b.click(QStringLiteral("continueButton")); },
        [&] { return b.waitFor(QStringLiteral("contactPage"), QStringLiteral("visible"), true); },
        [&] { return b.click(QStringLiteral("requestRow")); },
        [&] {
            return b.waitFor(QStringLiteral("friendRequestTitle"), QStringLiteral("visible"), true);
        },
        [&] { return b.click(QStringLiteral("messageField"), QStringLiteral("messageBox")); },
        [&] { return b.type(requestText); },
        [&] { return b.click(QStringLiteral("sendRequestButton")); },
        [&] { return b.gone(QStringLiteral("friendRequestTitle")); },
        [&] { return a.click(QStringLiteral("contactsButton")); },
        [&] {
            return a.waitFor(QStringLiteral("requestsCount"), QStringLiteral("text"),
                             QStringLiteral("1"));
        },
        [&] { return a.click(QStringLiteral("requestsTabButton")); },
        [&] {
            return a.click(QStringLiteral("confirmButton"), QStringLiteral("newRequestListView"));
        },
        [&] { return a.click(QStringLiteral("contactsTabButton")); },
        [&] { return a.waitFor(QStringLiteral("contactsList"), QStringLiteral("count"), 1); },
    });
}

} // namespace RoadSteps
