/*
 * Gives QML tests their hold on the application: it sets the interface clock and language, saves
 * and reads pictures, copies and compares models, and sends input and drags. The clock, the
 * language and the list of captured addresses are kept between calls, each with a change signal,
 * and reset() puts them back before it calls the function given for the fakes. Failures mostly
 * come back as an empty value, false or a text in angle brackets, so a test has to check what it
 * gets. The calls that start zbarimg, python3 or xdotool wait for the process and hold up the
 * calling thread meanwhile.
 */
#include "RigTools.h"

#include "RigSettings.h"
#include "ScreenshotFile.h"

#include "format/Format.h"
#include "models/CallListModel.h"
#include "models/ChatListModel.h"
#include "models/ContactListModel.h"
#include "models/FriendRequestListModel.h"
#include "models/GlobalMessageSearchListModel.h"
#include "models/GroupMemberListModel.h"
#include "models/MediaMessageListModel.h"
#include "models/MessageListModel.h"
#include "models/MessageSearchListModel.h"
#include "program/InterfaceLanguage.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMetaProperty>
#include <QMimeData>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QUrl>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cmath>

RigTools::RigTools(QString screensDir, std::function<void()> resetFakes, QObject *parent)
    : QObject(parent), m_screensDir(std::move(screensDir)), m_resetFakes(std::move(resetFakes)),
      m_interfaceLanguage(new InterfaceLanguage(QStringLiteral(":/translations"), this))
{ }

void RigTools::captureOpenedUrl(const QUrl &url)
{
    // Repeated addresses are kept, so a test can count the openings.
    m_openedUrls << url.toString();
    emit openedUrlsChanged();
}

void RigTools::setNow(double now)
{
    if (m_now == now)
        return;
    m_now = now;
    // An empty function stands for the system clock. Otherwise the lambda holds its own copy of
    // now, so the time stands still until the next call.
    if (now == 0)
        Format::setClock({});
    else
        Format::setClock([now] { return QDateTime::fromMSecsSinceEpoch(qint64(now)); });
    emit nowChanged();
}

bool RigTools::onScreen() const
{
    // systemClick() and systemKeys() rely on this check to refuse on any other platform plugin.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString RigTools::fontFamily() const
{
    return QString::fromLatin1(rig::kFontFamily);
}

int RigTools::windowWidth() const
{
    return rig::kWindowWidth;
}

int RigTools::windowHeight() const
{
    return rig::kWindowHeight;
}

void RigTools::setLanguage(const QString &language)
{
    // A failed load only warns: the steps below still run, and language() then reports the
    // requested name.
    if (!m_interfaceLanguage->load(language))
        qWarning("Rig.setLanguage: no translation for \"%s\"", qPrintable(language));
    const bool switched = m_language != language;
    if (switched) {
        m_language = language;
        emit languageChanged();
    }
    // qmlEngine() is null as long as no QML engine holds this object, and the step is then
    // skipped.
    if (QQmlEngine *engine = qmlEngine(this))
        engine->retranslate();
    // The reset before each test file is no switch for the texts made in C++.
    if (switched)
        Format::instance()->retranslate();
}

QString RigTools::saveScreenshot(QObject *target, const QString &test, const QString &name)
{
    auto *window = qobject_cast<QQuickWindow *>(target);
    if (auto *item = qobject_cast<QQuickItem *>(target))
        window = item->window();
    // Reached for a null target, for an object that is neither window nor item, and for an item
    // that is not in a window.
    if (!window)
        return {};
    const QImage image = window->grabWindow();
    const QString folder = m_screensDir + u'/' + test;
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    // mkpath() also succeeds for a folder that exists, so several pictures of one test can share
    // it.
    if (image.isNull() || !QDir().mkpath(folder) || !writeScreenshot(image, path))
        return {};
    return path;
}

QVariant RigTools::modelData(QObject *model, int row, const QString &role) const
{
    const auto *items = qobject_cast<QAbstractItemModel *>(model);
    if (!items)
        return {};
    // The hash runs from role number to name, so a name has to be found by walking the entries.
    const QHash<int, QByteArray> names = items->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (QString::fromUtf8(it.value()) == role)
            return items->data(items->index(row, 0), it.key());
    return {};
}

namespace {

// Gives each model class a creator of the same signature, so that a table can hold them as plain
// function pointers. Setting the parent afterwards means a Model needs no more than a constructor
// callable without arguments.
template<typename Model>
BaseListModel *make(QObject *parent)
{
    auto *model = new Model();
    model->setParent(parent);
    return model;
}

struct Twin
{
    const QMetaObject *meta;
    BaseListModel *(*make)(QObject *);
};

// Climbs from the given metaobject through its base classes, so the nearest class in the table
// wins. A ContactListModel extended in QML misses at its own metaobject and matches one or more
// steps up; null means that the climb ended without a match.
const Twin *twinOf(const QMetaObject *meta)
{
    static const Twin twins[] = {
        {&ChatListModel::staticMetaObject, &make<ChatListModel>},
        {&ContactListModel::staticMetaObject, &make<ContactListModel>},
        {&GroupMemberListModel::staticMetaObject, &make<GroupMemberListModel>},
        {&vorlane::CallListModel::staticMetaObject, &make<vorlane::CallListModel>},
        {&FriendRequestListModel::staticMetaObject, &make<FriendRequestListModel>},
        {&MessageListModel::staticMetaObject, &make<MessageListModel>},
        {&MessageSearchListModel::staticMetaObject, &make<MessageSearchListModel>},
        {&MediaMessageListModel::staticMetaObject, &make<MediaMessageListModel>},
        {&GlobalMessageSearchListModel::staticMetaObject, &make<GlobalMessageSearchListModel>},
    };
    // A document's object may carry a metaobject of its own above the class.
    for (; meta; meta = meta->superClass())
        for (const Twin &twin : twins)
            if (twin.meta == meta)
                return &twin;
    return nullptr;
}

// A private avatar's address ends in a random query that makes each read a new picture.
QVariant comparable(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return value;
    const QString text = value.toString();
    if (!text.startsWith(QLatin1String("image://avatar/")))
        return value;
    return text.section(QLatin1Char('?'), 0, 0);
}

} // namespace

QObject *RigTools::cppTwin(QObject *model)
{
    auto *original = qobject_cast<BaseListModel *>(model);
    const Twin *twin = original ? twinOf(model->metaObject()) : nullptr;
    if (!twin)
        return nullptr;
    BaseListModel *copy = twin->make(model);
    copy->setEnvironment(ModelEnvironment::find(model));
    // The class from the table bounds the loop, not the object's own metaobject, so properties
    // that a QML document added are left out: the copy does not have them.
    const QMetaObject *meta = twin->meta;
    // Property indexes count inherited ones first, so starting at the base's count skips all that
    // BaseListModel has. With 3 properties there and 5 in the model class, indexes 3 and 4 are
    // copied.
    for (int i = BaseListModel::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable())
            property.write(copy, property.read(model));
    }
    copy->setPersistor(original->persistor());
    return copy;
}

