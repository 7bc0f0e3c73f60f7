#include "platform/TextFit.h"

#include "platform/Controls.h"

#include <QFontMetrics>
#include <algorithm>

QSize CaptionRoom(const QWidget *Caption) {
    const QWidget *Parent = Caption->parentWidget();
    if (!Parent)
        return {};
    const int Left = Caption->x();
    const int Top = Caption->y();
    // The caption's lines as laid out now; an empty caption still has one.
    const int Bottom = Top + std::max(Caption->height(), Caption->fontMetrics().height());
    const QList<QWidget *> Siblings = Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const auto Limits = [Caption](const QWidget *W) {
        return W != Caption && !W->isHidden() && !dynamic_cast<const TImage *>(W);
    };
    int Right = Parent->width();
    for (const QWidget *W : Siblings)
        if (Limits(W) && W->x() > Left && W->y() < Bottom && W->y() + W->height() > Top)
            Right = std::min(Right, W->x() - CaptionGap);
    int Lowest = Parent->height();
    for (const QWidget *W : Siblings)
        if (Limits(W) && W->y() > Top && W->x() < Right && W->x() + W->width() > Left)
            Lowest = std::min(Lowest, W->y());
    return {std::max(0, Right - Left), std::max(0, Lowest - Top)};
}

void FitTexts(QWidget *Window) {
    const QList<TLabel *> Captions = Window->findChildren<TLabel *>();
    // Every room depends on the places and first sizes of the others.
    for (TLabel *L : Captions)
        L->resize(L->sizeHint());
    QList<QSize> Rooms;
    for (const TLabel *L : Captions)
        Rooms << CaptionRoom(L);
    for (qsizetype I = 0; I < Captions.size(); ++I)
        Captions[I]->SetRoom(Rooms[I]);
    for (TButton *B : Window->findChildren<TButton *>())
        B->FitText();
    for (TCheckBox *C : Window->findChildren<TCheckBox *>())
        C->FitText();
    for (TListBox *L : Window->findChildren<TListBox *>())
        L->FitText();
}
