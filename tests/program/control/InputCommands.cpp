#include "InputCommands.h"
#include "LayoutCheck.h"
#include "ScreenshotFile.h"
#include "ServerTime.h"

#include <QClipboard>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QKeySequence>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kDefaultWaitMs = 5000;

QJsonObject inputFailure(const QString &error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QList<QQuickWindow *> quickWindows()
{
    QList<QQuickWindow *> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            windows.append(quick);
    return windows;
}

QQuickWindow *windowNamed(const QString &name)
{
    for (QQuickWindow *window : quickWindows())
        if (window->objectName() == name || window->title() == name)
            return window;
    return nullptr;
}

// A visible item before a hidden one.
QQuickItem *findShownIn(QQuickItem *item, const QString &name)
{
    QQuickItem *hidden = nullptr;
    if (item->objectName() == name) {
        if (item->isVisible())
            return item;
        hidden = item;
    }
    for (QQuickItem *child : LayoutCheck::interfaceChildren(item))
        if (QQuickItem *found = findShownIn(child, name)) {
            if (found->isVisible())
                return found;
            hidden = hidden ? hidden : found;
        }
    return hidden;
}

// A visible window's item before a hidden one's.
QQuickItem *itemNamed(const QString &name)
{
    QQuickItem *hidden = nullptr;
    for (QQuickWindow *window : quickWindows()) {
        QQuickItem *root = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                               : window->contentItem();
        if (QQuickItem *found = findShownIn(root, name)) {
            if (window->isVisible() && found->isVisible())
                return found;
            hidden = hidden ? hidden : found;
        }
    }
    return hidden;
}

void findAllIn(QQuickItem *item, const QString &name, QList<QQuickItem *> *found)
{
    if (item->objectName() == name)
        found->append(item);
    for (QQuickItem *child : LayoutCheck::interfaceChildren(item))
        findAllIn(child, name, found);
}

// The shown item named name whose text is text, inside container or in any window.
QQuickItem *itemWithText(QQuickItem *container, const QString &name, const QString &text)
{
    QList<QQuickItem *> found;
    if (container) {
        findAllIn(container, name, &found);
    } else {
        for (QQuickWindow *window : quickWindows())
            if (window->isVisible())
                findAllIn(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                              : window->contentItem(),
                          name, &found);
    }
    for (QQuickItem *item : std::as_const(found))
        if (item->isVisible() && item->property("text").toString() == text)
            return item;
    return nullptr;
}

// The item a command names: "objectName", looked for inside the item named "within" when
// that is given, and with "text" the one showing that text (a name that several rows or pages
// repeat); a shown one first.
QQuickItem *commandItem(const QJsonObject &arguments)
{
    const QString name = arguments.value(QStringLiteral("objectName")).toString();
    const QString within = arguments.value(QStringLiteral("within")).toString();
    QQuickItem *container = within.isEmpty() ? nullptr : itemNamed(within);
    if (!within.isEmpty() && !container)
        return nullptr;
    if (arguments.contains(QStringLiteral("text")))
        return itemWithText(container, name, arguments.value(QStringLiteral("text")).toString());
    return container ? findShownIn(container, name) : itemNamed(name);
}

QRectF windowRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QJsonObject itemJson(const QQuickItem *item)
{
    const QRectF rect = windowRect(item);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("visible"), item->isVisible()},
            {QStringLiteral("enabled"), item->isEnabled()},
            {QStringLiteral("activeFocus"), item->hasActiveFocus()},
            {QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()},
            {QStringLiteral("text"), item->property("text").toString()},
            {QStringLiteral("window"), item->window() ? item->window()->title() : QString()}};
}

bool parseModifiers(const QString &text, Qt::KeyboardModifiers *modifiers)
{
    *modifiers = Qt::NoModifier;
    if (text.isEmpty())
        return true;
    // A modifier alone is no key sequence: a key is added and taken away again.
    const QKeySequence sequence = QKeySequence::fromString(text + QStringLiteral("+A"));
    if (sequence.isEmpty() || sequence[0].key() != Qt::Key_A)
        return false;
    *modifiers = sequence[0].keyboardModifiers();
    return true;
}

