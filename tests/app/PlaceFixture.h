// The real main window on a fixed day, with a recording notification area, recorded message
// boxes, a recorded tray menu and a working directory of its own; and helpers that drive the
// window with real pointer and key events.
#pragma once

#include "UserInput.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/PopupMenu.h"
#include "support/RecordingShell.h"
#include "tray/TrayIcon.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Failure messages show texts as texts.
inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

class PlaceFixture : public testing::Test, protected TUserInput {
protected:
    // The day the clock stands on: 15 February 2000, 12:00.
    static constexpr int StartYear = 2000, StartMonth = 2, StartDay = 15;

    void SetUp() override {
        ASSERT_TRUE(WorkDir.isValid());
        PreviousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(WorkDir.path()));
        WritePreferences(PreferenceFile());

        SetClock([] { return EncodeDate(StartYear, StartMonth, StartDay) + 0.5; });
        SetMessageHandler([this](const QString &, const QString &Text) { Messages << Text; });
        SetCursorPosSource([this] { return Cursor; });
        TPopupMenu::SetPopupHook([this](TPopupMenu &Menu, QPoint P) {
            Popups.push_back({&Menu, P});
        });
        if (UseRecordingShell()) {
            Shell.emplace();
            Shell->Result = ShellAnswers();
        }

        Form = new TForm1;
        App.SetMainForm(Form);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    }

    void TearDown() override {
        delete Form;
        Form = nullptr;
        Shell.reset();
        TPopupMenu::SetPopupHook({});
        SetCursorPosSource({});
        SetMessageHandler({});
        SetClock({});
        QDir::setCurrent(PreviousDir);
    }

    // What the recording shell answers; false is a desktop without a notification area.
    virtual bool ShellAnswers() const { return true; }
    // False runs the window on the real Qt shell instead of the recording one.
    virtual bool UseRecordingShell() const { return true; }
    // The preference file the window starts with; an empty list writes none.
    virtual QStringList PreferenceFile() const {
        return {"59", "-18", "1", "12", "0", "0", "0", "00", "00", "0"};
    }

    static void WritePreferences(const QStringList &Lines) {
        if (Lines.isEmpty())
            return;
        QFile F(QStringLiteral("lupref.ini"));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        for (const QString &L : Lines)
            F.write((L + QStringLiteral("\r\n")).toLatin1());
    }

    // --- Real events ---

    // Pointer events for pixel P of the map, delivered through the window as the window system
    // delivers them, so that whatever control lies on that pixel gets them. Unlike QTest's
    // window events they do not run the event loop, so the window's own timers never fire
    // behind a test's back: tests drive them.
    void SendToWindow(QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons,
                      Qt::MouseButton Button) {
        const QPoint Local = Form->map->mapTo(Form, P);
        QWindow *W = Form->windowHandle();
        MouseTime += Type == QEvent::MouseButtonRelease ? 1000 : 1; // never a double click
        qt_handleMouseEvent(W, Local, W->mapToGlobal(Local), Buttons, Button, Type, {}, MouseTime);
    }
    // Moves the pointer to pixel P of the map.
    void MoveOnMap(QPoint P) { SendToWindow(QEvent::MouseMove, P, Qt::NoButton, Qt::NoButton); }
    // Clicks pixel P of the map where the pointer already is.
    void ClickAt(QPoint P) {
        SendToWindow(QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton);
        SendToWindow(QEvent::MouseButtonRelease, P, Qt::NoButton, Qt::LeftButton);
    }
    // Moves to pixel P of the map and clicks there.
    void ClickOnMap(QPoint P) {
        MoveOnMap(P);
        ClickAt(P);
    }
    // Sets a check box the way the user does, by clicking it when it differs.
    static void SetBox(QCheckBox *Box, bool Checked) {
        if (Box->isChecked() != Checked)
            ClickBox(Box);
        ASSERT_EQ(Box->isChecked(), Checked);
    }

    // Preference line I (1..10).
    QString Line(int I) const { return Form->PrefLine(I); }

    // Runs the animation timer until the walk has arrived.
    void FinishAnimation() {
        for (int I = 0; I < 64 && Form->Timer1->Enabled(); ++I)
            Form->Timer1->Fire();
        ASSERT_FALSE(Form->Timer1->Enabled());
    }

    // Number of shell calls of kind Message for the window of Icon.
    size_t ShellCalls(const TTrayIcon *Icon, uint32_t Message) const {
        size_t N = 0;
        for (const auto &C : Shell->CallsFor(Icon->IconData().hWnd))
            N += C.Message == Message;
        return N;
    }

    struct TPopup {
        TPopupMenu *Menu;
        QPoint Position;
    };

    int MouseTime = 1000000;
    QTemporaryDir WorkDir;
    QString PreviousDir;
    TApplication App;
    std::optional<TRecordingShell> Shell;
    std::optional<QPoint> Cursor = QPoint(1200, 10);
    std::vector<TPopup> Popups;
    QStringList Messages;
    TForm1 *Form = nullptr;
};
