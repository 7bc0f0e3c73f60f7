// Every text of a window within its control, whatever fonts the machine has: a window laid out in
// pixels for one font keeps its layout in another.
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

class QWidget;

// Pixels kept free between a caption and the control or caption beside it.
inline constexpr int CaptionGap = 3;

// The room of a caption laid out at its place: rightwards up to CaptionGap pixels before the
// nearest control or caption beside it on its lines, downwards up to the nearest one below it,
// and within its parent. Pictures set no limit: captions are drawn over them. Hidden controls
// set none either.
QSize CaptionRoom(const QWidget *Caption);

// The widest of Texts in Font from their characters' advances, which is far faster than laying
// out each text and never less than the laid-out width where kerning brings characters closer if
// at all (as in digits, degrees and signs). The advances of a font are measured once while
// FitTexts runs.
qreal WidestByAdvances(const QFont &Font, const QStringList &Texts);

// The font in which Text fits Room (its advance and the font's height), as FittingFont answers
// it, measured in as few fonts as FittingFontForSize needs.
QFont TextFittingFont(const QFont &Font, const QString &Text, const QSize &Room);

// Fits the texts of all controls of Window in their fonts: every caption (TLabel) sized to its
// text and given its room, and every button, check box and list whose text does not fit it drawn
// narrower or smaller (see FittingFont). A hidden caption is sized and given its room (among the
// others as they are now) once it shows, so that its font is not loaded before it is needed. Runs
// once the window's controls and font are set.
void FitTexts(QWidget *Window);