QString RigTools::rowDifference(QObject *first, QObject *second) const
{
    const auto *one = qobject_cast<QAbstractItemModel *>(first);
    const auto *other = qobject_cast<QAbstractItemModel *>(second);
    if (!one || !other)
        return QStringLiteral("not a model");
    // Equal counts are settled first, so the loop below can use one row range for both models.
    if (one->rowCount() != other->rowCount())
        return QStringLiteral("%1 rows against %2").arg(one->rowCount()).arg(other->rowCount());
    // The first model's roles decide what is compared, and their numbers are used on both sides,
    // so the two models must number their roles alike.
    const QHash<int, QByteArray> names = one->roleNames();
    for (int row = 0; row < one->rowCount(); ++row)
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            const QVariant a = comparable(one->data(one->index(row, 0), it.key()));
            const QVariant b = comparable(other->data(other->index(row, 0), it.key()));
            if (a != b)
                return QStringLiteral("row %1, %2: %3 against %4")
                    .arg(row)
                    .arg(QString::fromUtf8(it.value()), a.toString(), b.toString());
        }
    return {};
}

QColor RigTools::pixelAt(const QString &path, int x, int y) const
{
    const QImage image(path);
    // A file that does not load gives a null image, in which no point is valid, so it ends here as
    // well.
    if (!image.valid(x, y))
        return {};
    return image.pixelColor(x, y);
}

namespace {

// The relative luminance of WCAG 2: each sRGB channel made linear, then weighted.
double luminance(const QColor &color)
{
    // A channel of 0.5 becomes about 0.214. The three weights below add up to 1, so a grey of 0.5
    // has that luminance too, and white has 1.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
        + 0.0722 * linear(color.blueF());
}

} // namespace

double RigTools::contrast(const QColor &first, const QColor &second) const
{
    const double a = luminance(first);
    const double b = luminance(second);
    // Dividing the larger by the smaller makes the order of the arguments irrelevant. White and
    // black give (1 + 0.05) / (0 + 0.05) = 21, and the added 0.05 keeps the divisor above zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor RigTools::over(const QColor &top, const QColor &under) const
{
    // Only the upper colour's alpha counts, and the result is opaque. Black at alpha 0.25 over
    // white gives 0 * 0.25 + 1 * 0.75 = 0.75 in each channel.
    const double alpha = top.alphaF();
    const auto mix = [alpha](double upper, double lower) {
        return upper * alpha + lower * (1 - alpha);
    };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())),
                            float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

