// The view of the Moon: turning the phase pictures, the phase symbols and the tray icon for the
// chosen place, and the menu of the phase picture that chooses the view.
#include "app/MoonView.h"
#include "app/Icons.h"
#include "app/PreferenceLines.h"
#include "app/TruePhaseTips.h"
#include "app/lunaro2Unit.h"
#include "astro/Orientation.h"
#include "calendar/QvCal.h"
#include "platform/PopupMenu.h"
#include "tray/TrayIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <cmath>

namespace {
// A turn in (-180, 180].
double Signed(double Degrees) {
    double X = std::fmod(Degrees, 360.0);
    if (X > 180)
        X -= 360;
    if (X <= -180)
        X += 360;
    return X;
}

// Opens the view menu from the phase picture: the context-menu event of a right click or of
// the menu key, and Shift+F10, which the keyboard conventions give the same meaning.
class TViewMenuOpener : public QObject {
public:
    TViewMenuOpener(QWidget *Panel, TPopupMenu *Menu) : QObject(Panel), FPanel(Panel), FMenu(Menu) {
        Panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Watched != FPanel)
            return false;
        if (Event->type() == QEvent::ContextMenu) {
            const auto *E = static_cast<QContextMenuEvent *>(Event);
            Open(E->reason() == QContextMenuEvent::Mouse ? E->globalPos() : CentreOnScreen());
            return true;
        }
        if (Event->type() == QEvent::KeyPress) {
            const auto *E = static_cast<QKeyEvent *>(Event);
            if (E->key() == Qt::Key_Menu ||
                (E->key() == Qt::Key_F10 && E->modifiers() == Qt::ShiftModifier)) {
                Open(CentreOnScreen());
                return true;
            }
        }
        return false;
    }

private:
    QPoint CentreOnScreen() const { return FPanel->mapToGlobal(FPanel->rect().center()); }
    void Open(QPoint At) {
        FMenu->PopupComponent = FPanel;
        FMenu->Popup(At.x(), At.y());
    }

    QWidget *FPanel;
    TPopupMenu *FMenu;
};
} // namespace

TMoonView MoonViewOfLine(const QString &Line) {
    if (Line == QLatin1String("0"))
        return mvNorthUp;
    if (Line == QLatin1String("2"))
        return mvInTheSky;
    return mvByHemisphere;
}

QString MoonViewLineText(TMoonView View) {
    return QString::number(static_cast<int>(View));
}

int LitSideOf(int N) {
    if (N == 13 || N == 24)
        return 0;
    if ((N >= 1 && N <= 12) || N == 25)
        return 1;
    return -1;
}

double PictureTurn(TMoonView View, double Latitude, double Longitude, TDateTime Day, int LitSide) {
    switch (View) {
    case mvNorthUp:
        return 0;
    case mvByHemisphere:
        return Latitude < 0 ? 180 : 0;
    case mvInTheSky:
        break;
    }
    const TDateTime Transit = MoonTransitUT(Longitude, Latitude, std::trunc(Day));
    const double FromZenith =
        static_cast<double>(MoonBrightLimbFromZenith(Longitude, Latitude, Transit));
    // The bright limb of the picture: position angle 270 (west, on the right, north up) for a
    // picture lit on the right, 90 for one lit on the left.
    double Drawn = LitSide > 0 ? 270 : 90;
    if (LitSide == 0)
        Drawn = static_cast<double>(MoonBrightLimbAngle(Transit)) >= 180 ? 270 : 90;
    return Signed(FromZenith - Drawn);
}

double SymbolTurn(TMoonView View, double Latitude) {
    return View != mvNorthUp && Latitude < 0 ? 180 : 0;
}

