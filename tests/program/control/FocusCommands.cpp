#include "FocusCommands.h"
#include "LayoutCheck.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

namespace {

constexpr int kDefaultSteps = 80;
constexpr int kSettleMs = 2000;

QJsonObject focusFailure(const QString &error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QQuickWindow *walkedWindow(const QString &name)
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (quick && quick->isVisible()
            && (name.isEmpty() ? QGuiApplication::focusWindow() == window
                               : window->objectName() == name || window->title() == name))
            return quick;
    }
    return nullptr;
}

// QObject::isSignalConnected is protected; a pointer to it taken in a subclass applies to any
// object. It sees the handlers of QML documents too.
struct SignalProbe : QObject
{
    static bool connected(const QObject *object, const char *signature)
    {
        const int index = object->metaObject()->indexOfSignal(signature);
        if (index < 0)
            return false;
        return (object->*(&SignalProbe::isSignalConnected))(object->metaObject()->method(index));
    }
};

bool anyConnected(const QObject *object, std::initializer_list<const char *> signatures)
{
    for (const char *signature : signatures)
        if (SignalProbe::connected(object, signature))
            return true;
    return false;
}

// "ChatRow_QMLTYPE_12" and "QQuickMouseArea" read as "ChatRow" and "MouseArea".
QString typeName(const QObject *object)
{
    static const QRegularExpression suffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(suffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

// The nearest named item at or above the item: how a report points at an unnamed one.
QString ownerName(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem())
        if (!up->objectName().isEmpty())
            return up->objectName();
    return {};
}

QJsonObject describe(const QQuickItem *item, const QObject *actor = nullptr)
{
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QString text = item->property("text").toString();
    if (text.isEmpty())
        text = item->property("placeholderText").toString();
    return {{QStringLiteral("objectName"), item->objectName()},
            {QStringLiteral("type"), typeName(actor ? actor : item)},
            {QStringLiteral("owner"), ownerName(item)},
            {QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()},
            {QStringLiteral("text"), text.left(80)}};
}

// Shown to a person: visible, not transparent, of some size and inside the window and every
// clipping ancestor.
bool shown(const QQuickItem *item, const QRectF &windowRect)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    rect = rect.intersected(windowRect);
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() <= 0)
            return false;
        if (up != item && up->clip())
            rect = rect.intersected(up->mapRectToScene(QRectF(0, 0, up->width(), up->height())));
    }
    return rect.width() >= 1 && rect.height() >= 1;
}

// What acts on a click in the item: itself (a button or a mouse area with a click handler) or
// one of its enabled tap handlers. Null when nothing does.
const QObject *clickActor(const QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton"))
        return item;
    // A mouse area's own "enabled" stops its handling and leaves the item enabled. One of the
    // right button alone is a context menu, the menu key's on the focused item.
    const auto buttons = item->property("acceptedButtons").value<Qt::MouseButtons>();
    if (item->inherits("QQuickMouseArea") && item->property("enabled").toBool()
        && (buttons & ~Qt::MouseButtons(Qt::RightButton))
        && anyConnected(item,
                        {"clicked(QQuickMouseEvent*)", "pressed(QQuickMouseEvent*)",
                         "released(QQuickMouseEvent*)", "doubleClicked(QQuickMouseEvent*)",
                         "pressAndHold(QQuickMouseEvent*)"}))
        return item;
    for (const QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool()
            && anyConnected(
                child,
                {"tapped(QEventPoint,Qt::MouseButton)", "singleTapped(QEventPoint,Qt::MouseButton)",
                 "doubleTapped(QEventPoint,Qt::MouseButton)", "longPressed()", "pressedChanged()"}))
            return child;
    return nullptr;
}

bool tabFocusable(const QQuickItem *item)
{
    return item->activeFocusOnTab() && item->isEnabled() && item->isVisible();
}

bool inFocusableControl(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem())
        if (tabFocusable(up))
            return true;
    return false;
}

void collectClickOnly(const QQuickItem *item, const QRectF &windowRect, QJsonArray *out)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    const QObject *actor = clickActor(item);
    if (actor && shown(item, windowRect) && !inFocusableControl(item))
        out->append(describe(item, actor));
    for (const QQuickItem *child : LayoutCheck::interfaceChildren(item))
        collectClickOnly(child, windowRect, out);
}

