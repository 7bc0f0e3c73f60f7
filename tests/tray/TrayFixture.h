// A recording shell, a fresh application object and fixed input for the tray icon tests.
#pragma once

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/PopupMenu.h"
#include "support/RecordingShell.h"
#include "tray/TrayIcon.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Points the cursor, key and popup hooks at this object's own fields. A test sets its input by
// assigning Cursor or KeysDown, and reads from Popups which menus were opened.
class TrayFixture : public testing::Test {
protected:
    TrayFixture() {
        SetCursorPosSource([this] { return Cursor; });
        SetKeyStateSource([this](int Key) {
            // With KeysDown empty, the loop falls through and each key reads as 0, not pressed.
            for (int Down : KeysDown)
                if (Down == Key)
                    return KeyDownState;
            return int16_t{0};
        });
        TPopupMenu::SetPopupHook([this](TPopupMenu &Menu, QPoint P) {
            Popups.push_back({&Menu, Menu.PopupComponent, P});
        });
    }
    ~TrayFixture() override {
        // The installed lambdas hold this, so they are replaced before the fields they use are
        // destroyed.
        SetCursorPosSource({});
        SetKeyStateSource({});
        TPopupMenu::SetPopupHook({});
    }

    struct TPopup {
        TPopupMenu *Menu;
        QObject *Component;
        QPoint Position;
    };

    TApplication App;
    TRecordingShell Shell;
    std::optional<QPoint> Cursor = QPoint(1200, 10);
    std::vector<int> KeysDown;
    std::vector<TPopup> Popups;
};
