// Pictures of a window with the tooltip that shows over it, as a user sees them together.
#pragma once

#include <QImage>
#include <QPoint>

class QWidget;

// The tooltip window that shows, repainted so that a grab holds its text; nullptr when none
// shows.
QWidget *ShownTooltip();

struct TTooltipShot {
    QImage Canvas; // transparent where neither the window nor the tip lies
    QPoint Origin; // the screen position of the canvas's top left corner
};

// Shot, the grabbed picture of Window, and the picture of Tip where each stands on the screen,
// on a canvas that holds both, in Shot's device pixels.
TTooltipShot WindowWithTooltip(const QWidget &Window, const QImage &Shot, QWidget &Tip);
