/*
 * Checks the tray icon component through the shell calls it makes, without a real notification
 * area. Setters, Loaded and destruction lead to add, modify or delete calls, which Shell stores in
 * order in Calls together with the record and picture sent. Most tests build a component in its
 * loading phase, finish it with Loaded, and then compare the number, kind and content of the
 * calls. The later tests follow the application window, the main form and its child widgets
 * through hiding and showing. Call counts are cumulative within a test, so the add made by Loaded
 * is index 0 and later changes follow it.
 */
#include "TrayFixture.h"

#include <QPixmap>
#include <QWidget>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {
QIcon FilledIcon(Qt::GlobalColor Colour) {
    QPixmap P(16, 16);
    P.fill(Colour);
    return QIcon(P);
}

// A component loaded as the main window loads its tray icons.
std::unique_ptr<TTrayIcon> LoadedTray(const QString &Hint, bool ShowHint, bool IconVisible) {
    // The second argument starts the component in its loading phase, so the setters below reach
    // the shell as one add in Loaded rather than as separate calls.
    auto Tray = std::make_unique<TTrayIcon>(nullptr, true);
    Tray->SetHint(Hint);
    Tray->SetShowHint(ShowHint);
    Tray->SetIcon(FilledIcon(Qt::yellow));
    Tray->SetIconVisible(IconVisible);
    Tray->Loaded();
    return Tray;
}

// The length is bounded by the array size, so a tip that fills szTip without a terminator is still
// read within its bounds.
std::string Tip(const TNotifyIconData &Data) {
    return std::string(Data.szTip, strnlen(Data.szTip, sizeof Data.szTip));
}

// Looks past the terminator as well: "abc" passes only if each byte from index 3 to the end of
// szTip is 0. Bytes left over from a longer, earlier tip would fail it.
bool TipZeroPadded(const TNotifyIconData &Data) {
    const size_t Length = strnlen(Data.szTip, sizeof Data.szTip);
    if (Length == sizeof Data.szTip)
        return false; // not terminated
    for (size_t I = Length; I < sizeof Data.szTip; ++I)
        if (Data.szTip[I] != 0)
            return false;
    return true;
}
} // namespace

using TrayIconTest = TrayFixture;

TEST_F(TrayIconTest, RecordCarriesFixedMembersAndTheComponentsWindowAndIcon) {
    auto Tray = LoadedTray("Lunaro 2.0", true, true);
    ASSERT_EQ(Shell.Calls.size(), 1u);
    const TRecordingShell::TCall &Add = Shell.Calls[0];
    EXPECT_EQ(Add.Message, NIM_ADD);
    EXPECT_EQ(Add.Data.cbSize, 88u);
    EXPECT_EQ(Add.Data.hWnd, Tray->MessageWindow()->Handle());
    EXPECT_EQ(Add.Data.uID, 1u);
    EXPECT_EQ(Add.Data.uFlags, 7u);
    EXPECT_EQ(Add.Data.uCallbackMessage, 2048u);
    // hIcon is compared by address, as it points at the component's own icon. The recorded Icon is
    // compared by cacheKey, which copies of a QIcon share.
    EXPECT_EQ(Add.Data.hIcon, &Tray->Icon());
    EXPECT_EQ(Add.Icon.cacheKey(), Tray->Icon().cacheKey());
    EXPECT_EQ(Tip(Add.Data), "Lunaro 2.0");
    EXPECT_TRUE(TipZeroPadded(Add.Data));
}

TEST_F(TrayIconTest, InstancesDifferByTheirWindowOnly) {
    auto A = LoadedTray("a", true, true);
    auto B = LoadedTray("b", true, true);
    // Both components are still alive here, so the two windows exist at the same time and their
    // handles have to differ. The equal uID means that only the pair of window and id tells the
    // icons apart.
    ASSERT_EQ(Shell.Calls.size(), 2u);
    EXPECT_NE(Shell.Calls[0].Data.hWnd, Shell.Calls[1].Data.hWnd);
    EXPECT_EQ(Shell.Calls[0].Data.uID, Shell.Calls[1].Data.uID);
}

