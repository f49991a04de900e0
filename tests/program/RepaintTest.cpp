// The program's windows on the software scene graph (its own choice on Xvfb, which has no GPU)
// under a window manager: what a closed popup uncovered is painted again. The screen is read
// from the X server by a client of the test's own, and compared with what the window draws of
// itself now.
#include "support/ProgramRun.h"
#include "support/TestMain.h"
#include "support/XScreen.h"
#include "support/XvfbDisplay.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kRepaintTitle = QStringLiteral("Vorlane (Repaint)");
constexpr int kRepaintWaitMs = 5000;

QRect windowRect(const QJsonObject &window)
{
    return {window.value(QStringLiteral("x")).toInt(), window.value(QStringLiteral("y")).toInt(),
            window.value(QStringLiteral("width")).toInt(),
            window.value(QStringLiteral("height")).toInt()};
}

// The share of the pixels of two pictures of one size that differ by more than the renderer's
// rounding in a channel.
double differingShare(const QImage &one, const QImage &other)
{
    if (one.size() != other.size() || one.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8
                || qAbs(qBlue(a) - qBlue(b)) > 8)
                ++differing;
        }
    }
    return double(differing) / (qint64(one.width()) * one.height());
}

} // namespace

class RepaintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, true});
        QString error;
        QVERIFY2(m_display->start(&error), qPrintable(error));
        m_screen = std::make_unique<XScreen>(m_display->name());
        QVERIFY(m_screen->isOpen());
        m_run = std::make_unique<ProgramRun>(QStringLiteral(VORLANE_TEST_PROGRAM), m_home.path(),
                                             QStringLiteral("Repaint"),
                                             QStringLiteral("http://127.0.0.1:9"));
        m_run->addArgument(QStringLiteral("master"));
        m_run->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_run->setEnvironment(QStringLiteral("DISPLAY"), m_display->name());
        // The program chooses its scene graph and render loop itself.
        for (const char *name :
             {"LIBGL_ALWAYS_SOFTWARE", "QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QSG_RENDER_LOOP"})
            m_run->removeEnvironment(QLatin1String(name));
        QVERIFY(m_run->start());
        QVERIFY(m_run->waitListening());
        QVERIFY(QTest::qWaitFor(
            [this] { return window(kRepaintTitle).value(QStringLiteral("active")).toBool(); },
            ProgramRun::kStartTimeoutMs));
        QVERIFY2(m_run->log().contains(QStringLiteral("scene graph: software")),
                 qPrintable(m_run->log().right(2000)));
    }

    void cleanupTestCase()
    {
        if (m_run && m_run->isRunning())
            QVERIFY(m_run->stop());
    }

    // The chat list's "+" menu, a window of its own over the main window: once Escape closes
    // it, the screen where it was shows the main window again, not the menu's last picture.
    void closedMenuIsPaintedOver()
    {
        QVERIFY(succeeds({{QStringLiteral("cmd"), QStringLiteral("click")},
                          {QStringLiteral("objectName"), QStringLiteral("createChatButton")}}));
        QVERIFY(QTest::qWaitFor([this] { return menu().value(QStringLiteral("visible")).toBool(); },
                                kRepaintWaitMs));
        const QRect area = windowRect(menu());
        QVERIFY(!area.isEmpty());
        // The way the screen is read sees the menu while it is open.
        QVERIFY2(
            QTest::qWaitFor([&] { return differingShare(m_screen->grab(area), drawn(area)) > 0.1; },
                            kRepaintWaitMs),
            "the menu never showed on the screen");

        QVERIFY(succeeds({{QStringLiteral("cmd"), QStringLiteral("key")},
                          {QStringLiteral("key"), QStringLiteral("Escape")}}));
        QVERIFY(QTest::qWaitFor(
            [this] { return !menu().value(QStringLiteral("visible")).toBool(); }, kRepaintWaitMs));
        double share = 1;
        const bool repainted = QTest::qWaitFor(
            [&] {
                share = differingShare(m_screen->grab(area), drawn(area));
                return share < 0.01;
            },
            kRepaintWaitMs);
        if (!repainted) {
            m_screen->grab(area).save(m_home.filePath(QStringLiteral("screen.png")));
            qWarning().noquote() << "the screen where the menu was:"
                                 << m_home.filePath(QStringLiteral("screen.png"));
            m_home.setAutoRemove(false);
        }
        QVERIFY2(repainted,
                 qPrintable(QStringLiteral("%1 % of the menu's area still differs from "
                                           "the window")
                                .arg(share * 100, 0, 'f', 1)));
    }

private:
    QJsonObject command(const QJsonObject &arguments) const { return m_run->control(arguments); }

    bool succeeds(const QJsonObject &arguments) const
    {
        const QJsonObject answer = command(arguments);
        if (!answer.value(QStringLiteral("ok")).toBool())
            qWarning().noquote() << answer.value(QStringLiteral("error")).toString();
        return answer.value(QStringLiteral("ok")).toBool();
    }

    QJsonObject window(const QString &name) const
    {
        const QJsonArray windows = command({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                                       .value(QStringLiteral("windows"))
                                       .toArray();
        for (const QJsonValue &entry : windows) {
            const QJsonObject window = entry.toObject();
            if (window.value(QStringLiteral("title")).toString() == name
                || window.value(QStringLiteral("objectName")).toString() == name)
                return window;
        }
        return {};
    }

    QJsonObject menu() const { return window(QStringLiteral("createChatMenu")); }

    // The main window's own picture of a screen area, drawn now.
    QImage drawn(const QRect &area) const
    {
        const QString path = m_home.filePath(QStringLiteral("window.png"));
        const QJsonObject grabbed = command({{QStringLiteral("cmd"), QStringLiteral("grab")},
                                             {QStringLiteral("path"), path},
                                             {QStringLiteral("window"), kRepaintTitle}});
        if (!grabbed.value(QStringLiteral("ok")).toBool())
            return {};
        const QRect main = windowRect(window(kRepaintTitle));
        return QImage(path)
            .convertToFormat(QImage::Format_RGB32)
            .copy(area.translated(-main.topLeft()));
    }

    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<XScreen> m_screen;
    QTemporaryDir m_home;
    std::unique_ptr<ProgramRun> m_run;
};

VORLANE_TEST_MAIN(RepaintTest)

#include "RepaintTest.moc"
