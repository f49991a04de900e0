// Two people use the whole interface as a person would: two test builds, each on an empty data
// root, under one Xvfb display with a window manager, against the stand-in server behind nginx
// with nchan. Only the input commands drive them (find by objectName, click, type, keys); the
// control socket reads state back and grabs the windows. The road is a table of steps: each
// names the instance, its actions, the state waited for and the checks read back, and ends with
// a picture of each window, whose layout is checked. After every step neither log holds a QML
// warning or a text sent so far.
#include "CallInstance.h"
#include "RoadInstance.h"
#include "RoadSteps.h"
#include "api/StandInServer.h"
#include "support/EventServers.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// These index both kNames and the array of instances in road(), so all three must keep the same
// order.
constexpr int kA = 0;
constexpr int kB = 1;
constexpr int kC = 2;
const char *const kNames[] = {"A", "B", "C"};

// Texts sent on the road. Several are looked up again by their exact wording, in the windows and
// in the stored messages, so each has to stay distinct from the others.
const QString kRequestText = QStringLiteral("Road request: may I add you?");
const QString kHello = QStringLiteral("hello");
const QString kReply = QStringLiteral("hi there");
// Must stay kHello followed by ", edited": the edit step does not retype the message but goes to
// its end and types just that tail.
const QString kEdited = QStringLiteral("hello, edited");
const QString kThird = QStringLiteral("a third message, soon gone");
const QString kFourth = QStringLiteral("a fourth message, gone by the partner");
const QString kGroupName = QStringLiteral("Road group");
const QString kGroupText = QStringLiteral("hello, group");
const QString kCaption = QStringLiteral("a picture from the road");
// Checked twice after the sending: as the name stored with the attachment at B, and as the name of
// the file B saves.
const QString kPictureName = QStringLiteral("road-picture.png");

// What the road carries from step to step.
class Road
{
public:
    // Empty until step 02 copies it from A's profile. B's and C's pasting compare their field
    // against it, so no step that pastes may come before that one.
    QString link;
    // Every text sent so far: no log line may hold one.
    QStringList secrets;
    // The stand-in server's control address, and the folder of the files the road sends.
    QString server;
    // Removed with its content when the Road goes, at the end of one language's run, so each run
    // writes its own picture.
    QTemporaryDir files;
};

// One action of a step on one instance; "" when it did what it says, else the reason.
struct Action
{
    // The index of the instance that run is handed. A check that needs only the server or the disk
    // still names one, which then appears in the failure message.
    int who = kA;
    QString what;
    std::function<QString(RoadInstance &, Road &)> run;
};

// A step is over when its actions have passed in order, its pictures are taken and all three logs
// are read. Its name becomes part of the picture file names and of the key under which mirror()
// keeps places, so it must be unique and the same in both languages.
struct Step
{
    QString name;
    QList<Action> actions;
    // The instances whose window is grabbed at the end of the step.
    QList<int> shots;
    // Texts of the pictures that are elided by design (a long link in its box).
    QStringList allowTruncated;
};

// Only describes the click; it happens when the step runs. The lambda therefore captures by copy,
// as the parameters are gone by then. The optional container and text single out one item where
// several share an object name, such as the rows of a list.
Action click(int who, const QString &objectName, const QString &within = {},
             const QString &text = QString())
{
    return {who, QStringLiteral("click ") + objectName, [=](RoadInstance &instance, Road &) {
                return instance.click(objectName, within, text);
            }};
}

// Opens a menu and clicks its item, opening the menu again when it went first: a menu closes
// with its window's focus, which the window manager sometimes takes right after a click.
Action chooseFromMenu(int who, const QString &what, const QString &menuItem,
                      const std::function<QString(RoadInstance &)> &open)
{
    // Up to three attempts. A failure of the opening click itself is returned at once, while a
    // menu that never shows or an item that cannot be clicked leads to another opening. After the
    // third attempt the last reason is returned with the action's description before it.
    return {who, what + QStringLiteral(", then ") + menuItem, [=](RoadInstance &instance, Road &) {
                QString failed;
                for (int attempt = 0; attempt < 3; ++attempt) {
                    // Assigns the variable declared outside the loop, so the latest reason is
                    // still there once the attempts are used up.
                    if (failed = open(instance); !failed.isEmpty())
                        return failed;
                    // Long enough for a menu still being made on a loaded machine, which a
                    // second opening click would meet.
                    if (!QTest::qWaitFor(
                            [&] {
                                // An item that is not there yet reads as not visible, so one
                                // condition covers both a menu not yet made and one not yet shown.
                                return instance.item(menuItem)
                                    .value(QStringLiteral("visible"))
                                    .toBool();
                            },
                            15000)) {
                        // Kept as the reason in case this was the last attempt; otherwise the next
                        // round overwrites it.
                        failed = QStringLiteral("no menu with ") + menuItem;
                        continue;
                    }
                    // An empty reason means the item was clicked and the action is done. Otherwise
                    // the menu may have closed between being seen and being clicked, and the loop
                    // opens it again.
                    if (failed = instance.click(menuItem); failed.isEmpty())
                        return QString();
                }
                return what + QStringLiteral(": ") + failed;
            }};
}

// An item of a button's menu.
Action openMenu(int who, const QString &button, const QString &menuItem)
{
    // The opening is passed as a function because chooseFromMenu may have to repeat it.
    return chooseFromMenu(who, QStringLiteral("open the menu of ") + button, menuItem,
                          [=](RoadInstance &instance) { return instance.click(button); });
}

// An item of the context menu of the item of a name showing text within a named item.
Action contextMenu(int who, const QString &objectName, const QString &within, const QString &text,
                   const QString &menuItem)
{
    return chooseFromMenu(
        who, QStringLiteral("right click ") + objectName, menuItem, [=](RoadInstance &instance) {
            // The same click as elsewhere with the right button. An empty text leaves the choice
            // to the object name and container alone, as for the picture in the media viewer.
            return instance.click(objectName, within, text, QStringLiteral("right"));
        });
}

Action reveal(int who, const QString &objectName, const QString &flickable)
{
    // Needed before clicking something that may lie outside the visible part of a scrolled page,
    // as the profile's copy button may.
    return {who, QStringLiteral("scroll to ") + objectName, [=](RoadInstance &instance, Road &) {
                return instance.reveal(objectName, flickable);
            }};
}

// Types into whatever has the focus in that instance, so a click or a wait for the focus has to
// come before it. The description leaves the text out, so a failure message names only the kind of
// action.
Action type(int who, const QString &text)
{
    return {who, QStringLiteral("type"), [=](RoadInstance &instance, Road &) {
                return instance.type(text);
            }};
}

// Goes to the focused item or window like typed text. The sequence is written as in "Return",
// "Ctrl+V" or "Ctrl+Shift+N".
Action key(int who, const QString &sequence)
{
    return {who, QStringLiteral("key ") + sequence, [=](RoadInstance &instance, Road &) {
                return instance.key(sequence);
            }};
}