TEST_F(TrayIconTest, EmptyIconIsSentWithoutHandle) {
    // Built without the loading argument, so SetIconVisible acts at once and no Loaded call is
    // needed.
    TTrayIcon Tray;
    Tray.SetIconVisible(true);
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].Data.hIcon, nullptr);
}

// One row of the tip table: a hint of HintLength characters must give a tip of TipLength
// characters.
struct TipCase {
    int HintLength;
    bool ShowHint;
    int TipLength;
};

// GoogleTest finds this overload by its name and parameter type, and uses it to print the case in
// failure messages instead of raw bytes.
void PrintTo(const TipCase &C, std::ostream *Out) {
    *Out << C.HintLength << " characters, ShowHint " << C.ShowHint;
}

// TrayFixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TipTest : public TrayFixture, public testing::WithParamInterface<TipCase> {};

// The hint is cut to 63 characters; without ShowHint or with an empty hint the tip is empty but
// still sent, zero-padded, in the record.
TEST_P(TipTest, TipIsTheHintCutTo63CharactersWhenShown) {
    const TipCase &C = GetParam();
    std::string Hint;
    // The letters run through the alphabet, so a tip taken from the wrong place in the hint
    // differs from the expected one. Index 0 is A, 25 is Z, 26 is A again and 62, the last one
    // kept, is K.
    for (int I = 0; I < C.HintLength; ++I)
        Hint += static_cast<char>('A' + I % 26);
    auto Tray = LoadedTray(QString::fromStdString(Hint), C.ShowHint, true);
    ASSERT_EQ(Shell.Calls.size(), 1u);
    const TNotifyIconData &Data = Shell.Calls[0].Data;
    // The tip flag has to be set even when the tip is empty, since that is how an earlier text
    // gets cleared.
    EXPECT_EQ(Data.uFlags & NIF_TIP, NIF_TIP);
    EXPECT_EQ(Tip(Data), Hint.substr(0, static_cast<size_t>(C.TipLength)));
    EXPECT_TRUE(TipZeroPadded(Data));
    EXPECT_EQ(Tray->Hint().size(), C.HintLength); // the property keeps the whole hint
}

// 62, 63 and 64 stand on both sides of the limit: 63 passes whole and 64 loses one character. The
// last two rows show that ShowHint off empties the tip whatever the length.
INSTANTIATE_TEST_SUITE_P(Hints, TipTest,
                         testing::Values(TipCase{10, true, 10}, TipCase{62, true, 62},
                                         TipCase{63, true, 63}, TipCase{64, true, 63},
                                         TipCase{200, true, 63}, TipCase{0, true, 0},
                                         TipCase{10, false, 0}, TipCase{63, false, 0}));

TEST_F(TrayIconTest, TipKeepsLatin1Text) {
    auto Tray = LoadedTray(QString::fromUtf8("Månen över Göteborg"), true, true);
    ASSERT_EQ(Shell.Calls.size(), 1u);
    // Tip returns the raw bytes of szTip, so text outside ASCII is compared as a QString through
    // TipText.
    EXPECT_EQ(TipText(Shell.Calls[0].Data), QString::fromUtf8("Månen över Göteborg"));
}

TEST_F(TrayIconTest, HintAndShowHintChangesModifyTheTipAtOnce) {
    auto Tray = LoadedTray("Lunaro 2.0", true, true);
    Tray->SetHint("Full moon");
    Tray->SetShowHint(false);
    // One add from Loaded and one modify for each of the two changes.
    ASSERT_EQ(Shell.Calls.size(), 3u);
    EXPECT_EQ(Shell.Calls[1].Message, NIM_MODIFY);
    EXPECT_EQ(Tip(Shell.Calls[1].Data), "Full moon");
    EXPECT_EQ(Shell.Calls[2].Message, NIM_MODIFY);
    EXPECT_EQ(Tip(Shell.Calls[2].Data), "");
}

