#include "platform/TextFit.h"

#include "platform/Controls.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

namespace {
// The children of Parent that can limit a caption's room: the shown ones but pictures.
QList<const QWidget *> Limits(const QWidget *Parent) {
    QList<const QWidget *> Result;
    for (const QWidget *W : Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!W->isHidden() && !dynamic_cast<const TImage *>(W))
            Result << W;
    return Result;
}

// The places of Limits but Caption's own.
QList<QRect> PlacesBut(const QWidget *Caption, const QList<const QWidget *> &Limits) {
    QList<QRect> Places;
    Places.reserve(Limits.size());
    for (const QWidget *W : Limits)
        if (W != Caption)
            Places << W->geometry();
    return Places;
}

// The room of a caption at its place among the places of the others in a parent of Parent's
// size.
QSize RoomAmong(const QWidget *Caption, const QSize &Parent, const QList<QRect> &Others) {
    const int Left = Caption->x();
    const int Top = Caption->y();
    // The caption's lines as laid out now; an empty caption still has one.
    const int Bottom = Top + std::max(Caption->height(), Caption->fontMetrics().height());
    int Right = Parent.width();
    for (const QRect &W : Others)
        if (W.x() > Left && W.y() < Bottom && W.y() + W.height() > Top)
            Right = std::min(Right, W.x() - CaptionGap);
    int Lowest = Parent.height();
    for (const QRect &W : Others)
        if (W.y() > Top && W.x() < Right && W.x() + W.width() > Left)
            Lowest = std::min(Lowest, W.y());
    return {std::max(0, Right - Left), std::max(0, Lowest - Top)};
}

// The advances of the characters of one font, each measured once.
class TAdvances {
public:
    explicit TAdvances(const QFont &Font) : Metrics(Font) { Latin1.fill(-1); }
    qreal Of(QChar C) {
        if (C.unicode() < Latin1.size()) {
            qreal &A = Latin1[C.unicode()];
            if (A < 0)
                A = Metrics.horizontalAdvance(C);
            return A;
        }
        auto It = Others.constFind(C);
        if (It == Others.constEnd())
            It = Others.insert(C, Metrics.horizontalAdvance(C));
        return *It;
    }

private:
    QFontMetricsF Metrics;
    std::array<qreal, 256> Latin1; // negative until measured
    QHash<QChar, qreal> Others;
};

// The advances of the fonts measured by WidestByAdvances while the texts of a window are being
// fitted (the lists of a window mostly share their font); otherwise none are kept.
QHash<QFont, TAdvances> *SharedAdvances = nullptr;
} // namespace

QSize CaptionRoom(const QWidget *Caption) {
    const QWidget *Parent = Caption->parentWidget();
    if (!Parent)
        return {};
    return RoomAmong(Caption, Parent->size(), PlacesBut(Caption, Limits(Parent)));
}

qreal WidestByAdvances(const QFont &Font, const QStringList &Texts) {
    std::optional<TAdvances> Own;
    TAdvances *Advances = nullptr;
    if (SharedAdvances) {
        auto It = SharedAdvances->find(Font);
        if (It == SharedAdvances->end())
            It = SharedAdvances->emplace(Font, Font);
        Advances = &*It;
    } else {
        Advances = &Own.emplace(Font);
    }
    qreal Widest = 0;
    for (const QString &T : Texts) {
        qreal Width = 0;
        for (const QChar C : T)
            Width += Advances->Of(C);
        Widest = std::max(Widest, Width);
    }
    return Widest;
}

QFont TextFittingFont(const QFont &Font, const QString &Text, const QSize &Room) {
    return FittingFontForSize(
        Font,
        [&Text](const QFont &F) {
            const QFontMetrics Metrics(F);
            return QSizeF(Metrics.horizontalAdvance(Text), Metrics.height());
        },
        Room);
}

void FitTexts(QWidget *Window) {
    QHash<QFont, TAdvances> Advances;
    SharedAdvances = &Advances;
    const struct TDone {
        ~TDone() { SharedAdvances = nullptr; }
    } Done;
    const QList<TLabel *> Captions = Window->findChildren<TLabel *>();
    // Every room depends on the places and first sizes of the others. A hidden caption limits
    // none of them: it is measured once it shows, so that a font only it uses is not loaded
    // before.
    for (TLabel *L : Captions)
        if (!L->isHidden())
            L->resize(L->sizeHint());
    // The limits of each parent, found once for all of its captions.
    QHash<const QWidget *, QList<const QWidget *>> LimitsOf;
    QList<QSize> Rooms;
    for (TLabel *L : Captions) {
        const QWidget *Parent = L->parentWidget();
        if (!Parent) {
            Rooms << QSize();
            continue;
        }
        auto It = LimitsOf.constFind(Parent);
        if (It == LimitsOf.constEnd())
            It = LimitsOf.insert(Parent, Limits(Parent));
        if (L->isHidden()) {
            // Its room among the others as they are now.
            L->SetRoomWhenShown(
                [Size = Parent->size(), Others = PlacesBut(L, *It)](const TLabel *Caption) {
                    return RoomAmong(Caption, Size, Others);
                });
            Rooms << QSize();
            continue;
        }
        Rooms << RoomAmong(L, Parent->size(), PlacesBut(L, *It));
    }
    for (qsizetype I = 0; I < Captions.size(); ++I)
        if (!Captions[I]->isHidden())
            Captions[I]->SetRoom(Rooms[I]);
    for (TButton *B : Window->findChildren<TButton *>())
        B->FitText();
    for (TCheckBox *C : Window->findChildren<TCheckBox *>())
        C->FitText();
    for (TListBox *L : Window->findChildren<TListBox *>())
        L->FitText();
}
