// Two people message each other through their windows under Xvfb, against the stand-in server
// behind nginx with nchan, driven only by clicks and keys: A types at a quick typist's pace,
// 30 ms a key, and B receives exactly what was typed, one-letter words and all, while two
// spaces in a row still end a sentence; A's favourites chat then shows only A's note to self,
// and clearing it leaves the chat with B whole.
#include "RoadInstance.h"
#include "RoadSteps.h"
#include "api/StandInServer.h"
#include "support/EventServers.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <memory>

using RoadSteps::firstFailure;

namespace {

// The gap between keys that send() hands to type(), so it holds for the note in Favorites as well
// as for the texts of kTyped.
constexpr int kKeyIntervalMs = 30;
const QString kFavorites = QStringLiteral("Favorites");
const QString kRequest = QStringLiteral("Chats road: may I add you?");
const QString kHello = QStringLiteral("hello from B");
const QString kNote = QStringLiteral("a note to self");

// A text before and after the composer has changed it. In the last entry of kTyped both forms have
// ten characters: the first of the two spaces turns into a period, so "Done  next" becomes "Done.
// next".
struct Typed
{
    QString keys; // as typed
    QString sent; // as it must arrive
};
// The order counts: road() finds B's row by the last entry, which is then the newest message in
// that chat, and looks for the first entry in the open chat. Keep the texts distinct from each
// other and from kHello and kNote, because messages are matched by text alone.
const QList<Typed> kTyped {
    {QStringLiteral("Meet at 5 or 6 a b c"), QStringLiteral("Meet at 5 or 6 a b c")},
    {QStringLiteral("Hello from A and a link"), QStringLiteral("Hello from A and a link")},
    {QStringLiteral("Done  next"), QStringLiteral("Done. next")},
};

// Waits until a stored message has text, in the direction given.
QString stored(RoadInstance &instance, const QString &text, bool incoming)
{
    // Lives outside the poll, so that after a timeout it still holds what the last poll saw and
    // the failure message can list it.
    QStringList texts;
    const bool found = QTest::qWaitFor(
        [&] {
            // Without this each poll would add the same messages again and the failure message
            // would repeat them.
            texts.clear();
            for (const QJsonValue &message : instance.messages()) {
                // Skipping the other direction keeps a message's outgoing copy from passing for
                // its arrival.
                if (message[QStringLiteral("incoming")].toBool() != incoming)
                    continue;
                texts.append(message[QStringLiteral("text")].toString());
                if (texts.last() == text)
                    return true;
            }
            return false;
        },
        RoadInstance::kWaitMs);
    // An empty string means success here, as in the other helpers, which lets firstFailure() chain
    // them.
    return found
        ? QString()
        : QStringLiteral("messages: \"%1\" is not stored; %2 are: \"%3\"")
              .arg(text, incoming ? QStringLiteral("incoming") : QStringLiteral("outgoing"),
                   texts.join(QStringLiteral("\", \"")));
}

// The open chat shows a message with text.
QString shown(RoadInstance &instance, const QString &text)
{
    // The search is limited to chatMessagesArea because the rows of chatList have a messageText
    // too: a preview with the same text must not count as a shown message.
    return instance.waitFor(QStringLiteral("messageText"), QStringLiteral("visible"), true,
                            QStringLiteral("chatMessagesArea"), text);
}

QString notShown(RoadInstance &instance, const QString &text)
{
    // Limited to the message area for the same reason: while Favorites is open, a row of the chat
    // list may still show the text as its preview.
    return instance.gone(QStringLiteral("messageText"), QStringLiteral("chatMessagesArea"), text);
}

// Types into the open chat's composer, checks the field and sends with Return.
QString send(RoadInstance &instance, const Typed &typed)
{
    // The click comes first so that the keys reach the composer, and the text is checked before
    // Return because sending empties the field.
    return firstFailure({
        [&] { return instance.click(QStringLiteral("messageField"), QStringLiteral("textBox")); },
        [&] { return instance.type(typed.keys, kKeyIntervalMs); },
        [&] {
            // The field has to hold sent, not keys, before Return is pressed: the period for two
            // spaces appears while typing, not on the way to B.
            return instance.waitFor(QStringLiteral("messageField"), QStringLiteral("text"),
                                    typed.sent, QStringLiteral("textBox"));
        },
        [&] { return instance.key(QStringLiteral("Return")); },
        [&] {
            // Waiting for the empty field keeps the keys of a following send() from landing behind
            // text that is still there.
            return instance.waitFor(QStringLiteral("messageField"), QStringLiteral("text"),
                                    QString(), QStringLiteral("textBox"));
        },
    });
}

} // namespace