bool parseButton(const QString &text, Qt::MouseButton *button)
{
    static const QHash<QString, Qt::MouseButton> buttons {
        {QString(), Qt::LeftButton},
        {QStringLiteral("left"), Qt::LeftButton},
        {QStringLiteral("right"), Qt::RightButton},
        {QStringLiteral("middle"), Qt::MiddleButton}};
    const auto found = buttons.constFind(text);
    if (found == buttons.constEnd())
        return false;
    *button = *found;
    return true;
}

} // namespace

QQuickWindow *targetWindow(const QJsonObject &arguments)
{
    const QString name = arguments.value(QStringLiteral("window")).toString();
    if (!name.isEmpty())
        return windowNamed(name);
    if (auto *focused = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return focused;
    for (QQuickWindow *window : quickWindows())
        if (window->isVisible())
            return window;
    return nullptr;
}

namespace {

// Keys go to the window a person has focused: a window named by the command is activated
// first, as the click does. Empty when it is active.
QString activated(QQuickWindow *window, const QJsonObject &arguments)
{
    if (!arguments.contains(QStringLiteral("window")) || window->isActive())
        return {};
    window->requestActivate();
    return QTest::qWaitForWindowActive(window, kDefaultWaitMs)
        ? QString()
        : QStringLiteral("the window did not become active: ") + window->title();
}

// Whether the X server gives the window the keys. Qt counts a window of its own as the focus
// window as soon as it asks the window manager to activate it, before the window manager has
// done so; without X there is only Qt's view.
bool hasServerFocus(const QWindow *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return QGuiApplication::focusWindow() == window;
    xcb_connection_t *connection = x11->connection();
    xcb_get_input_focus_reply_t *reply
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool focused = reply && reply->focus == window->winId();
    std::free(reply);
    return focused;
}

// Menus under X are tool windows kept above their parent; a popup bypasses the window manager.
bool isMenuWindow(const QWindow *window)
{
    return window->transientParent() && window->type() == Qt::Tool;
}

QJsonObject clickCommand(const QJsonObject &arguments)
{
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (!parseButton(arguments.value(QStringLiteral("button")).toString(), &button))
        return inputFailure(QStringLiteral("unknown button"));
    if (!parseModifiers(arguments.value(QStringLiteral("modifiers")).toString(), &modifiers))
        return inputFailure(QStringLiteral("unknown modifiers"));
    QQuickWindow *window = nullptr;
    QQuickItem *item = nullptr;
    QPoint point;
    const QString name = arguments.value(QStringLiteral("objectName")).toString();
    if (!name.isEmpty()) {
        item = commandItem(arguments);
        if (!item)
            return inputFailure(QStringLiteral("no item named ") + name);
        if (!item->isVisible() || !item->window() || !item->window()->isVisible())
            return inputFailure(name + QStringLiteral(" is not shown"));
        window = item->window();
        point = windowRect(item).center().toPoint();
    } else {
        window = targetWindow(arguments);
        point = QPoint(arguments.value(QStringLiteral("x")).toInt(),
                       arguments.value(QStringLiteral("y")).toInt());
    }
    if (!window)
        return inputFailure(QStringLiteral("no window to click in"));
    stampWithServerTime();
    // A person's click first activates the window it lands in (the window manager does it for
    // a click the X server sees; these events do not pass through it).
    if (!window->isActive()) {
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window, kDefaultWaitMs))
            return inputFailure(QStringLiteral("the window did not become active: ")
                                + window->title());
    }
    // A menu's window is clicked once the window manager has given it the focus, as a person sees
    // it take the focus before choosing in it. Clicked before, it closes with the focus request
    // still on its way, and the window manager, which never saw it focused, leaves the focus
    // nowhere. Other windows take the focus with the click itself: the window manager may hold
    // back a new window's (a call's) until then.
    if (isMenuWindow(window)
        && !QTest::qWaitFor([window] { return hasServerFocus(window); }, kDefaultWaitMs))
        return inputFailure(QStringLiteral("the window manager did not focus the window: ")
                            + window->objectName());
    // A window just shown is laid out once it has its size and no item waits for its polish:
    // the item's place is read after that, and must lie in the window.
    if (item) {
        if (!QTest::qWaitForWindowExposed(window, kDefaultWaitMs))
            return inputFailure(QStringLiteral("the window is not exposed: ") + window->title());
        const bool laidOut = QTest::qWaitFor(
            [&] {
                return window->contentItem()->size() == QSizeF(window->size())
                    && !QQuickTest::qIsPolishScheduled(window)
                    && QRectF(QPointF(), window->size()).contains(windowRect(item).center());
            },
            kDefaultWaitMs);
        if (!laidOut)
            return inputFailure(name + QStringLiteral(" is not laid out in its window"));
        point = windowRect(item).center().toPoint();
    }
    // A click can close and destroy its window (a call window's end button): its title is
    // read before.
    const QString title = window->title();
    if (arguments.value(QStringLiteral("count")).toInt(1) >= 2)
        QTest::mouseDClick(window, button, modifiers, point);
    else
        QTest::mouseClick(window, button, modifiers, point);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("x"), point.x()},
            {QStringLiteral("y"), point.y()},
            {QStringLiteral("window"), title}};
}