TEST_F(TrayIconTest, NoShellCallWhileLoadingAndOneAddInLoaded) {
    TTrayIcon Tray(nullptr, true);
    EXPECT_TRUE(Tray.Loading());
    Tray.SetHint("Lunaro 2.0");
    Tray.SetShowHint(true);
    Tray.SetIconVisible(true);
    Tray.SetIcon(FilledIcon(Qt::white));
    // The refused calls must leave the visible flag alone too: after DeleteIcon, Loaded still adds
    // the icon and IconVisible still answers true.
    EXPECT_FALSE(Tray.AddIcon());
    EXPECT_FALSE(Tray.ModifyIcon());
    EXPECT_FALSE(Tray.DeleteIcon());
    EXPECT_TRUE(Shell.Calls.empty());

    Tray.Loaded();
    EXPECT_FALSE(Tray.Loading());
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].Message, NIM_ADD);
    EXPECT_EQ(Tip(Shell.Calls[0].Data), "Lunaro 2.0");
    EXPECT_TRUE(Tray.IconVisible());
}

TEST_F(TrayIconTest, BeginLoadingStartsTheLoadingPhase) {
    TTrayIcon Tray;
    // The flag is true from construction, so Loaded adds the icon here although SetIconVisible is
    // never called.
    Tray.BeginLoading();
    Tray.SetHint("x");
    EXPECT_TRUE(Shell.Calls.empty());
    Tray.Loaded();
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].Message, NIM_ADD);
}

// A phase-icon holder: never added, still with a window of its own.
TEST_F(TrayIconTest, InvisibleInTheLoadedStateIsNeverAdded) {
    auto Tray = LoadedTray("", false, false);
    // Only adds are ruled out. The loop leaves open whether Loaded makes some other call for an
    // invisible icon.
    for (const auto &C : Shell.Calls)
        EXPECT_NE(C.Message, NIM_ADD);
    EXPECT_FALSE(Tray->IconVisible());
    ASSERT_NE(Tray->MessageWindow(), nullptr);
    // The handle in the record must lead back to the same window object.
    EXPECT_EQ(TMessageWindow::FromHandle(Tray->IconData().hWnd), Tray->MessageWindow());
}

TEST_F(TrayIconTest, CreatedAtRunTimeShowsNothingUntilIconVisibleIsSet) {
    TTrayIcon Tray;
    EXPECT_TRUE(Tray.IconVisible());
    EXPECT_TRUE(Shell.Calls.empty());
    // The flag is already true, yet this call has to add the icon. A setter that returned early on
    // an unchanged value would break this.
    Tray.SetIconVisible(true);
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].Message, NIM_ADD);
}

// The main window's way of showing a new picture: SetIcon alone leaves the notification area
// alone; IconVisible off and on removes the icon and adds it with the new picture.
TEST_F(TrayIconTest, NewPictureShowsAfterIconVisibleOffAndOn) {
    auto Tray = LoadedTray("Lunaro 2.0", true, true);
    // A copy, because the component's own icon is replaced two lines below and the old key is
    // needed for the comparison with the first call.
    const QIcon Old = Tray->Icon();
    const QIcon New = FilledIcon(Qt::blue);
    Tray->SetIcon(New);
    EXPECT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Tray->Icon().cacheKey(), New.cacheKey());

    Tray->SetIconVisible(false);
    EXPECT_FALSE(Tray->IconVisible());
    Tray->SetIconVisible(true);
    EXPECT_TRUE(Tray->IconVisible());
    ASSERT_EQ(Shell.Calls.size(), 3u);
    // Uses the picture recorded with the call. Data.hIcon points into the component, which holds
    // the new picture by now.
    EXPECT_EQ(Shell.Calls[0].Icon.cacheKey(), Old.cacheKey());
    EXPECT_EQ(Shell.Calls[1].Message, NIM_DELETE);
    EXPECT_EQ(Shell.Calls[2].Message, NIM_ADD);
    EXPECT_EQ(Shell.Calls[2].Icon.cacheKey(), New.cacheKey());
    EXPECT_EQ(Tip(Shell.Calls[2].Data), "Lunaro 2.0");
}