// Its one test, road(), is a list of named steps run in order, each going on from the state the
// one before it left in the two windows. A step returns an empty string or the reason it failed,
// and after each step the logs of both programs are checked as well.
class ChatsRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        // Contact links that name the card themselves: a short one would be resolved by the
        // web site, which no test reaches.
        QVERIFY(controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                            {{QStringLiteral("contact_links"), QStringLiteral("long")}})
                    .isObject());
        // Kept in a member because both programs of road() are given this display's name: it has
        // to be up before they start and stay up while they run.
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QVERIFY2(m_display->start(&error), qPrintable(error));
        QVERIFY(QDir().mkpath(QStringLiteral(VORLANE_ROAD_DIR)));
    }

    void road()
    {
        RoadInstance a(QStringLiteral("ChatsRoadA"), m_servers.url(), m_display->name(),
                       QStringLiteral("en"));
        RoadInstance b(QStringLiteral("ChatsRoadB"), m_servers.url(), m_display->name(),
                       QStringLiteral("en"));
        for (RoadInstance *instance : {&a, &b}) {
            // The result is stored because it serves as both condition and message, and start()
            // should run once for each program.
            const QString started = instance->start();
            QVERIFY2(started.isEmpty(), qPrintable(started));
        }
        // Builds the picture's path from a short name: "favorites-a" gives chats-favorites-a.png
        // in the folder made by initTestCase().
        const auto shot = [](RoadInstance &instance, const QString &name) {
            return instance.shot(
                QStringLiteral("%1/chats-%2.png").arg(QStringLiteral(VORLANE_ROAD_DIR), name));
        };

        // Nothing runs while the list is built. The lambdas hold a, b and shot by reference, which
        // is sound because the loop that calls them is in this same function.
        QList<RoadSteps::Step> steps {
            {QStringLiteral("B asks A for friendship, A accepts"),
             [&] {
                 return RoadSteps::befriend(a, b, kRequest);
             }},
            {QStringLiteral("B writes to A"),
             [&] {
                 // B sends by command, not by typing. The message gives A's row for B the preview
                 // by which the next step finds it.
                 b.command({{QStringLiteral("cmd"), QStringLiteral("send")},
                            {QStringLiteral("to"), a.pkHash()},
                            {QStringLiteral("text"), kHello}});
                 return stored(a, kHello, true);
             }},
            // By the row's preview, whatever name the row shows.
            {QStringLiteral("A opens the chat with B"),
             [&] {
                 return firstFailure({
                     [&] { return a.click(QStringLiteral("chatsButton")); },
                     [&] {
                         return a.click(QStringLiteral("messageText"), QStringLiteral("chatList"),
                                        kHello);
                     },
                     [&] { return shown(a, kHello); },
                 });
             }},
        };
        // Each step takes its own copy of typed, since it runs after this loop has ended.
        for (const Typed &typed : kTyped)
            steps.append(
                {QStringLiteral("A types \"%1\" at 30 ms a key").arg(typed.keys), [&, typed] {
                     return firstFailure({
                         [&] { return send(a, typed); },
                         [&] { return stored(b, typed.sent, true); },
                     });
                 }});
        steps.append({
            {QStringLiteral("A writes a note in Favorites"),
             [&] {
                 return firstFailure({
                     [&] {
                         return a.click(QStringLiteral("chatName"), QStringLiteral("chatList"),
                                        kFavorites);
                     },
                     [&] {
                         // Keys and sent text are the same, as the note has no double space to be
                         // replaced.
                         return send(a, {kNote, kNote});
                     },
                     [&] { return shown(a, kNote); },
                 });
             }},
            {QStringLiteral("Favorites holds the note only"),
             [&] {
                 // Collects four texts that must be absent, kHello and the three of kTyped, and
                 // then adds the preview check and the picture.
                 QList<RoadSteps::Call> checks {[&] {
                     return notShown(a, kHello);
                 }};
                 for (const Typed &typed : kTyped)
                     checks.append([&, typed] { return notShown(a, typed.sent); });
                 // The row's preview is the note.
                 checks.append([&] {
                     return a.waitFor(QStringLiteral("messageText"), QStringLiteral("visible"),
                                      true, QStringLiteral("chatList"), kNote);
                 });
                 checks.append([&] { return shot(a, QStringLiteral("favorites-a")); });
                 return firstFailure(checks);
             }},
            {QStringLiteral("A clears Favorites"),
             [&] {
                 return firstFailure({
                     [&] {
                         // Opens the menu of the Favorites row with the right button. The clearing
                         // itself waits for the confirm button clicked next, and the note is then
                         // looked for in the chat still open from the steps before.
                         return RoadSteps::chooseFromMenu(
                             a, QStringLiteral("chatName"), QStringLiteral("chatList"), kFavorites,
                             QStringLiteral("right"), QStringLiteral("clearChatItem"));
                     },
                     [&] { return a.click(QStringLiteral("cleanChatConfirmButton")); },
                     [&] { return notShown(a, kNote); },
                 });
             }},
            {QStringLiteral("the chat with B is whole"),
             [&] {
                 // The stored messages are checked before the window: kHello as incoming, A's own
                 // texts as outgoing. The chat is opened after that, to see that it shows them
                 // too.
                 QList<RoadSteps::Call> checks {[&] {
                     return stored(a, kHello, true);
                 }};
                 for (const Typed &typed : kTyped)
                     checks.append([&, typed] { return stored(a, typed.sent, false); });
                 // B's row was found by kHello at first; by now its preview is the last text A
                 // sent, "Done. next". A further message in this chat would change the text to
                 // click.
                 checks.append({
                     [&] {
                         return a.click(QStringLiteral("messageText"), QStringLiteral("chatList"),
                                        kTyped.last().sent);
                     },
                     [&] { return shown(a, kHello); },
                     [&] { return shown(a, kTyped.first().sent); },
                     [&] { return shot(a, QStringLiteral("with-b-a")); },
                 });
                 return firstFailure(checks);
             }},
        });

        QStringList secrets {kRequest, kHello, kNote};
        for (const Typed &typed : kTyped)
            secrets.append(typed.sent);
        // The logs are read even when the step itself failed, but a bad line is reported only if
        // there is no earlier failure, so the step's own reason is kept.
        for (const auto &[what, run] : steps) {
            QString failed = run();
            for (RoadInstance *instance : {&a, &b}) {
                const QStringList bad = instance->badLogLines(secrets);
                if (failed.isEmpty() && !bad.isEmpty())
                    failed = instance->title() + QStringLiteral("'s log: ")
                        + bad.join(QLatin1Char('\n'));
            }
            if (failed.isEmpty())
                continue;
            // Both programs are recorded, as the cause may lie with the one the step did not
            // touch. The result of shot() is ignored so that the step's failure stays the one
            // reported.
            for (RoadInstance *instance : {&a, &b}) {
                qWarning().noquote() << instance->title() << "log ends:\n"
                                     << instance->run().log().right(4000);
                instance->shot(
                    QStringLiteral("%1/chats-failed-%2.png")
                        .arg(QStringLiteral(VORLANE_ROAD_DIR),
                             instance == &a ? QStringLiteral("a") : QStringLiteral("b")));
            }
            // Returns from road(), so later steps do not run on a broken state and the stop()
            // checks below are reached only after a full pass.
            QFAIL(qPrintable(what + QStringLiteral(": ") + failed));
        }
        QVERIFY(a.run().stop());
        QVERIFY(b.run().stop());
    }

private:
    EventServers m_servers;
    std::unique_ptr<XvfbDisplay> m_display;
};

VORLANE_TEST_MAIN(ChatsRoadTest)
#include "ChatsRoadTest.moc"