// The value is a JSON value, so one builder serves numbers, booleans and texts: currentIndex 1,
// visible true, text "1". The type counts as well: the requests badge is a text and is compared
// with "1", a list's count with the number 1.
Action waitFor(int who, const QString &objectName, const QString &property, const QJsonValue &value,
               const QString &within = {}, const QString &text = QString())
{
    return {who, QStringLiteral("waitFor %1.%2").arg(objectName, property),
            [=](RoadInstance &instance, Road &) {
                return instance.waitFor(objectName, property, value, within, text);
            }};
}

// The opposite of waiting for an item to be visible. Used after something closes or is deleted, so
// that the next action does not meet the old window or row.
Action gone(int who, const QString &objectName, const QString &within = {},
            const QString &text = QString())
{
    return {who, QStringLiteral("gone ") + objectName, [=](RoadInstance &instance, Road &) {
                return instance.gone(objectName, within, text);
            }};
}

// Wraps any function that returns an empty string for success, for checks that need more than one
// item's property or that read the stored data.
Action check(int who, const QString &what, std::function<QString(RoadInstance &, Road &)> run)
{
    return {who, what, std::move(run)};
}

// An item of the context menu of the message showing text.
Action messageMenu(int who, const QString &text, const QString &menuItem)
{
    // Restricted to the open chat's message area, since the chat list shows previews under the
    // same object name "messageText".
    return contextMenu(who, QStringLiteral("messageText"), QStringLiteral("chatMessagesArea"), text,
                       menuItem);
}

// Types text into the chat's composer and sends it with Return.
QList<Action> send(int who, const QString &text)
{
    // The order matters. The field is read back before Return, so a lost key press fails here and
    // not as a wrong message at the partner. The last wait, for an empty field, shows that the
    // composer has let go of the text before the next action types.
    return {click(who, QStringLiteral("messageField"), QStringLiteral("textBox")), type(who, text),
            check(who, QStringLiteral("the composer holds the text"),
                  [=](RoadInstance &instance, Road &road) {
                      // Added when the action runs, not when the steps are built, and before
                      // Return sends it. The log check at the end of this same step thus already
                      // looks for the text.
                      road.secrets.append(text);
                      return instance.waitFor(QStringLiteral("messageField"),
                                              QStringLiteral("text"), text,
                                              QStringLiteral("textBox"));
                  }),
            key(who, QStringLiteral("Return")),
            waitFor(who, QStringLiteral("messageField"), QStringLiteral("text"), QString(),
                    QStringLiteral("textBox"))};
}

// The message showing text in the open chat.
Action shown(int who, const QString &text)
{
    // Proves the text is displayed, not how it is stored; the steps that care about storage add a
    // check of their own.
    return waitFor(who, QStringLiteral("messageText"), QStringLiteral("visible"), true,
                   QStringLiteral("chatMessagesArea"), text);
}

// No stored message has text.
QString notStored(RoadInstance &instance, const QString &text)
{
    // Polls because a deletion made at the other instance has to travel through the server first.
    // It ends early once no message matches, which also holds for an empty list; on a timeout the
    // reason quotes the text still found.
    const bool gone = QTest::qWaitFor(
        [&] {
            const QJsonArray messages = instance.messages();
            return std::none_of(messages.begin(), messages.end(), [&](const QJsonValue &message) {
                return message[QStringLiteral("text")].toString() == text;
            });
        },
        RoadInstance::kWaitMs);
    return gone ? QString() : QStringLiteral("messages: \"%1\" is still stored").arg(text);
}

// The picture the road sends, in the road's folder: small enough for no compression to touch
// it, so that it arrives byte for byte.
QString writePicture(Road &road)
{
    // A gradient computed from the coordinates, so every run sends the same pixels. With 96
    // columns the red reaches 95 * 2 = 190 and with 64 rows the green reaches 63 * 4 = 252, both
    // within the 255 a channel holds. A larger size would need other factors.
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 4, 160));
    const QString path = road.files.filePath(kPictureName);
    // The folder is tested first, so nothing is saved when the temporary folder could not be made;
    // either failure gives the same reason with the path.
    return road.files.isValid() && image.save(path, "PNG")
        ? QString()
        : QStringLiteral("the picture cannot be written to ") + path;
}

// The stored file message (the caption goes before it as a text); empty until there is one.
QJsonObject pictureMessage(RoadInstance &instance, bool incoming)
{
    // Takes the first message in the wanted direction that has an attachment. Ids arrive as texts
    // and "0" stands for none, so the caption, a message of its own, is passed over.
    for (const QJsonValue &message : instance.messages())
        if (message[QStringLiteral("incoming")].toBool() == incoming
            && message[QStringLiteral("attachmentId")].toString() != QLatin1String("0"))
            return message.toObject();
    return {};
}

// The notice of name's leaving as the chat shows it: the name is a bold white link.
QString leftNotice(const QString &name, bool arabic)
{
    // Compared as a whole with the item's text, markup included, so any change to how the program
    // styles the name has to be made here too. The name comes first in both languages; only the
    // words after it differ.
    const QString link
        = QStringLiteral("<a href=\"actor\" style=\"text-decoration:none; color:#ffffff; "
                         "font-weight:bold\">%1</a>")
              .arg(name);
    return arabic ? link + QStringLiteral(" غادر المجموعة")
                  : link + QStringLiteral(" left the group");
}

// A member-change notice of a leaving is stored in a group.
QString leaveStored(RoadInstance &instance)
{
    // Three things must hold for one message: its type, the text "leave", and a group that is not
    // empty. Neither the name of the one who left nor the group is compared, which is enough while
    // the road has one group and one leaving.
    const bool stored = QTest::qWaitFor(
        [&] {
            const QJsonArray messages = instance.messages();
            return std::any_of(messages.begin(), messages.end(), [](const QJsonValue &message) {
                return message[QStringLiteral("messageType")].toString()
                    == QLatin1String("group_member_change")
                    && message[QStringLiteral("text")].toString() == QLatin1String("leave")
                    && !message[QStringLiteral("group")].toString().isEmpty();
            });
        },
        RoadInstance::kWaitMs);
    return stored ? QString() : QStringLiteral("messages: no \"leave\" notice is stored");
}

// No stored group is named name.
QString groupGone(RoadInstance &instance, const QString &name)
{
    // Asks for the stored groups again until none has the name. An empty list satisfies this too,
    // and that is what is left at C, whose only group on the road is the one it leaves.
    const bool gone = QTest::qWaitFor(
        [&] {
            const QJsonArray groups
                = instance.command({{QStringLiteral("cmd"), QStringLiteral("groups")}})
                      .value(QStringLiteral("groups"))
                      .toArray();
            return std::none_of(groups.begin(), groups.end(), [&](const QJsonValue &group) {
                return group[QStringLiteral("name")].toString() == name;
            });
        },
        RoadInstance::kWaitMs);
    return gone ? QString() : QStringLiteral("groups: \"%1\" is still stored").arg(name);
}

// A call window's web view is slow to start and connect, the more so under the sanitizers.
constexpr int kCallWaitMs = 120000;

