// The program's own start, up to the first paint of its main window; or, with "--stay", the
// running program, optionally on another day ("--day YYYY-MM-DD", the clock standing at its noon)
// and hidden to the notification area after a while ("--hide-after MS", as the Hide button does).
#include "FirstPaint.h"
#include "app/Entry.h"
#include "app/lunaro2Unit.h"
#include "astro/DateUtils.h"
#include "platform/Clock.h"

#include <QTimer>
#include <cstring>

int main(int argc, char *argv[]) {
    TQuitAfterFirstPaint Quit(argc, argv);
    int HideAfter = -1;
    for (int I = 1; I + 1 < argc;) {
        if (std::strcmp(argv[I], "--day") == 0) {
            int Y = 0, M = 0, D = 0;
            if (std::sscanf(argv[I + 1], "%d-%d-%d", &Y, &M, &D) == 3) {
                const TDateTime Noon = EncodeDate(Y, M, D) + 0.5;
                SetClock([Noon] { return Noon; });
            }
        } else if (std::strcmp(argv[I], "--hide-after") == 0) {
            HideAfter = std::atoi(argv[I + 1]);
        } else {
            ++I;
            continue;
        }
        DropArgument(argc, argv, I);
        DropArgument(argc, argv, I);
    }
    return LunaroMain(argc, argv, [&Quit, HideAfter](TForm1 &Form) {
        Form.installEventFilter(&Quit);
        if (HideAfter >= 0)
            QTimer::singleShot(HideAfter, &Form, [&Form] { Form.Button2Click(Form.Button2); });
    });
}
