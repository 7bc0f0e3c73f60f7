// Hiding to and opening from the notification area, the two Exit commands and the hourly refresh.
#include "app/lunaro2Unit.h"

void TForm1::Button2Click(QObject *) {}

void TForm1::Open1Click(QObject *) {}

void TForm1::Close1Click(QObject *) {}

void TForm1::Button3Click(QObject *) {}

void TForm1::Timer2Timer(QObject *) {}