QString RigTools::decodeQr(const QString &path) const
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), path});
    // A program that cannot be started fails the wait too; with no error output to quote, the text
    // is then "<zbarimg: >".
    if (!zbar.waitForFinished(30000) || zbar.exitStatus() != QProcess::NormalExit
        || zbar.exitCode() != 0)
        return QStringLiteral("<zbarimg: %1>").arg(QString::fromUtf8(zbar.readAllStandardError()));
    QByteArray text = zbar.readAllStandardOutput();
    // Just one final newline is taken off, so any before it stay part of the text.
    if (text.endsWith('\n'))
        text.chop(1);
    return QString::fromUtf8(text);
}

QString RigTools::runPython(const QString &code, const QString &input) const
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), code});
    if (!python.waitForStarted(30000))
        return QStringLiteral("<python3 did not start>");
    python.write(input.toUtf8());
    // Ends the script's standard input once the text is written; a script reading to the end would
    // otherwise wait until the time limit.
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        return QStringLiteral("<python3: %1>")
            .arg(QString::fromUtf8(python.readAllStandardError()));
    // Trimming drops the newline of print(), but also any other white space at either end of the
    // output.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

QString RigTools::saveScreenGrab(const QRect &rect, const QString &test, const QString &name)
{
    QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        return {};
    // grabWindow() with window 0 counts from the screen's own corner, while rect is in desktop
    // coordinates. On a screen starting at x 1280, a rectangle at x 1300 is grabbed from x 20.
    const QPoint origin = rect.topLeft() - screen->geometry().topLeft();
    const QImage image
        = screen->grabWindow(0, origin.x(), origin.y(), rect.width(), rect.height()).toImage();
    const QString folder = m_screensDir + u'/' + test;
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    if (image.isNull() || !QDir().mkpath(folder) || !writeScreenshot(image, path))
        return {};
    return path;
}

void RigTools::setApplicationState(int state)
{
    QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationState(state));
    QWindowSystemInterface::flushWindowSystemEvents();
}

void RigTools::setClipboardImage(const QColor &color, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage of a given size holds undefined pixels until it is filled.
    image.fill(color);
    auto *data = new QMimeData;
    data->setImageData(image);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

QStringList RigTools::filesIn(const QString &folder) const
{
    const QString path
        = folder.startsWith(QLatin1String("file:")) ? QUrl(folder).toLocalFile() : folder;
    const QDir dir(path);
    // An empty path needs its own check, because QDir takes it for the current directory, which
    // would be listed instead.
    if (path.isEmpty() || !dir.exists())
        return {};
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool RigTools::systemClick(int x, int y, int button)
{
    if (!onScreen())
        return false;
    // --sync holds the click back until the pointer has moved. execute() returns a negative number
    // when the program does not start or crashes, so comparing with 0 covers these too. The
    // application handles the click only when its event loop next runs.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                              QString::number(x), QString::number(y), QStringLiteral("click"),
                              QString::number(button)})
        == 0;
}

bool RigTools::systemKeys(const QStringList &keys)
{
    if (!onScreen() || keys.isEmpty())
        return false;
    return QProcess::execute(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys)
        == 0;
}

bool RigTools::sendDrag(QObject *target, double x, double y, const QStringList &urls, bool drop)
{
    auto *item = qobject_cast<QQuickItem *>(target);
    QQuickWindow *window = item ? item->window() : qobject_cast<QQuickWindow *>(target);
    if (!window)
        return false;
    // The events go to the window, so a point of an item is first turned into scene coordinates; a
    // window's point is used as it is.
    const QPointF point = item ? item->mapToScene(QPointF(x, y)) : QPointF(x, y);
    // The events only point to this object; sendEvent() delivers them before it returns, so a
    // local one lives long enough.
    QMimeData mime;
    if (urls.isEmpty()) {
        mime.setText(QStringLiteral("text"));
    } else {
        QList<QUrl> list;
        for (const QString &url : urls)
            list.append(QUrl(url));
        mime.setUrls(list);
    }
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    const bool accepted = enter.isAccepted();
    // The enter is followed by a drop or a leave even when it was refused, so the window is not
    // left in the middle of a drag. The answer is still that of the enter.
    if (drop) {
        QDropEvent dropped(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &dropped);
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
    }
    return accepted;
}

void RigTools::reset()
{
    setNow(0);
    setLanguage(QStringLiteral("en"));
    // The signal is sent only when there was something to clear.
    if (!m_openedUrls.isEmpty()) {
        m_openedUrls.clear();
        emit openedUrlsChanged();
    }
    // Calling an empty std::function would throw, so the runner may leave it out.
    if (m_resetFakes)
        m_resetFakes();
}
