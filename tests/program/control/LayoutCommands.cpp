#include "LayoutCommands.h"
#include "InputCommands.h"
#include "LayoutCheck.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

constexpr int kLaidOutWaitMs = 5000;

QJsonObject layoutCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QStringLiteral("no window to check")}};
    // Checked as drawn: once the window is exposed at its size and no item waits for its
    // polish (a window just shown lays its layouts out before its first frame).
    if (!QTest::qWaitFor(
            [window] {
                return window->isExposed()
                    && window->contentItem()->size() == QSizeF(window->size())
                    && !QQuickTest::qIsPolishScheduled(window);
            },
            kLaidOutWaitMs))
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QStringLiteral("the window is not laid out")}};
    const QStringList faults = LayoutCheck().check(
        window, arguments.value(QStringLiteral("expectations")).toObject().toVariantMap());
    return {{QStringLiteral("ok"), faults.isEmpty()},
            {QStringLiteral("faults"), QJsonArray::fromStringList(faults)},
            {QStringLiteral("error"), faults.join(QStringLiteral("; "))},
            {QStringLiteral("window"), window->title()}};
}

} // namespace

QHash<QString, ControlServer::Command> layoutCommands()
{
    return {{QStringLiteral("layout"), layoutCommand}};
}
