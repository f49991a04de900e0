// Which window is the focus window, on the offscreen platform: a watcher tells for its own window
// only, and signals only when that changes.
#include "quickitems/WindowFocus.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class WindowFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsItsOwnWindow();
};

void WindowFocusTest::initTestCase()
{
    WindowFocus::useApplication(qGuiApp);
}

void WindowFocusTest::followsItsOwnWindow()
{
    QWindow first;
    QWindow second;
    QWindow third;
    first.show();
    second.show();
    third.show();
    WindowFocus focus;
    QVERIFY(!focus.focused());
    QSignalSpy changed(&focus, &WindowFocus::focusedChanged);
    first.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &first);
    focus.setWindow(&second);
    QCOMPARE(changed.size(), 0);
    second.requestActivate();
    QTRY_VERIFY(focus.focused());
    QCOMPARE(changed.size(), 1);
    // Transient windows share isActive(); the focus window is one.
    third.setTransientParent(&second);
    third.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &third);
    QVERIFY(!focus.focused());
    QCOMPARE(changed.size(), 2);
    // Focus moving between other windows says nothing.
    first.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &first);
    QCOMPARE(changed.size(), 2);
    focus.setWindow(&first);
    QVERIFY(focus.focused());
    QCOMPARE(changed.size(), 3);
}

VORLANE_GUI_TEST_MAIN(WindowFocusTest)
#include "WindowFocusTest.moc"
