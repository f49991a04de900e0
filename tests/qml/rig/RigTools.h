#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class InterfaceLanguage;

// The Rig singleton of vorlane.test: the seams a Quick test sets (the interface clock, the
// language with the program's translations) and the screenshots. reset() returns everything a test
// may have changed (the fakes, settings, journal, clock, language) to its start; the runner calls
// it before each test file.
class RigTools : public QObject
{
    Q_OBJECT
    // Milliseconds since the epoch that Format::now() answers; 0 for the system clock.
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // True on a real X display (Xvfb), where shader effects render; false offscreen.
    Q_PROPERTY(bool onScreen READ onScreen CONSTANT)
    Q_PROPERTY(QString screensDir READ screensDir CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // The size of a screen test's window.
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)
    // What the documents handed to the system's URL handler (Qt.openUrlExternally,
    // QDesktopServices::openUrl), in order, for the schemes UrlOpenings takes, so no test opens
    // a browser or a file.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)

public:
    RigTools(QString screensDir, std::function<void()> resetFakes, QObject *parent = nullptr);

    double now() const { return m_now; }
    void setNow(double now);
    QString language() const { return m_language; }
    bool onScreen() const;
    QString screensDir() const { return m_screensDir; }
    QString fontFamily() const;
    int windowWidth() const;
    int windowHeight() const;
    QStringList openedUrls() const { return m_openedUrls; }

    // "en", "ru" or "ar": the program's translations (English beneath the chosen language), the
    // default locale, the application's layout direction, and the engine's texts again, then
    // the language switch of Format when the language changes (models, Info objects and the
    // messenger follow it).
    Q_INVOKABLE void setLanguage(const QString &language);
    // target's window (target a window or an item) grabbed to <screensDir>/<test>/<name>.png;
    // the path, or an empty string when the window does not grab or the file is not written.
    Q_INVOKABLE QString saveScreenshot(QObject *target, const QString &test, const QString &name);
    // The value of a model's row under a role of that name; invalid when there is none.
    Q_INVOKABLE QVariant modelData(QObject *model, int row, const QString &role) const;
    // A list model of model's class set up in C++ as a test would: the environment model found
    // first, then model's own properties in their declaration order, its persistor last. A child
    // of model; null for an object that is none of the list models.
    Q_INVOKABLE QObject *cppTwin(QObject *model);
    // Where the rows of two models part (their counts, or the first row and role whose values
    // differ; a private avatar's address without its random query); empty when both hold the
    // same rows.
    Q_INVOKABLE QString rowDifference(QObject *first, QObject *second) const;
    // The colour of a pixel of a saved picture; invalid outside it.
    Q_INVOKABLE QColor pixelAt(const QString &path, int x, int y) const;
    // The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21 (black and
    // white); each colour's alpha is dropped: composite a translucent one with over() first.
    Q_INVOKABLE double contrast(const QColor &first, const QColor &second) const;
    // A translucent colour drawn over an opaque one: the colour seen.
    Q_INVOKABLE QColor over(const QColor &top, const QColor &under) const;
    // The text of the QR code in the picture file as zbarimg (zbar-tools) reads it, or a text in
    // angle brackets naming what went wrong.
    Q_INVOKABLE QString decodeQr(const QString &path) const;
    // What python3 prints running code with input as its standard input (UTF-8), or a text in
    // angle brackets naming what went wrong: an oracle for formats the program writes.
    Q_INVOKABLE QString runPython(const QString &code, const QString &input) const;
    // What the display shows in a rectangle of the screen, every window in it, saved as
    // saveScreenshot() saves; the path, or an empty string.
    Q_INVOKABLE QString saveScreenGrab(const QRect &rect, const QString &test, const QString &name);
    // The application state (Qt.ApplicationActive ...) reported as the window system reports
    // it; qApp's applicationStateChanged follows before this returns.
    Q_INVOKABLE void setApplicationState(int state);
    // A picture of one colour, and nothing else, on the clipboard.
    Q_INVOKABLE void setClipboardImage(const QColor &color, int width, int height);
    // The names of the entries of a folder (a path or a file URL), hidden ones included; empty
    // when there is no such folder.
    Q_INVOKABLE QStringList filesIn(const QString &folder) const;
    // A real click through the X server (xdotool): the pointer moved to a point of the screen and
    // the button (1 left, 3 right) pressed and released there. False off X or when it failed.
    Q_INVOKABLE bool systemClick(int x, int y, int button);
    // Presses and releases the keys, named as X names them ("Down", "Return", "ctrl+c"), one after
    // another through the X server, to whichever window has its keyboard focus.
    Q_INVOKABLE bool systemKeys(const QStringList &keys);
    // A drag from another application over target's window at (x, y) of target: entering with
    // urls (text only when there are none), then dropping there or leaving. Whether the window
    // accepted the enter.
    Q_INVOKABLE bool sendDrag(QObject *target, double x, double y, const QStringList &urls,
                              bool drop);
    Q_INVOKABLE void reset();

    // An address UrlOpenings took.
    void captureOpenedUrl(const QUrl &url);

signals:
    void nowChanged();
    void languageChanged();
    void openedUrlsChanged();

private:
    QString m_screensDir;
    std::function<void()> m_resetFakes;
    InterfaceLanguage *m_interfaceLanguage;
    double m_now = 0;
    QString m_language = QStringLiteral("en");
    QStringList m_openedUrls;
};
