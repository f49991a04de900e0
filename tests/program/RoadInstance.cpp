/*
 * Drives a running program by sending it named commands with JSON arguments and turning each JSON
 * answer into a string that is empty on success and a reason otherwise. The constructor only
 * prepares arguments and environment; start() writes the settings, launches, logs in and waits for
 * the window, so it comes before the other commands. Requests made here go through call(), while
 * target() builds an item's address and reason() words the outcome. waitFor() and focused() leave
 * the waiting to the program, whereas start(), gone() and storedStatus() poll from this side.
 * m_title is shared by the methods that pick the main window and has to match its title exactly.
 */
#include "RoadInstance.h"
#include "CallInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

// The key goes to the base and into the expected title: key "A" gives "Vorlane (A)". If the window
// is titled differently, setTitle() has to be called before start(), which waits for a window with
// exactly this title.
RoadInstance::RoadInstance(const QString &key, const QString &server, const QString &display,
                           const QString &language)
    : ProgramInstance(key, server), m_title(QStringLiteral("Vorlane (%1)").arg(key))
{
    // A main device: no device-linking screen covers the window.
    run().addArgument(QStringLiteral("master"));
    run().setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With the xcb platform Qt connects to the X server named here, so the window opens on the
    // caller's display and not on the one the test itself was started under.
    run().setEnvironment(QStringLiteral("DISPLAY"), display);
    // Makes Mesa render in software, so OpenGL needs no GPU on that display.
    run().setEnvironment(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    // A call's window hosts the call page: fake camera and microphone, peers on loopback.
    run().setEnvironment(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                         kCallChromiumFlags + QLatin1Char(' ') + kLoopbackPeersFlag);
    // When this variable is set, Qt WebEngine switches Chromium's sandbox off; removing it keeps a
    // value from the test's own environment from doing that to the program.
    run().removeEnvironment(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    // Options are separated by colons, so the extra one is appended and the caller's stay in
    // force: "detect_leaks=1" becomes "detect_leaks=1:new_delete_type_mismatch=0". Without
    // ASAN_OPTIONS in the test's environment nothing is set.
    if (!sanitizer.isEmpty())
        run().setEnvironment(QStringLiteral("ASAN_OPTIONS"),
                             sanitizer + QStringLiteral(":new_delete_type_mismatch=0"));
    m_language = language;
}

QString RoadInstance::start()
{
    // The language is the settings file's; a first start writes the rest.
    if (m_language != QLatin1String("en")) {
        // The result is not looked at: if the directory could not be made, open() below fails and
        // that is what gets reported.
        QDir().mkpath(run().dataRoot());
        // The file object lives only in this block, so it is flushed and closed before the program
        // starts and reads the settings.
        QFile file(run().dataRoot() + QStringLiteral("/appsettings.json"));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("the settings file cannot be written");
        file.write(QJsonDocument(QJsonObject {{QStringLiteral("language"), m_language}}).toJson());
    }
    if (!startAndLogIn())
        return QStringLiteral("did not log in: ") + run().log().right(2000);
    // An answer without a "windows" array reads as an empty list, so a program not ready to answer
    // just costs another round until the timeout.
    const bool shown = QTest::qWaitFor(
        [this] {
            const QJsonArray windows
                = call("windows", {}).value(QStringLiteral("windows")).toArray();
            for (const QJsonValue &window : windows)
                if (window[QStringLiteral("title")].toString() == m_title
                    && window[QStringLiteral("visible")].toBool())
                    return true;
            return false;
        },
        ProgramRun::kStartTimeoutMs);
    return shown ? QString() : QStringLiteral("the main window did not show");
}

// The arguments are taken by value, so adding "cmd" leaves the caller's object alone; a "cmd"
// already among them would be overwritten.
QJsonObject RoadInstance::call(const char *name, QJsonObject arguments) const
{
    arguments.insert(QStringLiteral("cmd"), QLatin1String(name));
    return command(arguments, kAnswerMs);
}

QString RoadInstance::reason(const char *what, const QString &objectName, const QJsonObject &answer)
{
    if (answer.value(QStringLiteral("ok")).toBool())
        return {};
    // An empty object means that no answer arrived, as opposed to a refusal that carries its own
    // error. The result reads like "click okButton: no answer".
    const QString error = answer.isEmpty() ? QStringLiteral("no answer")
                                           : answer.value(QStringLiteral("error")).toString();
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), objectName, error);
}

