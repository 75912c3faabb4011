#pragma once

#include "test_runner.h"

#include <QTest>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif

#include <type_traits>

namespace kestrolan::test {

// Runs one test class with QTest's arguments.
using TestRun = int (*)(int argc, char** argv);

// Files the test class of `file` under the file's name without folder and extension
// ("api_client_test" for tests/unit/api/api_client_test.cpp). Returns true, so that a static
// can hold the result.
bool registerTest(const char* file, TestRun run);

// What QTEST_MAIN and its siblings do in a program of one test, for a program of several:
// the application object `App` (void for none), then the test class.
template <typename TestObject> int execTest(int argc, char** argv, const char* file)
{
    TestObject test;
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(file, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(file);
#endif
    return QTest::qExec(&test, argc, argv);
}

template <typename App, typename TestObject> int runTest(int argc, char** argv, const char* file)
{
    QTest::Internal::callInitMain<TestObject>();
    if constexpr (std::is_void_v<App>) {
        return execTest<TestObject>(argc, argv, file);
    } else {
        App app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        return execTest<TestObject>(argc, argv, file);
    }
}

} // namespace kestrolan::test

#define KESTROLAN_TEST_RUN(App, TestObject)                                                        \
    namespace {                                                                                    \
    const bool testRegistered                                                                      \
        = ::kestrolan::test::registerTest(__FILE__, [](int argc, char** argv) {                    \
              return ::kestrolan::test::runTest<App, TestObject>(argc, argv, __FILE__);            \
          });                                                                                      \
    }

// In place of QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN: the test programs hold a
// layer's test files each, and run the one named by their first argument.
#if defined(QT_WIDGETS_LIB)
#define KESTROLAN_TEST_MAIN(TestObject) KESTROLAN_TEST_RUN(QApplication, TestObject)
#elif defined(QT_GUI_LIB)
#define KESTROLAN_TEST_MAIN(TestObject) KESTROLAN_TEST_RUN(QGuiApplication, TestObject)
#else
#define KESTROLAN_TEST_MAIN(TestObject) KESTROLAN_TEST_RUN(QCoreApplication, TestObject)
#endif
#define KESTROLAN_TEST_GUILESS_MAIN(TestObject) KESTROLAN_TEST_RUN(QCoreApplication, TestObject)
#define KESTROLAN_TEST_APPLESS_MAIN(TestObject) KESTROLAN_TEST_RUN(void, TestObject)
