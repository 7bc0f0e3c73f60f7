// Every text of a window within its control, whatever fonts the machine has: a window laid out in
// pixels for one font keeps its layout in another.
#pragma once

#include <QSize>

class QWidget;

// Pixels kept free between a caption and the control or caption beside it.
inline constexpr int CaptionGap = 3;

// The room of a caption laid out at its place: rightwards up to CaptionGap pixels before the
// nearest control or caption beside it on its lines, downwards up to the nearest one below it,
// and within its parent. Pictures set no limit: captions are drawn over them. Hidden controls
// set none either.
QSize CaptionRoom(const QWidget *Caption);

// Fits the texts of all controls of Window in their fonts: every caption (TLabel) sized to its
// text and given its room, and every button, check box and list whose text does not fit it drawn
// narrower or smaller (see FittingFont). Runs once the window's controls and font are set.
void FitTexts(QWidget *Window);
