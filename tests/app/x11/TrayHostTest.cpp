// The main window against a real notification area: the tray host ends while the window is
// hidden there, and comes back.
#include "../PlaceFixture.h"
#include "support/X11Tray.h"
#include "tray/QtShell.h"

#include <QGuiApplication>
#include <QStandardPaths>

namespace {
using namespace x11tray;

class TrayHostTest : public PlaceFixture {
protected:
    bool UseRecordingShell() const override { return false; }
    void SetUp() override {
        if (const QString Missing = MissingTrayHost(); !Missing.isEmpty())
            GTEST_SKIP() << Missing.toStdString();
        PlaceFixture::SetUp();
    }
    QSystemTrayIcon *Icon() const {
        return QtShellTrayIcon(Form->Traymoon->IconData().hWnd, Form->Traymoon->IconData().uID);
    }
    bool WaitEmbedded() const {
        return QTest::qWaitFor([this] { return Embedded(Icon()); }, WaitMs);
    }
};

TEST_F(TrayHostTest, WindowHiddenWhenTheTrayHostEndsShowsMinimizedAndTheIconComesBack) {
    TrayHostRestart Host;
    if (!Host.Known())
        GTEST_SKIP() << "the tray host was not started by tools/with-tray.sh";
    ASSERT_TRUE(WaitEmbedded()) << "the icon was not embedded in the notification area";
    FinishAnimation();
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    ASSERT_EQ(Form->HiddenToTray, 1);
    ASSERT_FALSE(Form->isVisible());

    ASSERT_TRUE(Host.Kill());
    ASSERT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs));
    // At once the window can be reached again: shown, minimized, no longer hidden to the tray.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Form->HiddenToTray == 0; }, 2000));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Form->windowHandle()->visibility() == QWindow::Minimized; }, WaitMs));

    // A tray host again: the icon returns, and Hide hides to it once more.
    ASSERT_TRUE(Host.Start());
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs));
    EXPECT_TRUE(WaitEmbedded());
    EXPECT_EQ(Icon()->toolTip().section(QLatin1Char('\n'), 0, 0), "Lunaro 2.0");
    Form->showNormal();
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    EXPECT_EQ(Form->HiddenToTray, 1);
    EXPECT_FALSE(Form->isVisible());
}
} // namespace