// The key a keyboard reports with a character: a Latin letter's or digit's, the space bar's;
// none for the rest, which arrive as an input method delivers them.
Qt::Key keyOfCharacter(char32_t codePoint)
{
    if (codePoint == U' ')
        return Qt::Key_Space;
    if (codePoint < 0x80 && QChar(codePoint).isLetterOrNumber())
        return Qt::Key(QChar(codePoint).toUpper().unicode());
    return Qt::Key_unknown;
}

// Each character goes as the text of a key event, so any script is typed, with the key a
// keyboard reports for it.
QJsonObject typeCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return inputFailure(QStringLiteral("no window has the keyboard focus"));
    stampWithServerTime();
    if (const QString error = activated(window, arguments); !error.isEmpty())
        return inputFailure(error);
    const QString text = arguments.value(QStringLiteral("text")).toString();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const Qt::Key key = keyOfCharacter(character.toUcs4().value(0));
        QTest::sendKeyEvent(QTest::Press, window, key, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, character, Qt::NoModifier);
        i += length;
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("window"), window->title()}};
}

QJsonObject keyCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return inputFailure(QStringLiteral("no window has the keyboard focus"));
    stampWithServerTime();
    if (const QString error = activated(window, arguments); !error.isEmpty())
        return inputFailure(error);
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (!parseModifiers(arguments.value(QStringLiteral("modifiers")).toString(), &modifiers))
        return inputFailure(QStringLiteral("unknown modifiers"));
    const QKeySequence sequence
        = QKeySequence::fromString(arguments.value(QStringLiteral("key")).toString());
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return inputFailure(QStringLiteral("unknown key"));
    QTest::keyClick(window, sequence[0].key(), modifiers | sequence[0].keyboardModifiers());
    return {{QStringLiteral("ok"), true}, {QStringLiteral("window"), window->title()}};
}

QJsonObject grabCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return inputFailure(QStringLiteral("no window to grab"));
    const QString path = arguments.value(QStringLiteral("path")).toString();
    const QImage image = window->grabWindow();
    if (!writeScreenshot(image, path))
        return inputFailure(QStringLiteral("the window was not saved to ") + path);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("width"), image.width()},
            {QStringLiteral("height"), image.height()},
            {QStringLiteral("window"), window->title()}};
}

QJsonObject waitForCommand(const QJsonObject &arguments)
{
    const QString name = arguments.value(QStringLiteral("objectName")).toString();
    const QByteArray property = arguments.value(QStringLiteral("property")).toString().toUtf8();
    const QVariant wanted = arguments.value(QStringLiteral("value")).toVariant();
    QVariant value;
    const bool reached = QTest::qWaitFor(
        [&] {
            // An item, or else a window of that name (a menu's own window is active once it
            // takes the keys).
            QObject *target = commandItem(arguments);
            if (!target && !arguments.contains(QStringLiteral("within")))
                target = windowNamed(name);
            value = target ? target->property(property.constData()) : QVariant();
            return value.isValid() && value.toString() == wanted.toString();
        },
        arguments.value(QStringLiteral("timeoutMs")).toInt(kDefaultWaitMs));
    if (!reached)
        return inputFailure(QStringLiteral("%1.%2 is \"%3\"")
                                .arg(name, QString::fromUtf8(property), value.toString()));
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("value"), QJsonValue::fromVariant(value)}};
}

