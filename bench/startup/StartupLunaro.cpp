// The program's own start, up to the first paint of its main window.
#include "FirstPaint.h"
#include "app/Entry.h"
#include "app/lunaro2Unit.h"

int main(int argc, char *argv[]) {
    TQuitAfterFirstPaint Quit(argc, argv);
    return LunaroMain(argc, argv, [&Quit](TForm1 &Form) { Form.installEventFilter(&Quit); });
}
