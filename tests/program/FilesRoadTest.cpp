// Two people exchange a file through their windows under Xvfb, against the stand-in server
// behind nginx with nchan, driven only by clicks and keys: A's gallery picker lists the pictures
// and videos of A's pictures folder; A sends a document through the files picker; the preview
// and both bubbles show the file's own size; B's click on the document saves a copy into B's
// Downloads folder and, with no file manager to show it (these programs have no session bus),
// the window says where the copy is.
#include "RoadInstance.h"
#include "RoadSteps.h"
#include "api/StandInServer.h"
#include "support/EventServers.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <memory>

using RoadSteps::chooseFile;
using RoadSteps::firstFailure;

namespace {

// Handed to badLogLines together with kHello after each step, so both texts also serve as the
// secrets that the programs' logs are checked for.
const QString kRequest = QStringLiteral("Files road: may I add you?");
const QString kHello = QStringLiteral("a file is coming");
// Used twice: appended to A's home for the source and to B's Downloads folder for the copy, so the
// road also demands that the file keeps its name on the way.
const QString kDocument = QStringLiteral("notes.txt");
// 1.5 KB of its own, 1616 bytes as it travels (1.6 KB).
const QByteArray kContent(1536, 'n');
// Compared with the "state" number in the reply to the attachment command.
constexpr int kLoaded = 4;

// Follows the convention of the road's steps: an empty string means success, anything else is the
// failure text. A short write counts as a failure too, and the file closes when the function
// returns, before anything reads it.
QString writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
        ? QString()
        : QStringLiteral("%1 cannot be written").arg(path);
}

// A file that cannot be opened gives the same empty array as an empty one. The caller can't tell
// them apart but needn't: kContent is not empty, so the comparison fails either way.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until a stored message has text, in the direction given.
QString stored(RoadInstance &instance, const QString &text, bool incoming)
{
    // The messages are asked for again on each poll, so one that arrives during the wait is found.
    const bool found = QTest::qWaitFor(
        [&] {
            // A missing key reads as false or as an empty string, so a message without "incoming"
            // counts as an outgoing one.
            for (const QJsonValue &message : instance.messages())
                if (message[QStringLiteral("incoming")].toBool() == incoming
                    && message[QStringLiteral("text")].toString() == text)
                    return true;
            return false;
        },
        RoadInstance::kWaitMs);
    return found ? QString() : QStringLiteral("messages: \"%1\" is not stored").arg(text);
}

// Waits until the instance's document message, in the direction given, has its file in state
// Loaded (sent to the server, or downloaded).
QString documentLoaded(RoadInstance &instance, bool incoming)
{
    // Declared outside the poll so that the last reply can go into the failure text. If no
    // document message turned up at all it stays empty, and the text then says state 0.
    QJsonObject attachment;
    const bool loaded = QTest::qWaitFor(
        [&] {
            for (const QJsonValue &message : instance.messages()) {
                if (message[QStringLiteral("messageType")].toString() != QLatin1String("document")
                    || message[QStringLiteral("incoming")].toBool() != incoming)
                    continue;
                attachment = instance.command(
                    {{QStringLiteral("cmd"), QStringLiteral("attachment")},
                     {QStringLiteral("messageId"), message[QStringLiteral("messageId")]}});
                // The first document message in the wanted direction decides the poll, and later
                // ones are not looked at. That fits a road that sends a single document; a second
                // one would need a way to tell them apart.
                return attachment[QStringLiteral("state")].toInt() == kLoaded;
            }
            return false;
        },
        RoadInstance::kWaitMs * 2);
    return loaded ? QString()
                  : QStringLiteral("attachment: state %1, not loaded")
                        .arg(attachment[QStringLiteral("state")].toInt());
}

// The open chat's document bubble shows the size text.
QString bubbleSize(RoadInstance &instance, const QString &size)
{
    // The search is limited to the message area because the preview names its size text
    // documentSize as well, inside documentListView.
    return instance.waitFor(QStringLiteral("documentSize"), QStringLiteral("text"), size,
                            QStringLiteral("chatMessagesArea"));
}

} // namespace

