#include "platform/TextFit.h"

#include "platform/Controls.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>

namespace {
// The children of Parent that can limit a caption's room: the shown ones but pictures.
QList<const QWidget *> Limits(const QWidget *Parent) {
    QList<const QWidget *> Result;
    for (const QWidget *W : Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!W->isHidden() && !dynamic_cast<const TImage *>(W))
            Result << W;
    return Result;
}

// CaptionRoom with the limits of the caption's parent at hand.
QSize RoomAmong(const QWidget *Caption, const QList<const QWidget *> &Limits) {
    const QWidget *Parent = Caption->parentWidget();
    const int Left = Caption->x();
    const int Top = Caption->y();
    // The caption's lines as laid out now; an empty caption still has one.
    const int Bottom = Top + std::max(Caption->height(), Caption->fontMetrics().height());
    int Right = Parent->width();
    for (const QWidget *W : Limits)
        if (W != Caption && W->x() > Left && W->y() < Bottom && W->y() + W->height() > Top)
            Right = std::min(Right, W->x() - CaptionGap);
    int Lowest = Parent->height();
    for (const QWidget *W : Limits)
        if (W != Caption && W->y() > Top && W->x() < Right && W->x() + W->width() > Left)
            Lowest = std::min(Lowest, W->y());
    return {std::max(0, Right - Left), std::max(0, Lowest - Top)};
}
} // namespace

QSize CaptionRoom(const QWidget *Caption) {
    const QWidget *Parent = Caption->parentWidget();
    if (!Parent)
        return {};
    return RoomAmong(Caption, Limits(Parent));
}

void FitTexts(QWidget *Window) {
    const QList<TLabel *> Captions = Window->findChildren<TLabel *>();
    // Every room depends on the places and first sizes of the others.
    for (TLabel *L : Captions)
        L->resize(L->sizeHint());
    // The limits of each parent, found once for all of its captions.
    QHash<const QWidget *, QList<const QWidget *>> LimitsOf;
    QList<QSize> Rooms;
    for (const TLabel *L : Captions) {
        const QWidget *Parent = L->parentWidget();
        if (!Parent) {
            Rooms << QSize();
            continue;
        }
        auto It = LimitsOf.constFind(Parent);
        if (It == LimitsOf.constEnd())
            It = LimitsOf.insert(Parent, Limits(Parent));
        Rooms << RoomAmong(L, *It);
    }
    for (qsizetype I = 0; I < Captions.size(); ++I)
        Captions[I]->SetRoom(Rooms[I]);
    for (TButton *B : Window->findChildren<TButton *>())
        B->FitText();
    for (TCheckBox *C : Window->findChildren<TCheckBox *>())
        C->FitText();
    for (TListBox *L : Window->findChildren<TListBox *>())
        L->FitText();
}