QJsonObject RoadInstance::target(const QString &objectName, const QString &within,
                                 const QString &text)
{
    QJsonObject target {{QStringLiteral("objectName"), objectName},
                        {QStringLiteral("within"), within}};
    // Null and empty differ here: a null text leaves the condition out, while an empty but
    // non-null one is sent and asks for an item with an empty text.
    if (!text.isNull())
        target.insert(QStringLiteral("text"), text);
    return target;
}

QString RoadInstance::click(const QString &objectName, const QString &within, const QString &text,
                            const QString &button)
{
    // A control that a page still builds is clicked once it is there, and once the right
    // pane's page has slid in.
    const QString shown = waitFor(objectName, QStringLiteral("visible"), true, within, text);
    if (!shown.isEmpty())
        return shown;
    // Both waits come before the click and each has its own limit of kWaitMs, so a click can take
    // up to a minute before it is even sent.
    const QString still = waitFor(QStringLiteral("rightPane"), QStringLiteral("busy"), false);
    if (!still.isEmpty())
        return still;
    QJsonObject arguments = target(objectName, within, text);
    arguments.insert(QStringLiteral("button"), button);
    return reason("click", objectName, call("click", arguments));
}

QString RoadInstance::reveal(const QString &objectName, const QString &flickable)
{
    // The flickable's geometry is read once, since its content moves and not its frame; the item's
    // is read again on each turn.
    const QJsonObject area = item(flickable);
    if (area.isEmpty())
        return QStringLiteral("reveal: no item named ") + flickable;
    // Bounds the scrolling to 40 notches, so an item that keeps moving without coming to rest
    // inside ends in the error after the loop.
    for (int turn = 0; turn < 40; ++turn) {
        const QJsonObject shown = item(objectName);
        if (shown.isEmpty())
            return QStringLiteral("reveal: no item named ") + objectName;
        const double top = shown[QStringLiteral("y")].toDouble();
        const double end = top + shown[QStringLiteral("height")].toDouble();
        const double bottom
            = area[QStringLiteral("y")].toDouble() + area[QStringLiteral("height")].toDouble();
        // The item has to lie inside with its full height, so one taller than the flickable cannot
        // meet this. For an area from 100 to 500, an item at 620 with height 40 ends at 660 and
        // needs a turn down; at 380 it ends at 420 and is done.
        if (top >= area[QStringLiteral("y")].toDouble() && end <= bottom)
            return {};
        // One notch is 120 units, turned over the middle of the flickable. An item ending below
        // the bottom takes the negative delta, otherwise its top is above the area and the wheel
        // turns back.
        const QString turned
            = reason("wheel", flickable,
                     call("wheel",
                          {{QStringLiteral("window"), area[QStringLiteral("window")].toString()},
                           {QStringLiteral("x"),
                            area[QStringLiteral("x")].toDouble()
                                + area[QStringLiteral("width")].toDouble() / 2},
                           {QStringLiteral("y"),
                            area[QStringLiteral("y")].toDouble()
                                + area[QStringLiteral("height")].toDouble() / 2},
                           {QStringLiteral("delta"), end > bottom ? -120 : 120}}));
        if (!turned.isEmpty())
            return turned;
        // The next notch once this one moved the item (or the list has reached its end).
        const double before = shown[QStringLiteral("y")].toDouble();
        // An item destroyed by the scrolling reads as y 0, which normally counts as moved; the
        // next turn then reports that it is missing.
        if (!QTest::qWaitFor(
                [&] { return item(objectName)[QStringLiteral("y")].toDouble() != before; }, 2000))
            return QStringLiteral("reveal: %1 does not move in %2").arg(objectName, flickable);
        // A press on a list still moving stops it, and clicks nothing.
        const QString settled = waitFor(flickable, QStringLiteral("moving"), false);
        if (!settled.isEmpty())
            return settled;
    }
    return QStringLiteral("reveal: %1 stays outside %2").arg(objectName, flickable);
}