// One set of servers and one display, made in initTestCase, serve both programs. The road is a
// single test slot because each step builds on the windows and chats that the earlier ones left
// behind.
class FilesRoadTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before road() and skips road() if it fails. The servers must be up before
    // the control call, which needs their address.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        // Contact links that name the card themselves: a short one would be resolved by the
        // web site, which no test reaches.
        QVERIFY(controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                            {{QStringLiteral("contact_links"), QStringLiteral("long")}})
                    .isObject());
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QVERIFY2(m_display->start(&error), qPrintable(error));
        // mkpath also succeeds when the folder is already there, so screenshots of an earlier run
        // do not get in the way.
        QVERIFY(QDir().mkpath(QStringLiteral(VORLANE_ROAD_DIR)));
    }

    void road()
    {
        RoadInstance a(QStringLiteral("FilesRoadA"), m_servers.url(), m_display->name(),
                       QStringLiteral("en"));
        RoadInstance b(QStringLiteral("FilesRoadB"), m_servers.url(), m_display->name(),
                       QStringLiteral("en"));
        // A's pictures folder holds a picture, a video and a text; A's document lies elsewhere.
        const QString pictures = a.home() + QStringLiteral("/Pictures");
        QVERIFY(QDir().mkpath(pictures));
        // All three files hold the same single byte, so only their names can set them apart. The
        // capital MOV checks that the ending is matched whatever its case.
        for (const char *name : {"beach.png", "clip.MOV", "list.txt"})
            QVERIFY(writeFile(pictures + QLatin1Char('/') + QLatin1String(name), "x").isEmpty());
        // Directly in A's home, outside Pictures, so it cannot add to the gallery's count.
        const QString document = a.home() + QLatin1Char('/') + kDocument;
        QVERIFY(writeFile(document, kContent).isEmpty());
        // Started only now, with the files already in place.
        for (RoadInstance *instance : {&a, &b}) {
            const QString started = instance->start();
            QVERIFY2(started.isEmpty(), qPrintable(started));
        }
        // The name "gallery-a" gives files-gallery-a.png in the road's folder. The result is
        // passed on, so a screenshot that fails also fails its step.
        const auto shot = [](RoadInstance &instance, const QString &name) {
            return instance.shot(
                QStringLiteral("%1/files-%2.png").arg(QStringLiteral(VORLANE_ROAD_DIR), name));
        };
        const QString saved = b.home() + QStringLiteral("/Downloads/") + kDocument;

        // Nothing runs while this list is built. The lambdas hold references to a, b, document,
        // saved and shot, which therefore have to be declared before it and outlive the loop
        // below.
        const QList<RoadSteps::Step> steps {
            {QStringLiteral("B asks A for friendship, A accepts"),
             [&] {
                 return RoadSteps::befriend(a, b, kRequest);
             }},
            {QStringLiteral("A opens the chat with B"),
             [&] {
                 // Sent by command, not by clicks, to give A a chat row to open. The reply is not
                 // looked at; the wait in stored() shows whether the message arrived.
                 b.command({{QStringLiteral("cmd"), QStringLiteral("send")},
                            {QStringLiteral("to"), a.pkHash()},
                            {QStringLiteral("text"), kHello}});
                 return firstFailure({
                     [&] { return stored(a, kHello, true); },
                     [&] { return a.click(QStringLiteral("chatsButton")); },
                     [&] {
                         // The row is picked by the text of B's message, hence the wait for it
                         // first.
                         return a.click(QStringLiteral("messageText"), QStringLiteral("chatList"),
                                        kHello);
                     },
                 });
             }},
            {QStringLiteral("A's gallery lists the pictures and videos of A's pictures folder"),
             [&] {
                 return firstFailure({
                     [&] {
                         return RoadSteps::chooseFromMenu(a, QStringLiteral("attachmentButtonArea"),
                                                          {}, QString(), {},
                                                          QStringLiteral("galleryItem"));
                     },
                     [&] {
                         // beach.png and clip.MOV make 2. Listing list.txt too would give 3, and
                         // missing the capital ending would give 1.
                         return a.waitFor(QStringLiteral("fileDialogListView"),
                                          QStringLiteral("count"), 2);
                     },
                     [&] {
                         return a.waitFor(QStringLiteral("fileDialogDelegate0"),
                                          QStringLiteral("visible"), true);
                     },
                     [&] { return shot(a, QStringLiteral("gallery-a")); },
                     [&] { return a.focused(); },
                     [&] { return a.key(QStringLiteral("Escape")); },
                     [&] { return a.gone(QStringLiteral("fileDialogListView")); },
                 });
             }},
            {QStringLiteral("A sends the document; the preview shows its size"),
             [&] {
                 return firstFailure({
                     [&] {
                         return RoadSteps::chooseFromMenu(a, QStringLiteral("attachmentButtonArea"),
                                                          {}, QString(), {},
                                                          QStringLiteral("filesItem"));
                     },
                     [&] { return chooseFile(a, document); },
                     [&] {
                         // 1536 / 1024 = 1.5.
                         return a.waitFor(QStringLiteral("documentSize"), QStringLiteral("text"),
                                          QStringLiteral("1.5 KB"),
                                          QStringLiteral("documentListView"));
                     },
                     [&] { return shot(a, QStringLiteral("preview-a")); },
                     [&] { return a.key(QStringLiteral("Return")); },
                     [&] { return a.gone(QStringLiteral("documentListView")); },
                 });
             }},
            {QStringLiteral("both bubbles show the file's own size"),
             [&] {
                 // The size as it travels, 1616 / 1024, rounds to 1.6, so a bubble that showed it
                 // would fail here on either side. B has to open the chat before its bubble can be
                 // found.
                 return firstFailure({
                     [&] { return documentLoaded(a, false); },
                     [&] { return bubbleSize(a, QStringLiteral("1.5 KB")); },
                     [&] { return shot(a, QStringLiteral("sent-a")); },
                     [&] { return b.click(QStringLiteral("chatsButton")); },
                     [&] {
                         return b.click(QStringLiteral("chatName"), QStringLiteral("chatList"),
                                        QStringLiteral("FilesRoadA"));
                     },
                     [&] { return documentLoaded(b, true); },
                     [&] { return bubbleSize(b, QStringLiteral("1.5 KB")); },
                 });
             }},
            {QStringLiteral("B's click saves the file and says where it is"),
             [&] {
                 return firstFailure({
                     [&] {
                         // The previous step waited until B's document was loaded, so this click
                         // meets a file that is already downloaded.
                         return b.click(QStringLiteral("documentDisc"),
                                        QStringLiteral("chatMessagesArea"));
                     },
                     [&] {
                         // This wait has to come before the next two checks, since they read the
                         // dialog's text and the saved file just once, without polling.
                         return b.waitFor(QStringLiteral("errorDialogMessage"),
                                          QStringLiteral("visible"), true);
                     },
                     [&] {
                         const QString text = b.item(QStringLiteral("errorDialogMessage"))
                                                  .value(QStringLiteral("text"))
                                                  .toString();
                         // Both values go into one arg call, so a percent sign in the dialog's
                         // text is not taken for a placeholder.
                         return text.contains(saved)
                             ? QString()
                             : QStringLiteral("the dialog says \"%1\", not where %2 is")
                                   .arg(text, saved);
                     },
                     [&] {
                         return readFile(saved) == kContent
                             ? QString()
                             : QStringLiteral("%1 does not hold the file").arg(saved);
                     },
                     [&] { return shot(b, QStringLiteral("saved-b")); },
                     [&] { return b.key(QStringLiteral("Return")); },
                     [&] { return b.gone(QStringLiteral("errorDialogMessage")); },
                 });
             }},
        };

        const QStringList secrets {kRequest, kHello};
        for (const auto &[what, run] : steps) {
            QString failed = run();
            // Both logs are checked after every step, even a failed one, but the step's own
            // failure is kept as the message. If both logs have bad lines, A's are reported.
            for (RoadInstance *instance : {&a, &b}) {
                const QStringList bad = instance->badLogLines(secrets);
                if (failed.isEmpty() && !bad.isEmpty())
                    failed = instance->title() + QStringLiteral("'s log: ")
                        + bad.join(QLatin1Char('\n'));
            }
            if (failed.isEmpty())
                continue;
            // Done before QFAIL, which leaves road() and with it destroys both instances. The
            // results of these screenshots are ignored so that they cannot hide the real failure.
            for (RoadInstance *instance : {&a, &b}) {
                qWarning().noquote() << instance->title() << "log ends:\n"
                                     << instance->run().log().right(4000);
                instance->shot(
                    QStringLiteral("%1/files-failed-%2.png")
                        .arg(QStringLiteral(VORLANE_ROAD_DIR),
                             instance == &a ? QStringLiteral("a") : QStringLiteral("b")));
            }
            QFAIL(qPrintable(what + QStringLiteral(": ") + failed));
        }
        // Stopped explicitly, so that a program that does not stop properly fails the road.
        QVERIFY(a.run().stop());
        QVERIFY(b.run().stop());
    }

private:
    // Members are destroyed in reverse order, so the display goes before the servers. Both outlast
    // the two instances, which are local to road().
    EventServers m_servers;
    std::unique_ptr<XvfbDisplay> m_display;
};

VORLANE_TEST_MAIN(FilesRoadTest)
#include "FilesRoadTest.moc"
