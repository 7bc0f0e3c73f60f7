// The world map picker: hover text, applying the place, the hover label and the marker blink.
#include "app/lunaro2Unit.h"

void TForm1::mapMouseMove(QObject *, TShiftState, int, int) {}

void TForm1::mapClick(QObject *) {}

void TForm1::Timer3Timer(QObject *) {}

void TForm1::Timer4Timer(QObject *) {}
