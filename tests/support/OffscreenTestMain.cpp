// The main of the widget tests: offscreen, with one application object for the whole run, in a
// fixed locale, time zone and set of fonts unless the caller sets them.
#include "support/TestFontsMain.h"

#include <QApplication>
#include <ctime>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("LC_ALL"))
        qputenv("LC_ALL", "en_US.UTF-8");
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "UTC");
        tzset();
    }
    testing::InitGoogleTest(&argc, argv);
    // The window's family and DejaVu, as lunaro.sh installs them, unless the run names a set.
    UseTestFonts(QStringLiteral("liberation+dejavu"));
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
