// The program's icons with every size the resources hold, so that Qt picks the picture drawn for
// the size asked for (16 x 16 on a plain notification area, 32 x 32 at twice the scale).
#pragma once

#include <QIcon>

// The program's icon, 16 to 256 pixels: the window's icon and the tray's start icon.
QIcon ProgramIcon();
// The tray picture of phase picture N (1..28), 16 and 32 pixels.
QIcon TrayPhaseIcon(int N);
// The icon with every picture turned about its centre, counterclockwise by Degrees; the icon
// itself for 0.
QIcon TurnedIcon(const QIcon &Icon, double Degrees);
