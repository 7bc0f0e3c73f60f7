// The program's icons with every size the resources hold, so that Qt picks the picture drawn for
// the size asked for (16 x 16 on a plain notification area, 32 x 32 at twice the scale).
#pragma once

#include <QIcon>
#include <QList>

// The sizes of the program's icon that window managers and panels use: its pictures for 16,
// 32 and 48 pixels (the larger ones are installed for launchers, not carried by the window).
inline const QList<int> ProgramIconSizes = {16, 32, 48};
// The program's icon in ProgramIconSizes: the window's icon and the tray's start icon.
QIcon ProgramIcon();
// The sizes the tray pictures are drawn in: the notification areas' 16, 22 and 24 pixels, and
// 32 and 48 for twice the scale.
inline constexpr int TrayIconSizes[] = {16, 22, 24, 32, 48};
// The tray picture of phase picture N (1..28) in every one of TrayIconSizes, from the
// resources ":/trayS/trayNN.png" (S the size, NN the number with two digits).
QIcon TrayPhaseIcon(int N);
// The icon with every picture turned about its centre, counterclockwise by Degrees; the icon
// itself for 0.
QIcon TurnedIcon(const QIcon &Icon, double Degrees);
