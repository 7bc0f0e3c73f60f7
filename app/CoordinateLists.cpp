// The latitude, longitude and time-zone lists with the summer-time and half-hour boxes.
#include "app/lunaro2Unit.h"

void TForm1::FillCoordinateLists() {}

void TForm1::ListLat1Click(QObject *) {}

void TForm1::ListLat2Click(QObject *) {}

void TForm1::ListLong1Click(QObject *) {}

void TForm1::ListLong2Click(QObject *) {}

void TForm1::ListBox3Click(QObject *) {}

void TForm1::ChecksommarClick(QObject *) {}

void TForm1::Check05Click(QObject *) {}
