// The input driver of the test program under Xvfb with a window manager: a document opened in
// the running program is clicked, typed into and keyed through the control commands, and what
// changed is read back; the windows are listed and grabbed, and the main window's items read.
#include "support/ProgramRun.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Takes the arguments by value and adds the name under "cmd", replacing such a key if there is
// one: command(run, "windows") sends {"cmd": "windows"}.
QJsonObject command(const ProgramRun &run, const char *name, QJsonObject arguments = {})
{
    arguments.insert(QStringLiteral("cmd"), QLatin1String(name));
    return run.control(arguments);
}

// Text that does not parse gives an empty object, so a typo in a row's JSON shows up as missing
// arguments.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// One program and one probe document serve every test function. Qt Test runs them in the order
// declared, so texts and counters left by one are what the next one meets.
class InputDriverTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The display comes first because its name goes into the program's environment, and the
        // environment has to be set before the program starts.
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QString error;
        QVERIFY2(m_display->start(&error), qPrintable(error));
        QVERIFY(m_home.isValid());
        m_run = std::make_unique<ProgramRun>(QStringLiteral(VORLANE_TEST_PROGRAM), m_home.path(),
                                             QStringLiteral("InputDriver"),
                                             QStringLiteral("http://127.0.0.1:9"));
        m_run->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_run->setEnvironment(QStringLiteral("DISPLAY"), m_display->name());
        m_run->setEnvironment(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        QVERIFY(m_run->start());
        QVERIFY(m_run->waitListening());
        // The control socket listens once the main window is loaded.
        QVERIFY(QTest::qWaitFor(
            [this] { return command(*m_run, "windows").value(QStringLiteral("ok")).toBool(); },
            ProgramRun::kStartTimeoutMs));
        // The probe document holds the button, field and labels the tests below act on, so a
        // failed opening ends the whole class here.
        const QJsonObject opened
            = command(*m_run, "open",
                      {{QStringLiteral("url"),
                        QUrl::fromLocalFile(
                            QStringLiteral(VORLANE_TESTS_DIR "/program/control/InputProbe.qml"))
                            .toString()}});
        QVERIFY2(opened.value(QStringLiteral("ok")).toBool(),
                 qPrintable(opened.value(QStringLiteral("error")).toString()));
    }

    void cleanupTestCase()
    {
        // Null when the set-up failed before making the program; then there is nothing to stop.
        if (m_run)
            QVERIFY(m_run->stop());
    }

    void windowsAreListed()
    {
        const QJsonArray windows
            = command(*m_run, "windows").value(QStringLiteral("windows")).toArray();
        QStringList titles;
        // A hidden window is left out, so a title found below belongs to a window that is showing.
        for (const QJsonValue &window : windows)
            if (window.toObject().value(QStringLiteral("visible")).toBool())
                titles.append(window.toObject().value(QStringLiteral("title")).toString());
        QVERIFY2(titles.contains(QStringLiteral("Input probe")), qPrintable(titles.join(u',')));
        QVERIFY2(titles.contains(QStringLiteral("Vorlane (InputDriver)")),
                 qPrintable(titles.join(u',')));
    }

    // The main window's items are read the same way.
    void mainWindowItem()
    {
        const QJsonObject bar = command(*m_run, "item", named("navigationBar"));
        QVERIFY(bar.value(QStringLiteral("ok")).toBool());
        QVERIFY(bar.value(QStringLiteral("visible")).toBool());
        QVERIFY(bar.value(QStringLiteral("width")).toDouble() > 0);
        QCOMPARE(bar.value(QStringLiteral("window")).toString(),
                 QStringLiteral("Vorlane (InputDriver)"));
    }

    void clickChangesText()
    {
        // The label carries a count, so the second click cannot pass on the first one's text:
        // "Pressed 1" has to become "Pressed 2".
        QVERIFY(succeeds("click", named("probeButton")));
        QVERIFY(waitFor("probeStatus", QStringLiteral("Pressed 1")));
        QVERIFY(succeeds("click", named("probeButton")));
        QVERIFY(waitFor("probeStatus", QStringLiteral("Pressed 2")));
    }

    // Typed text of any script reaches the focused field, with the keys a keyboard reports: a
    // Latin letter's or digit's, the space bar's, none for the rest; Return submits it.
    void typeAndKey()
    {
        // Typing goes to whatever has the focus, so the field is clicked first.
        QVERIFY(succeeds("click", named("probeField")));
        const QString text = QStringLiteral("Ann 7 سلام 😀");
        QVERIFY(succeeds("type", {{QStringLiteral("text"), text}}));
        QVERIFY(waitFor("probeEcho", text));
        const QString none = QString::number(Qt::Key_unknown, 16);
        // One entry per character, in hexadecimal: A is 41, each n 4e, the space 20, the 7 is 37,
        // another 20, four unknown keys for the Arabic letters, 20, and one for the emoji. That
        // makes 12, the emoji counting once although it is two UTF-16 units.
        QVERIFY(
            waitFor("probeKeys",
                    QStringList {QStringLiteral("41"), QStringLiteral("4e"), QStringLiteral("4e"),
                                 QStringLiteral("20"), QStringLiteral("37"), QStringLiteral("20"),
                                 none, none, none, none, QStringLiteral("20"), none}
                        .join(QLatin1Char(' '))));
        QVERIFY(succeeds("key", {{QStringLiteral("key"), QStringLiteral("Return")}}));
        QVERIFY(waitFor("probeStatus", QStringLiteral("Submitted ") + text));
        // Submitting leaves the field's text in place, read here from the item itself and not
        // through a label.
        const QJsonObject field = command(*m_run, "item", named("probeField"));
        QCOMPARE(field.value(QStringLiteral("text")).toString(), text);
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such item")
            << "click" << object(R"({"objectName": "nothing"})") << "no item named nothing";
        // The item exists in this row, so the refusal can come only from the button's name.
        QTest::newRow("unknown button")
            << "click" << object(R"({"objectName": "probeButton", "button": "fourth"})")
            << "unknown button";
        QTest::newRow("unknown key") << "key" << object(R"({"key": "Nokey"})") << "unknown key";
        QTest::newRow("unknown modifiers")
            << "key" << object(R"({"key": "A", "modifiers": "Hyper+Nothing"})")
            << "unknown modifiers";
        // The short timeout makes the row fail quickly; the expected text stops before the current
        // value, which depends on earlier tests.
        QTest::newRow("value never reached")
            << "waitFor"
            << object(R"({"objectName": "probeStatus", "property": "text", "value": "never",
                          "timeoutMs": 50})")
            << "probeStatus.text is";
    }

    void badArgumentsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, error);
        arguments.insert(QStringLiteral("cmd"), name);
        const QJsonObject answer = m_run->control(arguments);
        QVERIFY(!answer.value(QStringLiteral("ok")).toBool());
        // Only the beginning is compared, since an answer may go on with details such as the value
        // found.
        QVERIFY2(answer.value(QStringLiteral("error")).toString().startsWith(error),
                 qPrintable(answer.value(QStringLiteral("error")).toString()));
    }

    void grabSavesTheWindow()
    {
        const QString path = m_home.filePath(QStringLiteral("probe.png"));
        const QJsonObject grabbed
            = command(*m_run, "grab",
                      {{QStringLiteral("path"), path},
                       {QStringLiteral("window"), QStringLiteral("Input probe")}});
        QVERIFY2(grabbed.value(QStringLiteral("ok")).toBool(),
                 qPrintable(grabbed.value(QStringLiteral("error")).toString()));
        const QImage image(path);
        // A file that is missing or unreadable loads as a null image of size 0 x 0, so this also
        // proves that a picture was written.
        QCOMPARE(image.size(), QSize(400, 200));
        const QJsonObject button = command(*m_run, "item", named("probeButton"));
        QVERIFY(button.value(QStringLiteral("width")).toDouble() > 0);
    }