// The screen a person acts on: the topmost open modal popup, or the whole window.
const QQuickItem *screenRoot(const QQuickWindow *window)
{
    const QQuickItem *root = window->contentItem();
    const std::function<void(const QQuickItem *)> findPopup = [&](const QQuickItem *item) {
        for (const QQuickItem *child : LayoutCheck::interfaceChildren(item)) {
            const QObject *popup = child->parent();
            if (child->isVisible() && popup && popup->inherits("QQuickPopup")
                && popup->property("modal").toBool() && popup->property("visible").toBool())
                root = child;
            else
                findPopup(child);
        }
    };
    findPopup(window->contentItem());
    return root;
}

constexpr int kActivations = 3;

// The focused item as a person sees it: read once the key's effects have settled (focus moved by
// a binding or a queued call lands after the key's own handling) and the window system's events
// up to now are delivered, in the same moment that the window is seen to be the focus window.
// A window without the focus has no focused item at all, so one that lost it (a window manager's
// hand-over, a menu's window closing) is activated again and read anew; only a window that cannot
// keep the focus is a fault. False then, and *item is left as it was.
bool readFocus(QQuickWindow *window, QQuickItem **item)
{
    for (int activation = 0; activation < kActivations; ++activation) {
        // A polish that never ends leaves the focus as it is: the walk reads it either way.
        [[maybe_unused]] const bool polished = QTest::qWaitFor(
            [window] { return !QQuickTest::qIsPolishScheduled(window); }, kSettleMs);
        // A round trip to the window system, then Qt's queue: a focus change the server has
        // sent by now is known before the read, and nothing is delivered between check and read.
        QGuiApplication::sync();
        if (QGuiApplication::focusWindow() == window) {
            *item = window->activeFocusItem();
            return true;
        }
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window, kSettleMs))
            return false;
    }
    return false;
}

QJsonObject focusWalk(const QJsonObject &arguments)
{
    const QString keyName = arguments.value(QStringLiteral("key")).toString(QStringLiteral("Tab"));
    if (keyName != QLatin1String("Tab") && keyName != QLatin1String("Backtab"))
        return focusFailure(QStringLiteral("the key is Tab or Backtab"));
    const bool forward = keyName == QLatin1String("Tab");
    QQuickWindow *window = walkedWindow(arguments.value(QStringLiteral("window")).toString());
    if (!window)
        return focusFailure(QStringLiteral("no such window is shown"));
    const int maxSteps = arguments.value(QStringLiteral("maxSteps")).toInt(kDefaultSteps);
    // The keys go where a person's would: to the active window.
    QQuickItem *start = nullptr;
    if (!readFocus(window, &start))
        return focusFailure(QStringLiteral("the window did not become active"));

    QJsonArray clickOnly;
    collectClickOnly(screenRoot(window), QRectF(QPointF(), window->size()), &clickOnly);

    QJsonArray chain;
    QString trap;
    // A start the chain does not hold (the window, a list's current row) is never come back
    // to: the first item the key reaches then stands for it.
    if (start)
        chain.append(describe(start));
    QQuickItem *reference = start && start->activeFocusOnTab() ? start : nullptr;
    QSet<QQuickItem *> seen {reference};
    QQuickItem *previous = start;
    bool returned = false;
    for (int step = 0; step < maxSteps && !returned && trap.isEmpty(); ++step) {
        QTest::keyClick(window, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        // The last read saw the window with the focus and nothing was delivered since: the key
        // reaches its focused item. A hand-over after it is undone by this read.
        QQuickItem *current = nullptr;
        if (!readFocus(window, &current)) {
            trap = QStringLiteral("the focus left the window");
            break;
        }
        if (!current) {
            trap = QStringLiteral("no item has the focus");
            break;
        }
        chain.append(describe(current));
        const QString name = ownerName(current) + QLatin1Char(' ') + typeName(current);
        if (!reference) {
            reference = current;
        } else if (current == reference) {
            returned = true;
        } else if (current == previous) {
            trap = QStringLiteral("the focus stays on ") + name;
        } else if (seen.contains(current)) {
            trap = QStringLiteral("the focus goes round without its start, back to ") + name;
        }
        seen.insert(current);
        previous = current;
    }
    if (!returned && trap.isEmpty())
        trap = QStringLiteral("the focus did not come back in %1 steps").arg(maxSteps);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("chain"), chain},
            {QStringLiteral("returned"), returned},
            {QStringLiteral("trap"), trap},
            {QStringLiteral("clickOnly"), clickOnly}};
}

} // namespace

QHash<QString, ControlServer::Command> focusCommands()
{
    return {{QStringLiteral("focusWalk"), focusWalk}};
}
