// Settings survive a kill: under Xvfb, a person turns the light theme on, hides the favourites
// chat behind a new hiding passcode and picks Russian; the program is killed with SIGKILL as soon
// as the language row shows checked, and the next start has kept the theme, the language and
// the passcode, which still reveals the hidden chat.
#include "RoadInstance.h"
#include "RoadSteps.h"
#include "support/EventServers.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using RoadSteps::firstFailure;

namespace {

// One odd string for both uses: typed as the passcode, and searched for afterwards in the stored
// file, where a common word could turn up by chance.
const QString kPasscode = QStringLiteral("kill-proof-77");
// The favourites chat keeps the name it was made with in English; shown in Russian when it is
// renamed with the language.
const QString kFavorites = QStringLiteral("Favorites");
const QString kFavoritesRussian = QStringLiteral("Избранное");

// Runs the steps in order; the first failure's reason, with the step's name.
QString runSteps(const QList<RoadSteps::Step> &steps)
{
    // Stops at the first failure, since later steps start from the page the earlier ones left
    // open. An empty string means success; otherwise the result reads like "Russian: " followed by
    // the reason.
    for (const auto &[what, run] : steps)
        if (const QString failed = run(); !failed.isEmpty())
            return what + QStringLiteral(": ") + failed;
    return {};
}

} // namespace