// A notification area that shows the icon's menu itself gets the menu that a press would pop up:
// none without a menu, and none when the menu's own automatic popup is off.
TEST_F(TrayIconTest, RecordCarriesTheMenuAPressWouldOpen) {
    TPopupMenu Menu;
    Menu.Add("Open1", "Open");
    struct TCase {
        const char *What;
        TPopupMenu *Attached;
        bool AutoPopup;
        TPopupMenu *Sent;
    };
    const TCase Cases[] = {
        {"a menu", &Menu, true, &Menu},
        {"a menu that does not pop up by itself", &Menu, false, nullptr},
        {"no menu", nullptr, true, nullptr},
    };
    for (const TCase &C : Cases) {
        // Destroying the previous round's component records a delete, so the list is emptied
        // before the next one is counted.
        Shell.Calls.clear();
        // Set before Loaded, because the record sent there has to reflect it.
        Menu.AutoPopup = C.AutoPopup;
        TTrayIcon Tray(nullptr, true);
        Tray.SetPopupMenu(C.Attached);
        Tray.Loaded();
        ASSERT_EQ(Shell.Calls.size(), 1u) << C.What;
        EXPECT_EQ(Shell.Calls[0].Message, NIM_ADD) << C.What;
        EXPECT_EQ(Shell.Calls[0].Data.hMenu, C.Sent) << C.What;
    }
}

// Shell failures are answered, not reported; the flag follows the request.
TEST_F(TrayIconTest, FlagFollowsTheRequestWhenTheShellFails) {
    // Loaded invisible, so the flag starts false and the failed AddIcon can be seen to set it. The
    // failed DeleteIcon then clears it, and SetIconVisible sets it again.
    auto Tray = LoadedTray("x", true, false);
    Shell.Result = false;
    EXPECT_FALSE(Tray->AddIcon());
    EXPECT_TRUE(Tray->IconVisible());
    EXPECT_FALSE(Tray->ModifyIcon());
    EXPECT_FALSE(Tray->DeleteIcon());
    EXPECT_FALSE(Tray->IconVisible());
    Tray->SetIconVisible(true);
    EXPECT_TRUE(Tray->IconVisible());
    Shell.Result = true;
    // The answer follows the shell's current result; the add that failed before does not stop it.
    EXPECT_TRUE(Tray->ModifyIcon());
}

TEST_F(TrayIconTest, DestructionDeletesTheIcon) {
    auto Tray = LoadedTray("Lunaro 2.0", true, true);
    // Kept in a local, since the component can't be asked once it is destroyed.
    const uintptr_t Wnd = Tray->IconData().hWnd;
    Tray.reset();
    ASSERT_EQ(Shell.Calls.size(), 2u);
    EXPECT_EQ(Shell.Calls[1].Message, NIM_DELETE);
    EXPECT_EQ(Shell.Calls[1].Data.hWnd, Wnd);
    EXPECT_EQ(Shell.Calls[1].Data.uID, 1u);
    EXPECT_EQ(TMessageWindow::FromHandle(Wnd), nullptr); // the window went with it
}

TEST_F(TrayIconTest, OwnerDestroysItsComponents) {
    auto Owner = std::make_unique<QObject>();
    // Left as a raw pointer because the owner deletes its children. A unique_ptr here would delete
    // the component a second time.
    auto *Tray = new TTrayIcon(Owner.get(), true);
    Tray->Loaded();
    Owner.reset();
    ASSERT_EQ(Shell.Calls.size(), 2u);
    EXPECT_EQ(Shell.Calls[1].Message, NIM_DELETE);
}

