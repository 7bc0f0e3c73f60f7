// The main of the tests that run on a real X display (QT_QPA_PLATFORM=xcb), in a fixed locale
// and time zone unless the caller sets them; they check no text, so the machine's fonts serve.
// Without a display Qt falls back to the offscreen platform and the tests skip themselves.
#include <QApplication>
#include <ctime>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    if (Platform.isEmpty() || Platform == "xcb")
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    if (!qEnvironmentVariableIsSet("LC_ALL"))
        qputenv("LC_ALL", "en_US.UTF-8");
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "UTC");
        tzset();
    }
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