void TForm1::CreateViewMenu() {
    PopupMenu2 = new TPopupMenu(this, this);
    NorthUp1 = PopupMenu2->Add(QStringLiteral("NorthUp1"), QStringLiteral("North up"),
                               [this](QObject *Sender) { NorthUp1Click(Sender); });
    Automatic1 =
        PopupMenu2->Add(QStringLiteral("Automatic1"), QStringLiteral("Automatic (by hemisphere)"),
                        [this](QObject *Sender) { Automatic1Click(Sender); });
    InTheSky1 = PopupMenu2->Add(QStringLiteral("InTheSky1"), QStringLiteral("As seen in the sky"),
                                [this](QObject *Sender) { InTheSky1Click(Sender); });
    auto *Group = new QActionGroup(PopupMenu2);
    for (TMenuItem *Item : {NorthUp1, Automatic1, InTheSky1}) {
        Item->Action()->setCheckable(true);
        Group->addAction(Item->Action());
    }
    // The phase picture takes the focus from the Tab key so that the menu key reaches it (a
    // click leaves the focus where it is: the mouse opens the menu anyway). It comes last
    // in the tab order, which begins with "Hide": it is moved behind the first control, then
    // behind the last (the order is a ring, so Qt leaves a widget that already follows the
    // last one where it is, at the front).
    Panel1->setFocusPolicy(Qt::TabFocus);
    QWidget *First = nullptr;
    QWidget *Last = nullptr;
    for (QWidget *W = nextInFocusChain(); W != this; W = W->nextInFocusChain())
        if (W != Panel1 && (W->focusPolicy() & Qt::TabFocus)) {
            First = First ? First : W;
            Last = W;
        }
    if (First) {
        QWidget::setTabOrder(First, Panel1);
        QWidget::setTabOrder(Last, Panel1);
    }
    new TViewMenuOpener(Panel1, PopupMenu2);
}

void TForm1::SetMoonView(TMoonView View) {
    MoonView = View;
    SetPrefLine(MoonViewLine, MoonViewLineText(View));
    ShowMoonView();
}

void TForm1::NorthUp1Click(QObject *) {
    SetMoonView(mvNorthUp);
}

void TForm1::Automatic1Click(QObject *) {
    SetMoonView(mvByHemisphere);
}

void TForm1::InTheSky1Click(QObject *) {
    SetMoonView(mvInTheSky);
}

void TForm1::ShowMoonView() {
    NorthUp1->Action()->setChecked(MoonView == mvNorthUp);
    Automatic1->Action()->setChecked(MoonView == mvByHemisphere);
    InTheSky1->Action()->setChecked(MoonView == mvInTheSky);

    const double Latitude = QvCalendar->Latitude();
    const double Longitude = QvCalendar->Longitude();
    TDateTime Day = 0;
    if (SelYear > 0 && TryEncodeDate(SelYear, SelMonth, SelDay, Day)) {
        // One turn for each lit side: left, none, right.
        double Turns[3];
        for (int Side = -1; Side <= 1; ++Side)
            Turns[Side + 1] = PictureTurn(MoonView, Latitude, Longitude, Day, Side);
        for (int N = 1; N <= 28; ++N)
            Image(N)->SetTurn(Turns[LitSideOf(N) + 1]);
    }
    const double Symbols = SymbolTurn(MoonView, Latitude);
    for (TImage *Symbol : {newimg, firstimg, fullimg, lastimg})
        Symbol->SetTurn(Symbols);
    // The tray icon keeps its day; it changes only when the view turns it another way.
    if (TrayPicture > 0 &&
        PictureTurn(MoonView, Latitude, Longitude, TrayDate, LitSideOf(TrayPicture)) != TrayTurn)
        ShowTrayPhase(TrayPicture, TrayDate);
}

void TForm1::ShowTrayPhase(int Picture, TDateTime Date) {
    TrayPicture = Picture;
    TrayDate = Date;
    TrayTurn = PictureTurn(MoonView, QvCalendar->Latitude(), QvCalendar->Longitude(), Date,
                           LitSideOf(Picture));
    // The tip's second line: the day's phase in the zone the window shows its times in.
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(Date, Year, Month, Day);
    Traymoon->SetDescription(TrayPhaseText(Year, Month, Day, ShownZone()));
    // Assigning the icon alone leaves the notification area as it is: remove and re-add.
    Traymoon->SetIcon(TurnedIcon(TrayIcon(Picture)->Icon(), TrayTurn));
    Traymoon->SetIconVisible(false);
    Traymoon->SetIconVisible(true);
}