private:
    static QJsonObject named(const char *objectName)
    {
        return {{QStringLiteral("objectName"), QLatin1String(objectName)}};
    }

    // QVERIFY would report only the expression, so the program's own reason is logged before false
    // is returned.
    bool succeeds(const char *name, const QJsonObject &arguments)
    {
        const QJsonObject answer = command(*m_run, name, arguments);
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << name << answer.value(QStringLiteral("error")).toString();
        return answer.value(QStringLiteral("ok")).toBool();
    }

    // The program does the waiting, up to 10 seconds, and answers once; on failure its error is
    // logged as in succeeds.
    bool waitFor(const char *name, const QString &text)
    {
        const QJsonObject answer = command(*m_run, "waitFor",
                                           {{QStringLiteral("objectName"), QLatin1String(name)},
                                            {QStringLiteral("property"), QStringLiteral("text")},
                                            {QStringLiteral("value"), text},
                                            {QStringLiteral("timeoutMs"), 10000}});
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << answer.value(QStringLiteral("error")).toString();
        return answer.value(QStringLiteral("ok")).toBool();
    }

    // Members are destroyed in reverse order: the program goes first, then its home folder, and
    // the display it draws on last.
    std::unique_ptr<XvfbDisplay> m_display;
    QTemporaryDir m_home;
    std::unique_ptr<ProgramRun> m_run;
};

VORLANE_TEST_MAIN(InputDriverTest)

#include "InputDriverTest.moc"