// Passed directly as a check, so it has the full signature although it needs nothing from the
// road.
QString callConnected(RoadInstance &instance, Road &)
{
    // Declared outside the condition so that the last state read can be printed when the wait runs
    // out.
    QJsonObject state;
    const bool connected = QTest::qWaitFor(
        [&] {
            state = instance.callState();
            return CallInstance::isConnected(state);
        },
        kCallWaitMs);
    return connected
        ? QString()
        : QStringLiteral("callState: not connected (%1)")
              .arg(QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
}

// As waitFor, as long as a call may take: read back again and again, since a program whose web
// view starts can leave one command unanswered for long.
Action callWaitFor(int who, const QString &objectName, const QString &property,
                   const QJsonValue &value, const QString &within = {})
{
    // Differs from waitFor in who does the waiting: here the test asks again and again with short
    // reads, there a single call carries the wait.
    return {
        who, QStringLiteral("waitFor %1.%2").arg(objectName, property),
        [=](RoadInstance &instance, Road &) {
            // A read that finds no item yields an undefined value, which equals none of the values
            // asked for, so the wait just goes on. The comparison is by JSON type as well as
            // content.
            return QTest::qWaitFor(
                       [&] { return instance.item(objectName, within).value(property) == value; },
                       kCallWaitMs)
                ? QString()
                : QStringLiteral("%1.%2 is not %3")
                      .arg(objectName, property, value.toVariant().toString());
        }};
}

// The call window is gone and no call is held.
QString callClosed(RoadInstance &instance, Road &)
{
    // Run for both sides after hanging up. The next step clicks in the main window, so a call
    // window still closing must be gone by then.
    return QTest::qWaitFor([&] { return CallInstance::isIdle(instance.callState()); }, kCallWaitMs)
        ? QString()
        : QStringLiteral("callState: a call or its window is left");
}

// The call window grabbed once it is laid out, as road/name-x-language.png.
Action callShot(int who, const QString &name, const QString &language)
{
    // The file name carries "-call-" to keep it apart from the main window's picture of the same
    // step: for step 16a at B in English it is 16a-call-rings-call-b-en.png.
    return {
        who, QStringLiteral("picture of the call window"), [=](RoadInstance &instance, Road &) {
            // The window is made hidden and shown once its page has connected.
            if (!QTest::qWaitFor(
                    [&] { return instance.callState().value(QStringLiteral("visible")).toBool(); },
                    kCallWaitMs))
                return QStringLiteral("callState: the call window is not shown");
            return instance.shot(QStringLiteral("%1/%2-call-%3-%4.png")
                                     .arg(QStringLiteral(VORLANE_ROAD_DIR), name,
                                          QString::fromLatin1(kNames[who]).toLower(), language),
                                 {}, QStringLiteral("callWindow"));
        }};
}

// The chat shows the call as a record.
Action callRecord(int who)
{
    // Looks for any call card in the open chat, so it requires that the chat with the other side
    // is the one showing. The road makes a single call, so no other card can satisfy it.
    return waitFor(who, QStringLiteral("callCard"), QStringLiteral("visible"), true,
                   QStringLiteral("chatMessagesArea"));
}

// Contacts, "Add contact by link", and the copied link pasted into its field.
QList<Action> pasteLink(int who)
{
    // Relies on the clipboard filled in step 02. The instances share one display and with it one
    // clipboard, so B and C can paste what A copied, as long as A still runs and nothing else is
    // copied in between. The dialog's title is awaited before the paste, as the keys go to
    // whatever has the focus.
    return {
        click(who, QStringLiteral("contactsButton")),
        openMenu(who, QStringLiteral("addContactButton"), QStringLiteral("addContactByLinkItem")),
        waitFor(who, QStringLiteral("addContactTitle"), QStringLiteral("visible"), true),
        key(who, QStringLiteral("Ctrl+V")),
        check(who, QStringLiteral("linkTextField holds the pasted link"),
              [](RoadInstance &instance, Road &road) {
                  // The editable item is called "textField", a name used within a larger control,
                  // so it is found through its container "linkTextField".
                  return instance.waitFor(QStringLiteral("textField"), QStringLiteral("text"),
                                          road.link, QStringLiteral("linkTextField"));
              })};
}

// The steps for instances whose names (their keys) end in language.
QList<Step> steps(const QString &language)
{
    // Must equal the names road() gives the instances, such as "RoadA-en": the chat lists,
    // contacts and call lists are searched for them.
    const QString nameA = QStringLiteral("RoadA-") + language;
    const QString nameB = QStringLiteral("RoadB-") + language;
    const QString nameC = QStringLiteral("RoadC-") + language;
    const bool arabic = language == QLatin1String("ar");
    // The program's own wording in each language. These are compared exactly, so a changed
    // translation has to be changed here as well.
    const QString delivered = arabic ? QStringLiteral("تم التسليم") : QStringLiteral("Delivered");
    const QString viewed = arabic ? QStringLiteral("تمت المشاهدة") : QStringLiteral("Viewed");
    const QString favorites = arabic ? QStringLiteral("المفضلة") : QStringLiteral("Favorites");
    // The steps form one story and cannot be reordered or run alone: each starts from the page,
    // open chat, search text and clipboard the earlier ones left. Building the list touches no
    // instance; the names and texts are copied into the actions and used when each one runs.
    return {
        {QStringLiteral("01-start"),
         {waitFor(kA, QStringLiteral("stackLayout"), QStringLiteral("currentIndex"), 1),
          waitFor(kB, QStringLiteral("stackLayout"), QStringLiteral("currentIndex"), 1),
          // The favourites chat is named in the interface's language.
          waitFor(kA, QStringLiteral("chatName"), QStringLiteral("visible"), true,
                  QStringLiteral("chatList"), favorites)},
         {kA, kB},
         {}},
        {QStringLiteral("02-profile-link"),
         {click(kA, QStringLiteral("centralButton")),
          waitFor(kA, QStringLiteral("myProfilePage"), QStringLiteral("visible"), true),
          reveal(kA, QStringLiteral("copyLinkButton"), QStringLiteral("profileFlick")),
          click(kA, QStringLiteral("copyLinkButton")),
          check(kA, QStringLiteral("the clipboard holds the contact link"),
                [](RoadInstance &a, Road &road) {
                    // The copy passes through the display's clipboard and may not be there right
                    // after the click, so it is awaited.
                    if (!QTest::qWaitFor([&] { return !a.clipboard().isEmpty(); }))
                        return QStringLiteral("clipboard: empty");
                    road.link = a.clipboard();
                    // The label on the page is the second source: the clipboard must hold exactly
                    // what the user sees, not merely something.
                    const QString shown = a.item(QStringLiteral("linkLabel"))
                                              .value(QStringLiteral("text"))
                                              .toString();
                    // The empty case is tested apart, as an empty clipboard and an empty label
                    // would otherwise agree with each other.
                    if (road.link.isEmpty() || road.link != shown)
                        return QStringLiteral("clipboard: \"%1\", linkLabel: \"%2\"")
                            .arg(road.link, shown);
                    return QString();
                })},
         {kA},
         {QStringLiteral("linkLabel")}},
        {QStringLiteral("03-add-by-link"), pasteLink(kB), {kB}, {}},
        {QStringLiteral("04-request-text"),
         {click(kB, QStringLiteral("continueButton")),
          waitFor(kB, QStringLiteral("contactPage"), QStringLiteral("visible"), true),
          click(kB, QStringLiteral("requestRow")),
          waitFor(kB, QStringLiteral("friendRequestTitle"), QStringLiteral("visible"), true),
          click(kB, QStringLiteral("messageField"), QStringLiteral("messageBox")),
          type(kB, kRequestText),
          check(kB, QStringLiteral("the request text is typed"),
                [](RoadInstance &b, Road &road) {
                    // C sends the same text in step 17 without adding it again, since the list
                    // lasts for the whole road.
                    road.secrets.append(kRequestText);
                    // The chat's composer also has a "messageField", inside "textBox"; the
                    // container "messageBox" makes this the one in the request dialog.
                    return b.waitFor(QStringLiteral("messageField"), QStringLiteral("text"),
                                     kRequestText, QStringLiteral("messageBox"));
                })},
         {kB},
         {}},
        {QStringLiteral("05-request-sent"),
         {click(kB, QStringLiteral("sendRequestButton")),
          gone(kB, QStringLiteral("friendRequestTitle")),
          waitFor(kB, QStringLiteral("outgoingMessageText"), QStringLiteral("text"), kRequestText)},
         {kB},
         {}},
        {QStringLiteral("06-request-arrives"),
         {click(kA, QStringLiteral("contactsButton")),
          waitFor(kA, QStringLiteral("requestsCount"), QStringLiteral("text"), QStringLiteral("1")),
          click(kA, QStringLiteral("requestsTabButton")),
          waitFor(kA, QStringLiteral("requestMessage"), QStringLiteral("text"), kRequestText,
                  QStringLiteral("newRequestListView"))},
         {kA},
         {QStringLiteral("requestMessage")}},
        {QStringLiteral("07-friends"),
         {click(kA, QStringLiteral("confirmButton"), QStringLiteral("newRequestListView")),
          click(kA, QStringLiteral("contactsTabButton")),
          waitFor(kA, QStringLiteral("contactsList"), QStringLiteral("count"), 1),
          gone(kB, QStringLiteral("requestRow")), click(kB, QStringLiteral("contactsButton")),
          waitFor(kB, QStringLiteral("contactsList"), QStringLiteral("count"), 1),
          click(kA, QStringLiteral("chatsButton")),
          // Favorites, and the chat with B.
          waitFor(kA, QStringLiteral("chatName"), QStringLiteral("visible"), true,
                  QStringLiteral("chatList"), nameB)},
         {kA, kB},
         {}},
        {QStringLiteral("08-hello-sent"),
         {click(kA, QStringLiteral("chatName"), QStringLiteral("chatList"), nameB),
          click(kA, QStringLiteral("messageField"), QStringLiteral("textBox")), type(kA, kHello),
          check(kA, QStringLiteral("hello is typed"),
                [](RoadInstance &a, Road &road) {
                    // Spelled out here instead of through send(), because this step goes on to
                    // check the delivery status.
                    road.secrets.append(kHello);
                    return a.waitFor(QStringLiteral("messageField"), QStringLiteral("text"), kHello,
                                     QStringLiteral("textBox"));
                }),
          key(kA, QStringLiteral("Return")),
          waitFor(kA, QStringLiteral("messageField"), QStringLiteral("text"), QString(),
                  QStringLiteral("textBox")),
          waitFor(kA, QStringLiteral("messageStatusText"), QStringLiteral("text"), delivered),
          check(kA, QStringLiteral("hello is stored as delivered"),
                [](RoadInstance &a, Road &) {
                    // B is still on its contacts page and has not opened the chat, so the message
                    // stays at "delivered" until step 10, where the same check expects "read".
                    return a.storedStatus(kHello, false, QStringLiteral("delivered"));
                })},
         {kA},
         {}},
        {QStringLiteral("09-preview-unread"),
         {click(kB, QStringLiteral("chatsButton")),
          waitFor(kB, QStringLiteral("messageText"), QStringLiteral("visible"), true,
                  QStringLiteral("chatList"), kHello),
          // Every received message not read counts: A's notice of the accepted request and
          // the hello.
          waitFor(kB, QStringLiteral("unreadCount"), QStringLiteral("visible"), true,
                  QStringLiteral("chatList"), QStringLiteral("2"))},
         {kB},
         {}},
        {QStringLiteral("10-hello-read"),
         {click(kB, QStringLiteral("chatName"), QStringLiteral("chatList"), nameA),
          waitFor(kB, QStringLiteral("messageText"), QStringLiteral("text"), kHello,
                  QStringLiteral("messageFrame")),
          check(kB, QStringLiteral("hello is stored at B"),
                [](RoadInstance &b, Road &) {
                    // The flag is true on the receiving side and false on the sending one. Opening
                    // the chat is what marks the message read, so B's own record is checked before
                    // A's display is expected to change.
                    return b.storedStatus(kHello, true, QStringLiteral("read"));
                }),
          waitFor(kA, QStringLiteral("messageStatusText"), QStringLiteral("text"), viewed),
          check(kA, QStringLiteral("hello is stored as read"),
                [](RoadInstance &a, Road &) {
                    // The label above shows what A's window says; this confirms that the change
                    // was stored too.
                    return a.storedStatus(kHello, false, QStringLiteral("read"));
                })},
         {kA, kB},
         {}},
        {QStringLiteral("11-reply"),
         QList<Action> {
             messageMenu(kB, kHello, QStringLiteral("replyItem")),
             waitFor(kB, QStringLiteral("quoteContent"), QStringLiteral("visible"), true)}
             + send(kB, kReply) + QList<Action> {gone(kB, QStringLiteral("quoteContent"))},
         {kB},
         {}},
        {QStringLiteral("12-reply-quote"),
         {shown(kA, kReply),
          waitFor(kA, QStringLiteral("replyQuote"), QStringLiteral("visible"), true,
                  QStringLiteral("chatMessagesArea")),
          check(kA, QStringLiteral("the reply is stored as one"),
                [](RoadInstance &a, Road &) {
                    // Reads the messages once without waiting, which is enough because the step
                    // has already seen the reply on screen. The first message with the text
                    // decides: a replyMessageId other than "0" means it points at another message.
                    for (const QJsonValue &message : a.messages())
                        if (message[QStringLiteral("text")].toString() == kReply)
                            return message[QStringLiteral("replyMessageId")].toString()
                                    != QLatin1String("0")
                                ? QString()
                                : QStringLiteral("messages: the reply names no message");
                    return QStringLiteral("messages: no reply stored");
                })},
         {kA},
         {}},
        {QStringLiteral("13-edit"),
         QList<Action> {
             messageMenu(kA, kHello, QStringLiteral("editItem")),
             waitFor(kA, QStringLiteral("messageField"), QStringLiteral("text"), kHello,
                     QStringLiteral("textBox")),
             // The menu's window has the keyboard until it has closed: the field has its focus
             // once the main window has it again.
             waitFor(kA, QStringLiteral("messageField"), QStringLiteral("activeFocus"), true,
                     QStringLiteral("textBox")),
             key(kA, QStringLiteral("End")), type(kA, QStringLiteral(", edited")),
             check(kA, QStringLiteral("the edited text is typed"),
                   [](RoadInstance &a, Road &road) {
                       // The whole edited text is recorded, not just the typed tail, because the
                       // whole is what is sent.
                       road.secrets.append(kEdited);
                       // The field already held "hello"; End moves behind it and ", edited" makes
                       // "hello, edited". A cursor left elsewhere would give another text and fail
                       // here, before Return saves it.
                       return a.waitFor(QStringLiteral("messageField"), QStringLiteral("text"),
                                        kEdited, QStringLiteral("textBox"));
                   }),
             key(kA, QStringLiteral("Return")), shown(kA, kEdited), shown(kB, kEdited),
             waitFor(kB, QStringLiteral("messageEdited"), QStringLiteral("visible"), true,
                     QStringLiteral("chatMessagesArea")),
             gone(kB, QStringLiteral("messageText"), QStringLiteral("chatMessagesArea"), kHello)},
         {kA, kB},
         {}},
        {QStringLiteral("14-delete-for-all"),
         send(kA, kThird)
             + QList<Action> {shown(kB, kThird),
                              messageMenu(kA, kThird, QStringLiteral("deleteItem")),
                              waitFor(kA, QStringLiteral("checkBoxRemoveForAll"),
                                      QStringLiteral("checked"), true),
                              click(kA, QStringLiteral("deleteMessageConfirmButton")),
                              gone(kA, QStringLiteral("messageText"),
                                   QStringLiteral("chatMessagesArea"), kThird),
                              gone(kB, QStringLiteral("messageText"),
                                   QStringLiteral("chatMessagesArea"), kThird),
                              check(kA, QStringLiteral("the message is deleted at A"),
                                    [](RoadInstance &a, Road &) { return notStored(a, kThird); }),
                              check(kB, QStringLiteral("the message is deleted at B"),
                                    [](RoadInstance &b, Road &) { return notStored(b, kThird); })},
         {kA, kB},
         {}},
        // "Delete for all" of the partner's message reaches the partner, its author.
        {QStringLiteral("14-delete-partners-for-all"),
         send(kA, kFourth)
             + QList<Action> {shown(kB, kFourth),
                              messageMenu(kB, kFourth, QStringLiteral("deleteItem")),
                              waitFor(kB, QStringLiteral("checkBoxRemoveForAll"),
                                      QStringLiteral("checked"), true),
                              click(kB, QStringLiteral("deleteMessageConfirmButton")),
                              gone(kB, QStringLiteral("messageText"),
                                   QStringLiteral("chatMessagesArea"), kFourth),
                              gone(kA, QStringLiteral("messageText"),
                                   QStringLiteral("chatMessagesArea"), kFourth),
                              check(kB, QStringLiteral("the message is deleted at B"),
                                    [](RoadInstance &b, Road &) { return notStored(b, kFourth); }),
                              check(kA, QStringLiteral("the message is deleted at A"),
                                    [](RoadInstance &a, Road &) { return notStored(a, kFourth); })},
         {kA, kB},
         {}},
        {QStringLiteral("14a-attach-picture"),
         {check(kA, QStringLiteral("the picture is written"),
                [](RoadInstance &, Road &road) { return writePicture(road); }),
          openMenu(kA, QStringLiteral("attachmentButtonArea"), QStringLiteral("galleryItem")),
          check(kA, QStringLiteral("choose the picture in the file dialog"),
                [](RoadInstance &a, Road &road) {
                    // The path is taken from the road when the action runs, after the check at the
                    // start of this step has written the file there.
                    return RoadSteps::chooseFile(a, road.files.filePath(kPictureName));
                }),
          waitFor(kA, QStringLiteral("mediaListView"), QStringLiteral("count"), 1),
          // The preview's own composer has the focus.
          type(kA, kCaption),
          check(kA, QStringLiteral("the caption is typed"),
                [](RoadInstance &a, Road &road) {
                    road.secrets.append(kCaption);
                    // No container is given: the item is identified by the caption it shows, which
                    // the chat's own composer does not hold.
                    return a.waitFor(QStringLiteral("messageField"), QStringLiteral("visible"),
                                     true, {}, kCaption);
                })},
         {kA},
         {}},
        {QStringLiteral("14b-picture-arrives"),
         {check(kB, QStringLiteral("B's download is held at the server"),
                [](RoadInstance &, Road &road) {
                    // Long enough to see the blurred preview before the picture.
                    const QJsonDocument rule = controlCall(
                        road.server, "POST", QStringLiteral("/faults"),
                        {{QStringLiteral("kind"), QStringLiteral("delay")},
                         {QStringLiteral("path"), QStringLiteral("/api/v3/media/attachments/*")},
                         {QStringLiteral("method"), QStringLiteral("GET")},
                         {QStringLiteral("count"), 2},
                         {QStringLiteral("delay_ms"), 4000}});
                    // The rule must be accepted before the Return that follows, since that key
                    // sends the picture and B may ask for it as soon as the message arrives.
                    // Without the delay the preview could be replaced before the wait for
                    // "imageBlur" sees it.
                    return rule.isObject() ? QString()
                                           : QStringLiteral("the server took no fault rule");
                }),
          key(kA, QStringLiteral("Return")), gone(kA, QStringLiteral("mediaListView")),
          waitFor(kB, QStringLiteral("imageBlur"), QStringLiteral("visible"), true,
                  QStringLiteral("chatMessagesArea")),
          waitFor(kB, QStringLiteral("imagePicture"), QStringLiteral("visible"), true,
                  QStringLiteral("chatMessagesArea")),
          gone(kB, QStringLiteral("imageBlur"), QStringLiteral("chatMessagesArea")),
          shown(kB, kCaption),
          check(kB, QStringLiteral("the picture is stored, loaded"),
                [](RoadInstance &b, Road &) {
                    // The number the "attachment" command reports in "state" for a finished
                    // download.
                    constexpr int kLoaded = 4;
                    // Kept outside the condition, because both the failure message and the file
                    // name check below use the last answer.
                    QJsonObject attachment;
                    const bool loaded = QTest::qWaitFor(
                        [&] {
                            // Looked up anew in each round. Until the file message is stored the
                            // result is empty, the id sent is undefined and no loaded state comes
                            // back, so the wait continues without a special case.
                            const QJsonObject message = pictureMessage(b, true);
                            attachment
                                = b.command({{QStringLiteral("cmd"), QStringLiteral("attachment")},
                                             {QStringLiteral("messageId"),
                                              message[QStringLiteral("messageId")]}});
                            return attachment[QStringLiteral("state")].toInt() == kLoaded;
                        },
                        RoadInstance::kWaitMs);
                    if (!loaded)
                        return QStringLiteral("attachment: state %1, not loaded")
                            .arg(attachment[QStringLiteral("state")].toInt());
                    // Asked only once the download is complete; the name has to survive the way
                    // through the server unchanged.
                    return attachment[QStringLiteral("fileName")].toString() == kPictureName
                        ? QString()
                        : QStringLiteral("attachment: named \"%1\"")
                              .arg(attachment[QStringLiteral("fileName")].toString());
                })},
         {kA, kB},
         {}},
        {QStringLiteral("14c-media-viewer"),
         {click(kB, QStringLiteral("imagePressArea"), QStringLiteral("chatMessagesArea")),
          waitFor(kB, QStringLiteral("mediaImageArea"), QStringLiteral("enabled"), true,
                  QStringLiteral("mediaList")),
          // The decrypted picture is drawn.
          waitFor(kB, QStringLiteral("zoomImage"), QStringLiteral("status"),
                  QStringLiteral("Ready"), QStringLiteral("mediaList"))},
         {kB},
         {}},
        {QStringLiteral("14d-picture-saved"),
         {contextMenu(kB, QStringLiteral("mediaImageArea"), QStringLiteral("mediaList"), QString(),
                      QStringLiteral("saveMediaItem")),
          check(kB, QStringLiteral("the saved picture is the one sent"),
                [](RoadInstance &b, Road &road) {
                    // Saved into the Downloads folder of B's home.
                    const QString saved
                        = QDir(b.run().dataRoot())
                              .filePath(QStringLiteral("../../../Downloads/") + kPictureName);
                    // Computed from the file A sent, so equal hashes prove the whole chain of
                    // upload, download and saving kept every byte.
                    const QString expected = sha256Of(road.files.filePath(kPictureName));
                    // Holds the last hash for the message, so a failure tells a different file
                    // from one that could not be hashed.
                    QString actual;
                    const bool same = QTest::qWaitFor(
                        [&] {
                            // Hashed again in each round, as the file may be missing or half
                            // written while the program is still saving it.
                            actual = sha256Of(saved);
                            return actual == expected;
                        },
                        RoadInstance::kWaitMs);
                    return same ? QString()
                                : QStringLiteral("%1: SHA-256 \"%2\", sent \"%3\"")
                                      .arg(saved, actual, expected);
                }),
          // No file manager here: the window says where the picture went, over the viewer.
          gone(kB, QStringLiteral("saveMediaItem")),
          waitFor(kB, QStringLiteral("errorDialogMessage"), QStringLiteral("visible"), true),
          check(kB, QStringLiteral("the dialog names the saved picture"),
                [](RoadInstance &b, Road &) {
                    const QString text = b.item(QStringLiteral("errorDialogMessage"))
                                             .value(QStringLiteral("text"))
                                             .toString();
                    // Only the end of the path is compared, since B's home folder differs from run
                    // to run.
                    return text.contains(QStringLiteral("/Downloads/") + kPictureName)
                        ? QString()
                        : QStringLiteral("the dialog says \"%1\"").arg(text);
                })},
         {kB},
         {}},
        {QStringLiteral("14e-viewer-closed"),
         // Return closes the dialog, then Escape the viewer.
         {key(kB, QStringLiteral("Return")), gone(kB, QStringLiteral("errorDialogMessage")),
          key(kB, QStringLiteral("Escape")), gone(kB, QStringLiteral("mediaViewerFrame"))},
         {kB},
         {}},
        {QStringLiteral("15-global-search"),
         {click(kB, QStringLiteral("searchField")), type(kB, QStringLiteral("edited")),
          click(kB, QStringLiteral("messagesTabButton")),
          waitFor(kB, QStringLiteral("messageText"), QStringLiteral("visible"), true,
                  QStringLiteral("messagesTab"), kEdited),
          waitFor(kB, QStringLiteral("chatView"), QStringLiteral("searching"), false)},
         {kB},
         {}},
        {QStringLiteral("16-chat-search"),
         {click(kB, QStringLiteral("messageField"), QStringLiteral("textBox")),
          key(kB, QStringLiteral("Ctrl+F")),
          waitFor(kB, QStringLiteral("messageSearchField"), QStringLiteral("activeFocus"), true),
          type(kB, QStringLiteral("edited")),
          waitFor(kB, QStringLiteral("searchResult0"), QStringLiteral("visible"), true),
          key(kB, QStringLiteral("Up")),
          check(kB, QStringLiteral("Up selects the edited message"),
                [](RoadInstance &b, Road &) {
                    // The list reports its selection by message id, so the id of the edited
                    // message is first looked up by text among B's stored messages.
                    QString id;
                    for (const QJsonValue &message : b.messages())
                        if (message[QStringLiteral("text")].toString() == kEdited)
                            id = message[QStringLiteral("messageId")].toString();
                    // Waits instead of reading once, because the key press before it is handled by
                    // the program in its own time.
                    return b.waitFor(QStringLiteral("searchListView"), QStringLiteral("selectedId"),
                                     id);
                })},
         {kB},
         {}},
        {QStringLiteral("16a-call-rings"),
         {click(kA, QStringLiteral("chatsButton")),
          click(kA, QStringLiteral("chatName"), QStringLiteral("chatList"), nameB),
          click(kA, QStringLiteral("toolButtonMakeDirectCall")),
          callWaitFor(kB, QStringLiteral("incomingAcceptButton"), QStringLiteral("visible"), true),
          callShot(kB, QStringLiteral("16a-call-rings"), language)},
         {kA},
         {}},
        {QStringLiteral("16b-in-call"),
         {callWaitFor(kB, QStringLiteral("incomingAcceptButton"), QStringLiteral("visible"), true),
          click(kB, QStringLiteral("incomingAcceptButton")),
          check(kA, QStringLiteral("A's call is connected"), callConnected),
          check(kB, QStringLiteral("B's call is connected"), callConnected),
          waitFor(kA, QStringLiteral("declineButton"), QStringLiteral("visible"), true,
                  QStringLiteral("inCallScreen")),
          waitFor(kB, QStringLiteral("declineButton"), QStringLiteral("visible"), true,
                  QStringLiteral("inCallScreen")),
          callShot(kA, QStringLiteral("16b-in-call"), language),
          callShot(kB, QStringLiteral("16b-in-call"), language)},
         {},
         {}},
        {QStringLiteral("16c-call-ended"),
         {click(kA, QStringLiteral("declineButton"), QStringLiteral("inCallScreen")),
          // The end button closes A's window at once; B's shows the end screen.
          callWaitFor(kB, QStringLiteral("callEndLabel"), QStringLiteral("visible"), true),
          check(kA, QStringLiteral("A's call window closes"), callClosed),
          check(kB, QStringLiteral("B's call window closes"), callClosed), callRecord(kA),
          callRecord(kB), click(kA, QStringLiteral("callsButton")),
          waitFor(kA, QStringLiteral("callName"), QStringLiteral("visible"), true,
                  QStringLiteral("allCallsListView"), nameB),
          click(kB, QStringLiteral("callsButton")),
          waitFor(kB, QStringLiteral("callName"), QStringLiteral("visible"), true,
                  QStringLiteral("allCallsListView"), nameA)},
         {kA, kB},
         {}},
        {QStringLiteral("16d-back-to-chats"), {click(kB, QStringLiteral("chatsButton"))}, {}, {}},
        {QStringLiteral("17-c-asks-a"),
         pasteLink(kC)
             + QList<Action> {click(kC, QStringLiteral("continueButton")),
                              click(kC, QStringLiteral("requestRow")),
                              waitFor(kC, QStringLiteral("friendRequestTitle"),
                                      QStringLiteral("visible"), true),
                              click(kC, QStringLiteral("messageField"),
                                    QStringLiteral("messageBox")),
                              type(kC, kRequestText),
                              click(kC, QStringLiteral("sendRequestButton")),
                              gone(kC, QStringLiteral("friendRequestTitle")),
                              click(kA, QStringLiteral("contactsButton")),
                              click(kA, QStringLiteral("requestsTabButton")),
                              click(kA, QStringLiteral("confirmButton"),
                                    QStringLiteral("newRequestListView")),
                              click(kA, QStringLiteral("contactsTabButton")),
                              waitFor(kA, QStringLiteral("contactsList"), QStringLiteral("count"),
                                      2)},
         {kA, kC},
         {}},
        {QStringLiteral("18-new-group"),
         QList<Action> {
             click(kA, QStringLiteral("chatsButton")), key(kA, QStringLiteral("Ctrl+Shift+N")),
             click(kA, QStringLiteral("contactName"), QString(), nameB),
             click(kA, QStringLiteral("contactName"), QString(), nameC),
             click(kA, QStringLiteral("nextButton")),
             click(kA, QStringLiteral("groupNameTextField")), type(kA, kGroupName),
             click(kA, QStringLiteral("createButton")),
             waitFor(kA, QStringLiteral("headerName"), QStringLiteral("text"), kGroupName)}
             + send(kA, kGroupText),
         {kA},
         {}},
        {QStringLiteral("19-group-seen"),
         {click(kB, QStringLiteral("searchField")), key(kB, QStringLiteral("Ctrl+A")),
          key(kB, QStringLiteral("Backspace")),
          waitFor(kB, QStringLiteral("searchField"), QStringLiteral("text"), QString()),
          click(kB, QStringLiteral("chatsTabButton")),
          click(kB, QStringLiteral("chatName"), QStringLiteral("chatList"), kGroupName),
          shown(kB, kGroupText), click(kC, QStringLiteral("chatsButton")),
          click(kC, QStringLiteral("chatName"), QStringLiteral("chatList"), kGroupName),
          shown(kC, kGroupText)},
         {kB, kC},
         {}},
        {QStringLiteral("20-c-leaves"),
         {contextMenu(kC, QStringLiteral("chatName"), QStringLiteral("chatList"), kGroupName,
                      QStringLiteral("leaveGroupItem")),
          click(kC, QStringLiteral("confirmationConfirmButton")),
          gone(kC, QStringLiteral("chatName"), QStringLiteral("chatList"), kGroupName),
          check(kC, QStringLiteral("C's group is gone"),
                [](RoadInstance &c, Road &) { return groupGone(c, kGroupName); }),
          check(kA, QStringLiteral("A stores C's leaving"),
                [](RoadInstance &a, Road &) { return leaveStored(a); }),
          check(kB, QStringLiteral("B stores C's leaving"),
                [](RoadInstance &b, Road &) { return leaveStored(b); }),
          waitFor(kA, QStringLiteral("systemMessageText"), QStringLiteral("visible"), true,
                  QStringLiteral("chatMessagesArea"), leftNotice(nameC, arabic)),
          waitFor(kB, QStringLiteral("systemMessageText"), QStringLiteral("visible"), true,
                  QStringLiteral("chatMessagesArea"), leftNotice(nameC, arabic)),
          // Both left are online, and C counts no more.
          waitFor(kA, QStringLiteral("headerOnlineCount"), QStringLiteral("text"),
                  (arabic ? QStringLiteral("متصل: ") : QStringLiteral("online: "))
                      + QStringLiteral("2/2"))},
         {kA, kB, kC},
         {}},
    };
}

} // namespace