// One character at a time, each to the window activated again if it has lost the focus: the
// window manager can move the focus away from a test's window between two keys.
QString RoadInstance::type(const QString &text, int intervalMs)
{
    QElapsedTimer sinceKey;
    // Characters outside the basic plane take two UTF-16 units and must go out together, as half a
    // pair is no character. A letter followed by an emoji has size 3 and gives two steps, of 1 and
    // 2 units.
    for (qsizetype i = 0; i < text.size(); i += text.at(i).isHighSurrogate() ? 2 : 1) {
        const QString character = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
        // The timer is invalid before the first key, which therefore goes at once. Time spent on
        // the previous command counts: with an interval of 100 ms and 30 ms already gone, 70 ms
        // are waited.
        if (sinceKey.isValid() && sinceKey.elapsed() < intervalMs)
            QTest::qWait(int(intervalMs - sinceKey.elapsed()));
        sinceKey.start();
        const QString typed = reason(
            "type into the focused item", QString(),
            call("type",
                 {{QStringLiteral("text"), character}, {QStringLiteral("window"), m_title}}));
        // Stops at the first character that fails; those before it have already been typed.
        if (!typed.isEmpty())
            return typed;
    }
    return {};
}

QString RoadInstance::key(const QString &sequence)
{
    return reason(
        "key", sequence,
        call("key", {{QStringLiteral("key"), sequence}, {QStringLiteral("window"), m_title}}));
}

QString RoadInstance::waitFor(const QString &objectName, const QString &property,
                              const QJsonValue &value, const QString &within, const QString &text)
{
    // The condition and its time limit travel in one command, so the program does the waiting and
    // answers once.
    QJsonObject arguments = target(objectName, within, text);
    arguments.insert(QStringLiteral("property"), property);
    arguments.insert(QStringLiteral("value"), value);
    arguments.insert(QStringLiteral("timeoutMs"), kWaitMs);
    return reason("waitFor", objectName, call("waitFor", arguments));
}

QString RoadInstance::focused()
{
    // A name no item has and no "within": the window's QWindow::active.
    return reason("waitFor", m_title,
                  call("waitFor",
                       {{QStringLiteral("objectName"), m_title},
                        {QStringLiteral("property"), QStringLiteral("active")},
                        {QStringLiteral("value"), true},
                        {QStringLiteral("timeoutMs"), kWaitMs}}));
}

QString RoadInstance::gone(const QString &objectName, const QString &within, const QString &text)
{
    // item() gives an empty object for a missing item, and its absent "visible" reads as false, so
    // hidden and destroyed both count. So does an item not shown yet: wait for it to appear before
    // waiting for it to go.
    const bool gone = QTest::qWaitFor(
        [&] { return !item(objectName, within, text).value(QStringLiteral("visible")).toBool(); },
        kWaitMs);
    return gone ? QString() : QStringLiteral("%1 is still shown").arg(objectName);
}

QJsonObject RoadInstance::item(const QString &objectName, const QString &within,
                               const QString &text) const
{
    const QJsonObject answer = call("item", target(objectName, within, text));
    // A refused request becomes an empty object, so callers can test isEmpty() and don't mistake
    // an error answer for an item.
    return answer.value(QStringLiteral("ok")).toBool() ? answer : QJsonObject();
}

QString RoadInstance::shot(const QString &path, const QJsonObject &expectations,
                           const QString &window)
{
    const QString name = window.isEmpty() ? m_title : window;
    // Checked first: the check waits for the window laid out as it is shown.
    const QString laidOut = reason(
        "layout", name,
        call("layout",
             {{QStringLiteral("window"), name}, {QStringLiteral("expectations"), expectations}}));
    // The picture is taken even when the layout check failed, so there is something to look at;
    // the layout's reason is then the one returned.
    const QString grabbed
        = reason("grab", name,
                 call("grab", {{QStringLiteral("path"), path}, {QStringLiteral("window"), name}}));
    return laidOut.isEmpty() ? grabbed : laidOut;
}

