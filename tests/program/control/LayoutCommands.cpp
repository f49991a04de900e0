#include "LayoutCommands.h"
#include "InputCommands.h"
#include "LayoutCheck.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

namespace {

constexpr int kLaidOutWaitMs = 5000;
constexpr int kFaultLastsMs = 1000;

// True while a stack view of the window runs a transition: its leaving and coming pages are
// both drawn then, moving past each other.
bool transitionRunning(const QQuickWindow *window)
{
    const auto items = window->contentItem()->findChildren<QQuickItem *>();
    return std::any_of(items.cbegin(), items.cend(), [](const QQuickItem *item) {
        return item->inherits("QQuickStackView") && item->property("busy").toBool();
    });
}

QJsonObject layoutCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QStringLiteral("no window to check")}};
    // Checked as drawn: once the window is exposed at its size, no item waits for its polish (a
    // window just shown lays its layouts out before its first frame) and no page is on its way.
    if (!QTest::qWaitFor(
            [window] {
                return window->isExposed()
                    && window->contentItem()->size() == QSizeF(window->size())
                    && !QQuickTest::qIsPolishScheduled(window) && !transitionRunning(window);
            },
            kLaidOutWaitMs))
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QStringLiteral("the window is not laid out")}};
    // A busy machine can show a frame in which a page is still going: a fault must last a while
    // to count.
    const QVariantMap expectations
        = arguments.value(QStringLiteral("expectations")).toObject().toVariantMap();
    QDeadlineTimer settled(kFaultLastsMs);
    QStringList faults = LayoutCheck().check(window, expectations);
    while (!faults.isEmpty() && !settled.hasExpired()) {
        QTest::qWait(50);
        faults = LayoutCheck().check(window, expectations);
    }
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