// Runs the same table of steps once per language on fresh instances, while the servers, the
// display and the English positions last for the whole class.
class InterfaceRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        // The servers come first, as the instances are given their address; a failure here stops
        // the class before any program starts.
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        // Contact links that name the card themselves: a short one would be resolved by the
        // web site, which no test reaches.
        QVERIFY(controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                            {{QStringLiteral("contact_links"), QStringLiteral("long")}})
                    .isObject());
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QVERIFY2(m_display->start(&error), qPrintable(error));
        // Made once, before any picture or log is written; existing folders are no error.
        QVERIFY(QDir().mkpath(QStringLiteral(VORLANE_ROAD_DIR)));
    }

    void road_data()
    {
        // English has to be the first row, because its run records the places the Arabic run is
        // compared with. With the Arabic row run alone nothing is recorded, and the mirror check
        // passes over each item.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        // The same road right to left, its key items mirrored against the English pictures.
        QTest::newRow("ar") << QStringLiteral("ar");
    }

    void road()
    {
        QFETCH(QString, language);
        // New instances for each row, named after the language, so the second run meets none of
        // the contacts, chats or groups of the first.
        RoadInstance a(QStringLiteral("RoadA-") + language, m_servers.url(), m_display->name(),
                       language);
        RoadInstance b(QStringLiteral("RoadB-") + language, m_servers.url(), m_display->name(),
                       language);
        RoadInstance c(QStringLiteral("RoadC-") + language, m_servers.url(), m_display->name(),
                       language);
        // In the order of kA, kB and kC, so that an action's index picks the right instance.
        RoadInstance *instances[] = {&a, &b, &c};
        // All three start before the first step although C acts only from step 17 on: it must be
        // ready by then, and its log is checked from the beginning.
        for (int who : {kA, kB, kC}) {
            const QString started = instances[who]->start();
            QVERIFY2(started.isEmpty(),
                     qPrintable(QStringLiteral("start of %1: ").arg(QLatin1String(kNames[who]))
                                + started));
        }
        // One per language, so the link and the texts of an earlier run are not carried over.
        Road road;
        road.server = m_servers.serverUrl();
        for (const Step &step : steps(language)) {
            for (const Action &action : step.actions) {
                // Actions run strictly one after another, also across instances, so an action at B
                // can rely on what A has just done and seen confirmed.
                const QString failed = action.run(*instances[action.who], road);
                if (!failed.isEmpty())
                    fail(step, instances,
                         QStringLiteral("%1 %2: %3")
                             .arg(QLatin1String(kNames[action.who]), action.what, failed));
                // QFAIL inside fail() returns only from fail() itself, so the failure has to be
                // asked for here. Without this the road would carry on from a broken state and
                // bury the first reason under later ones.
                if (QTest::currentTestFailed())
                    return;
            }
            // Reached only when all actions passed, so the pictures show the state the step ends
            // in. An empty list, as in step 16b, takes none here and so also checks no mirroring.
            for (int who : step.shots) {
                // For step 10 at A in English the name is 10-hello-read-a-en.png; the language
                // keeps the two runs' pictures side by side.
                const QString path = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(QStringLiteral(VORLANE_ROAD_DIR), step.name,
                                              QString::fromLatin1(kNames[who]).toLower(), language);
                // Taking the picture also checks the layout: the answer is empty or says what is
                // wrong. Texts listed in allowTruncated may be cut short without counting as a
                // fault.
                const QString shot
                    = instances[who]->shot(path,
                                           {{QStringLiteral("allowTruncated"),
                                             QJsonArray::fromStringList(step.allowTruncated)}});
                if (!shot.isEmpty())
                    fail(step, instances,
                         QStringLiteral("%1 %2").arg(QLatin1String(kNames[who]), shot));
                // Called in both languages: the English run records places and reports nothing,
                // the Arabic one compares. The key joins the step and the instance, as in
                // "10-hello-readA".
                const QString mirrored
                    = mirror(step.name + QLatin1String(kNames[who]), *instances[who], language);
                if (!mirrored.isEmpty())
                    fail(step, instances,
                         QStringLiteral("%1 %2").arg(QLatin1String(kNames[who]), mirrored));
                if (QTest::currentTestFailed())
                    return;
            }
            // All three logs, whoever acted in the step, because a text sent by one also passes
            // through the programs that receive it. The list of texts grows, so a late log line
            // with an early text is found as well.
            for (int who : {kA, kB, kC}) {
                const QStringList bad = instances[who]->badLogLines(road.secrets);
                if (!bad.isEmpty())
                    fail(step, instances,
                         QStringLiteral("%1's log: %2")
                             .arg(QLatin1String(kNames[who]), bad.join(QLatin1Char('\n'))));
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // Part of the test and not mere tidying: each program has to end properly after the whole
        // road.
        for (RoadInstance *instance : instances)
            QVERIFY(instance->run().stop());
    }

private:
    // The English places of the key items at each picture; in Arabic each lies at the window's
    // width minus its English x and width (2 px either way). "" when they do.
    QString mirror(const QString &picture, RoadInstance &instance, const QString &language)
    {
        // Items whose place depends on the reading direction. Not each of them is on every page,
        // and the loop passes over those not showing.
        static const QStringList keyItems {
            QStringLiteral("contactsButton"),   QStringLiteral("chatsButton"),
            QStringLiteral("settingsButton"),   QStringLiteral("chatAvatar"),
            QStringLiteral("textBox"),          QStringLiteral("messageAvatar"),
            QStringLiteral("headerAvatar"),     QStringLiteral("toolButtonMakeDirectCall"),
            QStringLiteral("toolButtonSearch"), QStringLiteral("attachmentButton")};
        constexpr double kTolerance = 2;
        // Read once, before the items, so all of them are measured against the same width.
        const double width = instance.windowWidth();
        QStringList faults;
        for (const QString &name : keyItems) {
            const QJsonObject item = instance.item(name);
            // Covers both a hidden item and one that does not exist on the current page.
            if (!item.value(QStringLiteral("visible")).toBool())
                continue;
            const QString key = picture + QLatin1Char('/') + name;
            const double x = item[QStringLiteral("x")].toDouble();
            if (language == QLatin1String("en")) {
                // The window's width is stored with the place, because the mirrored position can
                // be worked out only from the width the item was measured in.
                m_english.insert(key, {x, item[QStringLiteral("width")].toDouble(), width});
                continue;
            }
            const auto english = m_english.constFind(key);
            // Not showing in English at this picture, so there is nothing to compare with.
            if (english == m_english.constEnd())
                continue;
            // The gap on the left in English becomes the gap on the right. In a window 1000 wide
            // an item at x 20 that is 50 wide must start at 1000 - 20 - 50 = 930 in Arabic, and
            // anything from 928 to 932 passes.
            const double expected = english->windowWidth - english->x - english->width;
            // Window widths must be equal without tolerance, since the expected place was computed
            // from the English one. The item's own width is not compared, so a label of another
            // length shows up as a shifted x.
            if (english->windowWidth != width || std::abs(x - expected) > kTolerance)
                faults.append(QStringLiteral("%1 is at x %2 in a window %3 wide, not at %4")
                                  .arg(name)
                                  .arg(x)
                                  .arg(width)
                                  .arg(expected));
        }
        // Faults are gathered and returned together, so one failure lists each misplaced item of
        // the picture.
        return faults.isEmpty() ? QString()
                                : QStringLiteral("mirrored: ") + faults.join(QStringLiteral("; "));
    }

    // Where an item lay in the English run, with the width of the window it was measured in.
    struct Place
    {
        double x;
        double width;
        double windowWidth;
    };
    // A member because Qt Test uses one object for all rows: filled during "en", read during "ar".
    // A local of road() would be lost between them.
    QHash<QString, Place> m_english;

    // Both windows as they stand go beside the step's pictures, for a look at what went wrong.
    static void fail(const Step &step, RoadInstance *const *instances, const QString &reason)
    {
        // Gathers from all three instances, not just the failing one, as the cause often lies with
        // the side that should have sent something.
        for (int who : {kA, kB, kC}) {
            ProgramRun &run = instances[who]->run();
            qWarning().noquote() << "==" << kNames[who] << "log ends:\n" << run.log().right(4000);
            // The database's lines drown the rest of a tail: the calls' own lines apart.
            const QStringList lines = run.log().split(u'\n');
            QStringList calls;
            for (const QString &line : lines) {
                // Picks lines by the mark the calls' log categories begin with, so the last of
                // them can be shown apart from the rest.
                if (line.contains(u"[Calls."))
                    calls.append(line);
            }
            // Prints at most the last 40: with 65 lines it begins at index 25, with 10 the
            // difference is negative and is raised to 0. The cast gives both arguments of std::max
            // the same type.
            qWarning().noquote() << "==" << kNames[who] << "call lines end:\n"
                                 << calls.mid(std::max(0, int(calls.size()) - 40)).join(u'\n');
            // The exit code and error output tell why a program is gone; while it runs there is no
            // exit code to report.
            if (!run.isRunning())
                qWarning().noquote() << "==" << kNames[who] << "ended with exit code"
                                     << run.exitCode() << ", its errors:\n"
                                     << QString::fromUtf8(run.errors().right(8000));
            // The whole log beside the pictures: the tails above seldom reach a call's start.
            QFile whole(QStringLiteral("%1/%2-%3-failed.log")
                            .arg(QStringLiteral(VORLANE_ROAD_DIR), step.name,
                                 QString::fromLatin1(kNames[who]).toLower()));
            // A log that cannot be written is skipped quietly, so the reason reported at the end
            // stays the step's own.
            if (whole.open(QIODevice::WriteOnly))
                whole.write(run.log().toUtf8());
            // The result is ignored: the program may have ended, and a picture that fails must not
            // hide why the step did.
            instances[who]->shot(QStringLiteral("%1/%2-%3-failed.png")
                                     .arg(QStringLiteral(VORLANE_ROAD_DIR), step.name,
                                          QString::fromLatin1(kNames[who]).toLower()));
        }
        // Comes last because QFAIL returns at once, so all that helps the search has to be written
        // before it. It marks the running test as failed, which is what road() then asks for.
        QFAIL(qPrintable(QStringLiteral("step %1, %2").arg(step.name, reason)));
    }

    // Outlives the instances, which are locals of road(): each program is gone before the servers
    // and the display it uses are taken down.
    EventServers m_servers;
    std::unique_ptr<XvfbDisplay> m_display;
};

VORLANE_TEST_MAIN(InterfaceRoadTest)

#include "InterfaceRoadTest.moc"