QJsonObject RoadInstance::callState() const
{
    return call("callState", {});
}

double RoadInstance::windowWidth() const
{
    const QJsonArray windows = call("windows", {}).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue &window : windows)
        if (window[QStringLiteral("title")].toString() == m_title)
            return window[QStringLiteral("width")].toDouble();
    // No window with the main title, or no usable answer, gives 0.
    return 0;
}

QString RoadInstance::clipboard() const
{
    return call("clipboard", {}).value(QStringLiteral("text")).toString();
}

QJsonArray RoadInstance::messages() const
{
    return call("messages", {}).value(QStringLiteral("messages")).toArray();
}

namespace {

// "date time T [category] text": a warning, error or fatal line.
bool isSerious(const QStringList &fields)
{
    // More than three fields are required because badLogLines() reads the one at index 3. The
    // length check keeps out longer words such as "WE", which contains() would also find in "WEF".
    return fields.size() > 3 && fields.at(2).size() == 1
        && QStringLiteral("WEF").contains(fields.at(2));
}

} // namespace

QStringList RoadInstance::seriousLogLines(const QString &from)
{
    QStringList lines = run().log().split(QLatin1Char('\n'));
    if (!from.isEmpty()) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines.at(i).contains(from)) {
                lines = lines.mid(i + 1);
                break;
            }
        }
    }
    QStringList serious;
    for (const QString &line : std::as_const(lines))
        if (isSerious(line.split(QLatin1Char(' '), Qt::SkipEmptyParts)))
            serious.append(line.left(300));
    return serious;
}

QStringList RoadInstance::badLogLines(const QStringList &secrets)
{
    QStringList bad;
    for (const QString &line : run().log().split(QLatin1Char('\n'))) {
        // A warning, error or fatal line of the engine or about a document.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool serious = isSerious(fields);
        // Testing serious first is what makes fields.at(3) valid on short lines.
        const bool qmlWarning = serious
            && (line.contains(QLatin1String(".qml")) || fields.at(3) == QLatin1String("[qml]")
                || fields.at(3) == QLatin1String("[js]"));
        bool secret = false;
        // Secrets are looked for in lines of any severity. Empty ones are skipped, since every
        // line contains the empty string.
        for (const QString &text : secrets)
            secret = secret || (!text.isEmpty() && line.contains(text));
        if (qmlWarning || secret)
            bad.append(line.left(300));
    }
    return bad;
}

QString RoadInstance::storedStatus(const QString &text, bool incoming, const QString &status) const
{
    // Kept outside the lambda so that the messages of the last poll are still there to explain a
    // timeout.
    QJsonArray stored;
    const bool reached = QTest::qWaitFor(
        [&] {
            stored = messages();
            // One message matching text, direction and status is enough, even if others with the
            // same text differ.
            for (const QJsonValue &message : std::as_const(stored))
                if (message[QStringLiteral("text")].toString() == text
                    && message[QStringLiteral("incoming")].toBool() == incoming
                    && message[QStringLiteral("status")].toString() == status)
                    return true;
            return false;
        },
        kWaitMs);
    if (reached)
        return {};
    // On a timeout, messages with the text are listed whatever their direction or status, which
    // tells a wrong status from a missing message, shown as "none".
    QStringList found;
    for (const QJsonValue &message : std::as_const(stored))
        if (message[QStringLiteral("text")].toString() == text)
            found.append(QStringLiteral("%1 status %2")
                             .arg(message[QStringLiteral("incoming")].toBool()
                                      ? QStringLiteral("incoming")
                                      : QStringLiteral("outgoing"))
                             .arg(message[QStringLiteral("status")].toString()));
    return QStringLiteral("messages: \"%1\" is not stored with status %2 (%3)")
        .arg(text)
        .arg(status)
        .arg(found.isEmpty() ? QStringLiteral("none") : found.join(QStringLiteral(", ")));
}
