// The application object: title, the show-main-window setting, the hidden owner window that
// carries the task-bar button, and the message loop.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int32_t WS_EX_TOOLWINDOW = 0x80;

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_RESTORE = 9, SW_SHOWDEFAULT = 10 };

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize();
    const QString &Title() const { return FTitle; }
    // The title is also the name the desktop shows for the application, e.g. as the title of its
    // notification-area item.
    void SetTitle(const QString &Value);

    // Whether the message loop shows the main window at start.
    bool ShowMainForm = true;

    QWidget *MainForm() const { return FMainForm; }
    void SetMainForm(QWidget *Form);

    // The window style of the hidden owner window. The tool-window bit means no task-bar button.
    int32_t GetWindowLong(int Index) const;
    void SetWindowLong(int Index, int32_t Value);
    bool SkipsTaskbar() const { return (FExStyle & WS_EX_TOOLWINDOW) != 0; }

    // Shows or hides the (invisible) application window; SW_HIDE hides, anything else shows.
    void ShowWindow(int Cmd);
    bool WindowVisible() const { return FWindowVisible; }

    // Runs the message loop until the main window closes.
    int Run();

private:
    QString FTitle;
    QPointer<QWidget> FMainForm;
    int32_t FExStyle = 0;
    bool FWindowVisible = true;
};

// The one application object of the program, like the component library's global.
extern TApplication *Application;

// ShowWindow on a widget's window. SW_HIDE hides the window but keeps the widget's own visibility
// flag (see VisibleFlag); SW_RESTORE shows it in normal state; the other commands show it.
void ShowWindow(QWidget *W, int Cmd);
// The widget's own visibility flag: visible, or hidden only by ShowWindow(SW_HIDE).
bool VisibleFlag(const QWidget *W);
