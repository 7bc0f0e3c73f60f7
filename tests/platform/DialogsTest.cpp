// The real message box: the application's title, the text, and the shown main window as its
// parent, so that the window system places it over the window (on Wayland only a parent places
// a box); a box of a hidden or missing main window stands alone.
#include "platform/Dialogs.h"
#include "platform/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
struct TShownBox {
    QString Title;
    QString Text;
    QWidget *Parent = nullptr;
};

// Shows the message and closes the box once it is up, telling what it was.
TShownBox ShowAndClose(const QString &Text) {
    TShownBox Shown;
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [&] {
        if (auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            Shown = {Box->windowTitle(), Box->text(), Box->parentWidget()};
            Box->accept();
        }
    });
    Closer.start(10);
    ShowMessage(Text);
    return Shown;
}

TEST(ShowMessage, TheBoxBelongsToTheShownMainWindow) {
    SetMessageHandler({});
    TApplication App;
    App.SetTitle("Lunaro 2.0");
    auto Form = std::make_unique<QWidget>();
    struct TCase {
        const char *What;
        bool MainForm;
        bool Shown;
        bool ParentIsForm;
    };
    const TCase Cases[] = {
        {"a shown main window", true, true, true},
        {"a hidden main window", true, false, false},
        {"no main window", false, false, false},
    };
    for (const TCase &C : Cases) {
        App.SetMainForm(C.MainForm ? Form.get() : nullptr);
        Form->setVisible(C.Shown);
        const TShownBox Box = ShowAndClose("Fel uppstod vid sparande av fil");
        EXPECT_EQ(Box.Title, "Lunaro 2.0") << C.What;
        EXPECT_EQ(Box.Text, "Fel uppstod vid sparande av fil") << C.What;
        EXPECT_EQ(Box.Parent, C.ParentIsForm ? Form.get() : nullptr) << C.What;
    }
}
} // namespace