// The servers and the display are started once in initTestCase; the test then drives one
// RoadInstance through two starts, with the kill and a look at the stored file between them.
class SettingsKillTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QVERIFY2(m_display->start(&error), qPrintable(error));
    }

    void settingsSurviveAKill()
    {
        // Starts in English, so picking Russian is a real change and the chat can be found by its
        // English name.
        RoadInstance a(QStringLiteral("SettingsKill"), m_servers.url(), m_display->name(),
                       QStringLiteral("en"));
        const QString started = a.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));

        // The order matters: the chat is hidden while it still has its English name, which the
        // switch to Russian may change, and the language comes last so that the kill follows a
        // change directly.
        const QString changed = runSteps({
            {QStringLiteral("the light theme"),
             [&] {
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("settingsButton")); },
                     [&] { return a.click(QStringLiteral("appearanceEntry")); },
                     [&] { return a.click(QStringLiteral("darkThemeSwitch")); },
                     [&] {
                         // One click has to leave the switch unchecked, so the program must start
                         // in the dark theme.
                         return a.waitFor(QStringLiteral("darkThemeSwitch"),
                                          QStringLiteral("checked"), false);
                     },
                 });
             }},
            {QStringLiteral("the favourites chat hidden behind a new passcode"),
             [&] {
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("chatsButton")); },
                     [&] {
                         return RoadSteps::chooseFromMenu(
                             a, QStringLiteral("chatName"), QStringLiteral("chatList"), kFavorites,
                             QStringLiteral("right"), QStringLiteral("toggleHideChatItem"));
                     },
                     [&] {
                         // Typed keys go to whatever holds the focus, so the field must have it
                         // before the passcode is sent.
                         return a.waitFor(QStringLiteral("passwordInput"),
                                          QStringLiteral("activeFocus"), true);
                     },
                     [&] { return a.type(kPasscode); },
                     [&] { return a.key(QStringLiteral("Return")); },
                     // The repeat.
                     [&] {
                         // The field is emptied when the first entry is taken. Typing before that
                         // could put both entries in one text, kill-proof-77kill-proof-77, and the
                         // repeat would not match.
                         return a.waitFor(QStringLiteral("passwordInput"), QStringLiteral("text"),
                                          QString());
                     },
                     [&] { return a.type(kPasscode); },
                     [&] { return a.key(QStringLiteral("Return")); },
                     [&] {
                         return a.gone(QStringLiteral("chatName"), QStringLiteral("chatList"),
                                       kFavorites);
                     },
                 });
             }},
            {QStringLiteral("Russian"),
             [&] {
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("settingsButton")); },
                     [&] { return a.click(QStringLiteral("languageEntry")); },
                     [&] { return a.click(QStringLiteral("russianRow")); },
                     [&] {
                         return a.waitFor(QStringLiteral("russianRow"), QStringLiteral("checked"),
                                          true);
                     },
                 });
             }},
        });
        // Written before the check below, because a failed QVERIFY2 returns from the test at once.
        if (!changed.isEmpty())
            qWarning().noquote() << "log ends:\n" << a.run().log().right(4000);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));

        // At once: nothing is given a moment to be written.
        QVERIFY(a.run().kill());
        // Read between the kill and the next start, so what is found was written by the killed
        // program and not by the second run.
        QFile file(a.run().dataRoot() + QStringLiteral("/appsettings.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(stored.value(QStringLiteral("language")).toString(), QStringLiteral("ru"));
        // Compared as a QVariant because toBool() gives false for a missing key as well: a theme
        // that was not stored would then pass for the light one. A missing key gives an invalid
        // QVariant, which does not equal false.
        QCOMPARE(stored.value(QStringLiteral("appearance"))
                     .toObject()
                     .value(QStringLiteral("darkMode"))
                     .toVariant(),
                 QVariant(false));
        // A missing object at any level yields an empty one and at last an empty string, so the
        // check after it covers the whole path hide, password, value.
        const QString passcode = stored.value(QStringLiteral("hide"))
                                     .toObject()
                                     .value(QStringLiteral("password"))
                                     .toObject()
                                     .value(QStringLiteral("value"))
                                     .toString();
        QVERIFY(!passcode.isEmpty());
        // The passcode must not stand in this value as it was typed.
        QVERIFY(!passcode.contains(kPasscode));

        const QString restarted = a.start();
        QVERIFY2(restarted.isEmpty(), qPrintable(restarted));
        // Language and theme are only looked at here, with no click on the row or the switch,
        // since a click could itself bring about the state the step is to find.
        const QString kept = runSteps({
            // Notifications were refused at the first start (no session bus): their warning, due
            // at this start, goes by Escape.
            {QStringLiteral("the notifications warning"),
             [&] {
                 return firstFailure({
                     [&] {
                         return a.waitFor(QStringLiteral("notificationsPermissionTitle"),
                                          QStringLiteral("visible"), true);
                     },
                     [&] { return a.key(QStringLiteral("Escape")); },
                     [&] { return a.gone(QStringLiteral("notificationsPermissionTitle")); },
                 });
             }},
            {QStringLiteral("Russian"),
             [&] {
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("settingsButton")); },
                     [&] { return a.click(QStringLiteral("languageEntry")); },
                     [&] {
                         return a.waitFor(QStringLiteral("russianRow"), QStringLiteral("checked"),
                                          true);
                     },
                 });
             }},
            {QStringLiteral("the light theme"),
             [&] {
                 // No settingsButton first: the language step left the settings open.
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("appearanceEntry")); },
                     [&] {
                         return a.waitFor(QStringLiteral("darkThemeSwitch"),
                                          QStringLiteral("checked"), false);
                     },
                 });
             }},
            {QStringLiteral("the passcode reveals the hidden chat"),
             [&] {
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("chatsButton")); },
                     [&] {
                         // Both names are tried, as the chat may or may not have been renamed with
                         // the language. It has to be absent before the search, or finding it
                         // would say nothing about the passcode.
                         return a.gone(QStringLiteral("chatName"), QStringLiteral("chatList"),
                                       kFavorites);
                     },
                     [&] {
                         return a.gone(QStringLiteral("chatName"), QStringLiteral("chatList"),
                                       kFavoritesRussian);
                     },
                     [&] { return a.click(QStringLiteral("searchField")); },
                     [&] { return a.type(kPasscode); },
                     // The only row: the hidden chat (no name holds the passcode).
                     [&] {
                         return a.click(QStringLiteral("chatName"), QStringLiteral("chatList"));
                     },
                     [&] {
                         // Kept outside the lambda so that the last name seen reaches the failure
                         // message. Either name is accepted, and the wait gives the header up to
                         // kWaitMs to show it.
                         QString name;
                         const bool opened = QTest::qWaitFor(
                             [&] {
                                 name = a.item(QStringLiteral("headerName"))
                                            .value(QStringLiteral("text"))
                                            .toString();
                                 return name == kFavorites || name == kFavoritesRussian;
                             },
                             RoadInstance::kWaitMs);
                         return opened ? QString()
                                       : QStringLiteral("the page opened is \"%1\"").arg(name);
                     },
                 });
             }},
        });
        if (!kept.isEmpty())
            qWarning().noquote() << "log ends:\n" << a.run().log().right(4000);
        QVERIFY2(kept.isEmpty(), qPrintable(kept));
        const QStringList bad = a.badLogLines({kPasscode});
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
        QVERIFY(a.run().stop());
    }

private:
    // Both outlive the RoadInstance, which is local to the test and is given the servers' address
    // and the display's name. The display is destroyed before the servers, being declared after
    // them.
    EventServers m_servers;
    std::unique_ptr<XvfbDisplay> m_display;
};

VORLANE_TEST_MAIN(SettingsKillTest)
#include "SettingsKillTest.moc"
