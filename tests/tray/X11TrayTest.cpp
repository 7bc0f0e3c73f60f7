#include <gtest/gtest.h>
TEST(X11Tray, Placeholder) {
    GTEST_SKIP();
}
