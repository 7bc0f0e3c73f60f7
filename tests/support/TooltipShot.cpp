/*
 * Finds the tooltip that shows among the top-level widgets, and paints it and a window's picture
 * on one transparent canvas, each placed by its screen position.
 */
#include "support/TooltipShot.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QWidget>

QWidget *ShownTooltip() {
    QWidget *Tip = nullptr;
    for (QWidget *W : QApplication::topLevelWidgets())
        if (W->inherits("QLabel") && W->isVisible() && W->windowType() == Qt::ToolTip)
            Tip = W;
    if (Tip)
        Tip->repaint();
    return Tip;
}

TTooltipShot WindowWithTooltip(const QWidget &Window, const QImage &Shot, QWidget &Tip) {
    const QRect Frame(Window.mapToGlobal(QPoint(0, 0)), Window.size());
    const QRect Both = Frame.united(Tip.geometry());
    const qreal Ratio = Shot.devicePixelRatio();
    // Sized in device pixels but painted in logical ones: an area of 200 x 100 at ratio 2 gives
    // 400 x 200 pixels.
    TTooltipShot Result{QImage((QSizeF(Both.size()) * Ratio).toSize(), QImage::Format_ARGB32),
                        Both.topLeft()};
    Result.Canvas.setDevicePixelRatio(Ratio);
    Result.Canvas.fill(Qt::transparent);
    QPainter P(&Result.Canvas);
    P.drawImage(Frame.topLeft() - Both.topLeft(), Shot);
    P.drawPixmap(Tip.geometry().topLeft() - Both.topLeft(), Tip.grab());
    return Result;
}
