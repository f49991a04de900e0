#pragma once

#include <QCoreApplication>
#include <QTest>

// The test classes of one folder share one program; each ctest entry names its class as the
// program's first argument (cmake/VorlaneTesting.cmake). A test file registers its class with
// VORLANE_TEST_MAIN (or VORLANE_GUI_TEST_MAIN, or VORLANE_TEST_MAIN_WITH for an application
// class of its own) where a single-test program would have had QTEST_GUILESS_MAIN.
namespace testmain {

// Runs one test class with the arguments after its name.
using Runner = int (*)(int argc, char **argv);

// Adds a runner under name; false when the name is taken.
bool add(const char *name, Runner runner);

} // namespace testmain

#define VORLANE_TEST_MAIN_WITH(TestClass, ApplicationClass) \
    namespace { \
    int run##TestClass(int argc, char **argv) \
    { \
        QTest::Internal::callInitMain<TestClass>(); \
        ApplicationClass app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    } \
    [[maybe_unused]] const bool registered##TestClass = testmain::add(#TestClass, run##TestClass); \
    }

#define VORLANE_TEST_MAIN(TestClass) VORLANE_TEST_MAIN_WITH(TestClass, QCoreApplication)
// The file includes <QGuiApplication>.
#define VORLANE_GUI_TEST_MAIN(TestClass) VORLANE_TEST_MAIN_WITH(TestClass, QGuiApplication)
