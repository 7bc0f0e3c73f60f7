// The real main window started on a chosen day with a chosen preferences file (or none), in a
// working directory of its own, with a recording notification area and recorded message boxes;
// helpers drive it with real pointer and key events.
#pragma once

#include "UserInput.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/RecordingShell.h"
#include "tray/TrayIcon.h"

#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class FormFixture : public testing::Test, protected TUserInput {
protected:
    void SetUp() override {
        ASSERT_TRUE(WorkDir.isValid());
        PreviousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(WorkDir.path()));
        SetMessageHandler([this](const TMessageText &M) {
            Titles << M.Title;
            Messages << M.Text;
            Informatives << M.Informative;
        });
        App.SetTitle(QStringLiteral("Lunaro 2.0"));
        Shell.emplace();
    }

    void TearDown() override {
        Form.reset();
        Shell.reset();
        SetMessageHandler({});
        SetClock({});
        QDir::setCurrent(PreviousDir);
    }

    // Writes lupref.ini with the lines, each ended by CR LF.
    static void WritePreferences(const QStringList &Lines) {
        QByteArray Data;
        for (const QString &L : Lines)
            Data += L.toLatin1() + "\r\n";
        WriteFile(Data);
    }
    static void WriteFile(const QByteArray &Data) {
        QFile F(QStringLiteral("lupref.ini"));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(F.write(Data), Data.size());
    }
    static QByteArray ReadFile() {
        QFile F(QStringLiteral("lupref.ini"));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    static QStringList DefaultLines() {
        return {"59", "-18", "1", "12", "0", "0", "0", "00", "00", "0"};
    }

    // Starts the program's window on the day at noon, with whatever lupref.ini holds now.
    void Start(int Year, int Month, int Day) {
        SetClock([=] { return EncodeDate(Year, Month, Day) + 0.5; });
        Form = std::make_unique<TForm1>();
        App.SetMainForm(Form.get());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // --- Real events ---

    // Clicks day D of the shown month in the calendar.
    void ClickDay(int D) {
        TQvCalendar *C = Form->QvCalendar;
        const int Offset = D - C->FirstCellDay();
        const TRect R = C->CellRect(Offset % 7, Offset / 7 + 1);
        const QPoint Centre((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        QTest::mouseClick(C, Qt::LeftButton, {}, Centre);
    }
    // Selects year and month with the two lists, as the user does.
    void ChooseMonth(int Year, int Month) {
        ClickItem(Form->ListBox1, QString::number(Year));
        ClickItem(Form->ListBox2, QString::number(Month));
        ASSERT_EQ(Form->QvCalendar->Year(), Year);
        ASSERT_EQ(Form->QvCalendar->Month(), Month);
    }
    // Fires the animation timer until the walk has arrived; answers the number of ticks.
    int FinishAnimation() {
        int Ticks = 0;
        while (Form->Timer1->Enabled() && Ticks < 100) {
            Form->Timer1->Fire();
            ++Ticks;
        }
        EXPECT_FALSE(Form->Timer1->Enabled());
        return Ticks;
    }
    // The number N of the one visible picture ImageN of the phase panel, 0 when none or several.
    int VisibleImage() const {
        int Found = 0;
        for (int N = 1; N <= 28; ++N)
            if (Form->Image(N)->Visible()) {
                if (Found)
                    return 0;
                Found = N;
            }
        return Found;
    }
    // The picture the last add of Traymoon's icon carried to the notification area.
    QIcon LastTrayPicture() const {
        const auto Calls = Shell->CallsFor(Form->Traymoon->IconData().hWnd);
        for (auto It = Calls.rbegin(); It != Calls.rend(); ++It)
            if (It->Message == NIM_ADD)
                return It->Icon;
        return {};
    }
    QString Line(int I) const { return Form->PrefLine(I); }

    QTemporaryDir WorkDir;
    QString PreviousDir;
    TApplication App;
    std::optional<TRecordingShell> Shell;
    QStringList Messages;
    QStringList Titles;
    QStringList Informatives; // the informative line of each box, empty where it has none
    std::unique_ptr<TForm1> Form;
};