TEST_F(TrayIconTest, AnswersYesToTheLogOffQuery) {
    auto Tray = LoadedTray("x", true, true);
    EXPECT_EQ(Tray->MessageWindow()->SendMessage(WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_EQ(Tray->MessageWindow()->SendMessage(0x0010, 0, 0), 0); // other messages: default
}

TEST_F(TrayIconTest, StartMinimizedHidesTheApplicationWindowWhenLoaded) {
    TTrayIcon Tray(nullptr, true);
    Tray.SetStartMinimized(true);
    // Checked before Loaded to show that setting the property hides nothing by itself.
    EXPECT_TRUE(App.ShowMainForm);
    EXPECT_TRUE(App.WindowVisible());
    Tray.Loaded();
    EXPECT_FALSE(App.ShowMainForm);
    EXPECT_FALSE(App.WindowVisible());
}

TEST_F(TrayIconTest, WithoutStartMinimizedLoadedLeavesTheApplicationAlone) {
    auto Tray = LoadedTray("x", true, true);
    EXPECT_TRUE(App.ShowMainForm);
    EXPECT_TRUE(App.WindowVisible());
}

// The main window with three child widgets: shown, hidden to the tray with the window, and
// explicitly hidden.
class ApplicationVisibilityTest : public TrayFixture {
protected:
    // Hidden is hidden explicitly before the form is shown, so Form.show() leaves it out. The
    // other two have no such request and appear with the form.
    ApplicationVisibilityTest() {
        Form.resize(200, 100);
        Shown = new QWidget(&Form);
        Restored = new QWidget(&Form);
        Hidden = new QWidget(&Form);
        Hidden->hide();
        App.SetMainForm(&Form);
        Form.show();
    }

    QWidget Form;
    // The three children belong to Form, which deletes them.
    QWidget *Shown;
    QWidget *Restored;
    QWidget *Hidden;
    TTrayIcon Tray;
};

TEST_F(ApplicationVisibilityTest, HideApplicationHidesBothWindowsAndKeepsTheFormsFlag) {
    Tray.HideApplication();
    EXPECT_FALSE(App.ShowMainForm);
    EXPECT_FALSE(App.WindowVisible());
    EXPECT_FALSE(Form.isVisible());
    // The form's own flag stays set while isVisible is false, so the two have to be asked
    // separately.
    EXPECT_TRUE(VisibleFlag(&Form));
    EXPECT_TRUE(Shell.Calls.empty()); // the icon's own visibility is independent
}

TEST_F(ApplicationVisibilityTest, ShowApplicationRestoresBothWindows) {
    Tray.HideApplication();
    // Minimized while hidden, so ShowApplication has to clear that state as well as show the form.
    Form.setWindowState(Qt::WindowMinimized);
    Tray.ShowApplication();
    EXPECT_TRUE(App.ShowMainForm);
    EXPECT_TRUE(App.WindowVisible());
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(Form.windowState() & Qt::WindowMinimized);
}

// Only the first call shows the form's child widgets whose own flag is set, in their order.
TEST_F(ApplicationVisibilityTest, OnlyTheFirstShowApplicationShowsTheChildWidgets) {
    // SW_HIDE takes the widget off the screen but keeps its own flag, as the two assertions
    // confirm. Hidden has lost that flag, so only Restored may come back.
    ShowWindow(Restored, SW_HIDE);
    ASSERT_FALSE(Restored->isVisible());
    ASSERT_TRUE(VisibleFlag(Restored));
    EXPECT_TRUE(Tray.FirstShowPending());

    Tray.ShowApplication();
    EXPECT_FALSE(Tray.FirstShowPending());
    EXPECT_TRUE(Shown->isVisible());
    EXPECT_TRUE(Restored->isVisible());
    EXPECT_FALSE(Hidden->isVisible());

    // The same hiding as before, but the first show is used up: the form stays visible and
    // Restored stays hidden.
    ShowWindow(Restored, SW_HIDE);
    Tray.ShowApplication();
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(Restored->isVisible());
    EXPECT_FALSE(Hidden->isVisible());
}

TEST_F(TrayIconTest, ApplicationOperationsWithoutMainFormDoNotFail) {
    // No main form was ever set on App in this test, so only the application window and
    // ShowMainForm can change.
    TTrayIcon Tray;
    Tray.HideApplication();
    EXPECT_FALSE(App.WindowVisible());
    Tray.ShowApplication();
    EXPECT_TRUE(App.WindowVisible());
    EXPECT_TRUE(App.ShowMainForm);
}