// A click timed by the program's clock: from just before the click to the first frame the
// window swaps once every condition of "until" ({objectName, property, value}, in order) holds.
// The conditions are read after each pass of the event loop, so the time is not rounded to a
// polling step.
QJsonObject timedClickCommand(const QJsonObject &arguments)
{
    const QJsonArray until = arguments.value(QStringLiteral("until")).toArray();
    const QDeadlineTimer deadline(
        arguments.value(QStringLiteral("timeoutMs")).toInt(kDefaultWaitMs));
    QElapsedTimer timer;
    timer.start();
    const QJsonObject clicked = clickCommand(arguments);
    if (!clicked.value(QStringLiteral("ok")).toBool())
        return clicked;
    for (const QJsonValue &condition : until) {
        const QString name = condition[QStringLiteral("objectName")].toString();
        const QByteArray property = condition[QStringLiteral("property")].toString().toUtf8();
        const QString wanted = condition[QStringLiteral("value")].toVariant().toString();
        const auto holds = [&] {
            const QQuickItem *item = itemNamed(name);
            const QVariant value = item ? item->property(property.constData()) : QVariant();
            return value.isValid() && value.toString() == wanted;
        };
        while (!holds()) {
            if (deadline.hasExpired())
                return inputFailure(QStringLiteral("%1.%2 did not become \"%3\"")
                                        .arg(name, QString::fromUtf8(property), wanted));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    QQuickWindow *window = windowNamed(clicked.value(QStringLiteral("window")).toString());
    const qint64 shownNs = timer.nsecsElapsed();
    // Written on the render thread.
    auto swappedNs = std::make_shared<std::atomic<qint64>>(0);
    if (window) {
        const QMetaObject::Connection connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [swappedNs, timer] {
                qint64 none = 0;
                swappedNs->compare_exchange_strong(none, timer.nsecsElapsed());
            },
            Qt::DirectConnection);
        window->update();
        while (!*swappedNs && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QObject::disconnect(connection);
    }
    if (!*swappedNs)
        return inputFailure(QStringLiteral("no frame was swapped"));
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("ms"), double(swappedNs->load()) / 1e6},
            {QStringLiteral("conditionsMs"), double(shownNs) / 1e6}};
}

// Wheel notches at a fixed rate at a point of a window, as a mouse wheel sends them: "count"
// events of "delta" (an angle delta, -120 a notch towards the end) every "intervalMs". Answers
// when the last is sent, with the wall-clock times of the first and the last (milliseconds
// since the epoch, the clock of the program's log lines).
QJsonObject wheelCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return inputFailure(QStringLiteral("no window to scroll in"));
    const QPointF point(arguments.value(QStringLiteral("x")).toDouble(),
                        arguments.value(QStringLiteral("y")).toDouble());
    const int delta = arguments.value(QStringLiteral("delta")).toInt(-120);
    const int count = arguments.value(QStringLiteral("count")).toInt(1);
    const int intervalMs = arguments.value(QStringLiteral("intervalMs")).toInt(16);
    qint64 firstMs = 0;
    qint64 lastMs = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        // The thread sleeps until the notch is due, as it does between a person's notches
        // (processEvents with a time limit polls without sleeping).
        for (qint64 due = qint64(i) * intervalMs; timer.elapsed() < due;) {
            QTimer wake;
            wake.setSingleShot(true);
            wake.setTimerType(Qt::PreciseTimer);
            wake.start(int(due - timer.elapsed()));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // What was deleted later goes now, as the main loop deletes it between a person's
        // notches: a loop inside this command would keep every row the list let go of.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWheelEvent event(point, window->mapToGlobal(point), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Stamped as a wheel's events are: a Flickable takes the time between notches for
        // their speed.
        event.setTimestamp(quint64(QDateTime::currentMSecsSinceEpoch()));
        lastMs = QDateTime::currentMSecsSinceEpoch();
        firstMs = firstMs ? firstMs : lastMs;
        QGuiApplication::sendEvent(window, &event);
    }
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("firstMs"), QString::number(firstMs)},
            {QStringLiteral("lastMs"), QString::number(lastMs)}};
}

