// The floor for start-up: a minimal Qt Widgets program with a 632 x 446 window and four labels
// (one with "--one-label"), which quits after its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[]) {
    TQuitAfterFirstPaint Quit(argc, argv);
    int Labels = 4;
    if (argc > 1 && std::strcmp(argv[1], "--one-label") == 0) {
        Labels = 1;
        DropArgument(argc, argv, 1);
    }
    QApplication App(argc, argv);
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Floor"));
    Window.setFixedSize(632, 446);
    for (int I = 0; I < Labels; ++I) {
        auto *Label = new QLabel(QStringLiteral("Label %1").arg(I + 1), &Window);
        Label->move(20, 20 + 30 * I);
    }
    Window.installEventFilter(&Quit);
    Window.show();
    return App.exec();
}
