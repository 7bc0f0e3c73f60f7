// Runs on a real X display (QT_QPA_PLATFORM=xcb). Without one, Qt falls back to the offscreen
// platform and the tests skip themselves.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    if (Platform.isEmpty() || Platform == "xcb")
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