QJsonObject windowsCommand()
{
    QJsonArray list;
    for (QQuickWindow *window : quickWindows()) {
        const QRect geometry = window->geometry();
        list.append(
            QJsonObject {{QStringLiteral("title"), window->title()},
                         {QStringLiteral("objectName"), window->objectName()},
                         {QStringLiteral("visible"), window->isVisible()},
                         {QStringLiteral("active"), window->isActive()},
                         {QStringLiteral("minimized"), window->visibility() == QWindow::Minimized},
                         {QStringLiteral("x"), geometry.x()},
                         {QStringLiteral("y"), geometry.y()},
                         {QStringLiteral("width"), geometry.width()},
                         {QStringLiteral("height"), geometry.height()}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("windows"), list}};
}

// Moves and sizes a window as its user would; the window manager may adjust the request.
QJsonObject geometryCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return inputFailure(QStringLiteral("no window to place"));
    const QRect wanted(arguments.value(QStringLiteral("x")).toInt(),
                       arguments.value(QStringLiteral("y")).toInt(),
                       arguments.value(QStringLiteral("width")).toInt(),
                       arguments.value(QStringLiteral("height")).toInt());
    window->setGeometry(wanted);
    const bool placed
        = QTest::qWaitFor([&] { return window->geometry() == wanted; }, kDefaultWaitMs);
    const QRect geometry = window->geometry();
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("placed"), placed},
            {QStringLiteral("x"), geometry.x()},
            {QStringLiteral("y"), geometry.y()},
            {QStringLiteral("width"), geometry.width()},
            {QStringLiteral("height"), geometry.height()}};
}

// A close request, as the window's close button makes it; answered before the window acts.
QJsonObject closeCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = targetWindow(arguments);
    if (!window)
        return inputFailure(QStringLiteral("no window to close"));
    QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
    return {{QStringLiteral("ok"), true}, {QStringLiteral("window"), window->title()}};
}

QJsonObject openCommand(QQmlEngine *engine, const QJsonObject &arguments)
{
    QQmlComponent component(engine, QUrl(arguments.value(QStringLiteral("url")).toString()));
    QObject *object = component.create();
    if (!object)
        return inputFailure(component.errorString());
    QJSEngine::setObjectOwnership(object, QJSEngine::JavaScriptOwnership);
    object->setParent(engine);
    return {{QStringLiteral("ok"), true}};
}

} // namespace

QHash<QString, ControlServer::Command> inputCommands(QQmlEngine *engine)
{
    return {
        {QStringLiteral("item"),
         [](const QJsonObject &arguments) {
             const QString name = arguments.value(QStringLiteral("objectName")).toString();
             const QQuickItem *item = commandItem(arguments);
             return item ? itemJson(item) : inputFailure(QStringLiteral("no item named ") + name);
         }},
        {QStringLiteral("click"), clickCommand},
        {QStringLiteral("type"), typeCommand},
        {QStringLiteral("key"), keyCommand},
        {QStringLiteral("grab"), grabCommand},
        {QStringLiteral("waitFor"), waitForCommand},
        {QStringLiteral("timedClick"), timedClickCommand},
        {QStringLiteral("wheel"), wheelCommand},
        {QStringLiteral("geometry"), geometryCommand},
        {QStringLiteral("close"), closeCommand},
        {QStringLiteral("clipboard"),
         [](const QJsonObject &) {
             return QJsonObject {{QStringLiteral("ok"), true},
                                 {QStringLiteral("text"), QGuiApplication::clipboard()->text()}};
         }},
        {QStringLiteral("windows"),
         [](const QJsonObject &) {
             return windowsCommand();
         }},
        {QStringLiteral("open"),
         [engine](const QJsonObject &arguments) {
             return openCommand(engine, arguments);
         }},
    };
}
