// The main window's form: every control with its place, size, text and look, in creation order
// (later controls lie above earlier ones), and the settings of the calendar and the tray icons.
#include "app/Icons.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Fonts.h"
#include "platform/PopupMenu.h"
#include "tray/TrayIcon.h"

#include <QHash>
#include <QStringList>
#include <stdexcept>

namespace {
enum class TKind { Panel, Image, Label, ListBox, Button, CheckBox, Calendar, Memo, Timer };

enum TFlag : unsigned {
    fNone = 0,
    fBold = 1u << 0,       // bold caption
    fHidden = 1u << 1,     // not visible
    fStretch = 1u << 2,    // picture scaled to the control
    fAutoSize = 1u << 3,   // picture control sized to its picture
    fSeeThrough = 1u << 4, // picture drawn with its transparent colour
    fOnBlack = 1u << 5,    // white text on black
    fOnWhite = 1u << 6,    // black text on white
    fCrossCursor = 1u << 7,
    fOff = 1u << 8,        // timer stopped
    fShownFirst = 1u << 9, // picture on the first frame: decoded while the window is built
};

// One control. Text is the caption, the resource path of a picture, the lines of a memo (split
// at '\n') or, for a timer, empty; Size is a timer's interval or a caption's font size in points.
struct TFormEntry {
    const char *Name;
    TKind Kind;
    const char *Parent; // nullptr: the form itself
    int Left, Top, Width, Height;
    const char *Text;
    unsigned Flags;
    int Size;
};

// clang-format off
constexpr TFormEntry FormDescription[] = {
    {"Image29", TKind::Image, nullptr, 0, 0, 632, 446, ":/background.jpg", fStretch | fShownFirst, 0},
    {"Panel1", TKind::Panel, nullptr, 0, 0, 310, 310, "", fNone, 0},
    {"Image1", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon01.png", fAutoSize, 0},
    {"Image2", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon02.png", fAutoSize, 0},
    {"Image3", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon03.png", fAutoSize, 0},
    {"Image4", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon04.png", fAutoSize, 0},
    {"Image5", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon05.png", fAutoSize, 0},
    {"Image6", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon06.png", fAutoSize, 0},
    {"Image7", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon07.png", fAutoSize, 0},
    {"Image8", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon08.png", fAutoSize, 0},
    {"Image9", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon09.png", fAutoSize, 0},
    {"Image10", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon10.png", fAutoSize, 0},
    {"Image11", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon11.png", fAutoSize, 0},
    {"Image12", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon12.png", fAutoSize, 0},
    {"Image13", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon13.png", fAutoSize, 0},
    {"Image14", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon14.png", fAutoSize, 0},
    {"Image15", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon15.png", fAutoSize, 0},
    {"Image16", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon16.png", fAutoSize, 0},
    {"Image17", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon17.png", fAutoSize, 0},
    {"Image18", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon18.png", fAutoSize, 0},
    {"Image19", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon19.png", fAutoSize, 0},
    {"Image20", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon20.png", fAutoSize, 0},
    {"Image21", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon21.png", fAutoSize, 0},
    {"Image22", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon22.png", fAutoSize, 0},
    {"Image23", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon23.png", fAutoSize, 0},
    {"Image24", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon24.png", fAutoSize, 0},
    {"Image25", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon25.png", fAutoSize, 0},
    {"Image26", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon26.png", fAutoSize, 0},
    {"Image27", TKind::Image, "Panel1", 5, 5, 300, 300, ":/moon/moon27.png", fAutoSize, 0},
    {"Image28", TKind::Image, "Panel1", 5, 2, 300, 300, ":/moon/moon28.png", fAutoSize, 0},
    {"Label9", TKind::Label, "Panel1", 2, 294, 0, 0, "+/- 1 day", fNone, 0},

    {"Button2", TKind::Button, nullptr, 529, 4, 47, 25, "Hide", fNone, 0},
    {"Button3", TKind::Button, nullptr, 579, 4, 47, 25, "Exit", fNone, 0},
    {"Label1", TKind::Label, nullptr, 328, 7, 0, 0, "Year:", fBold, 0},
    {"ListBox1", TKind::ListBox, nullptr, 328, 24, 57, 57, "", fNone, 0},
    {"Label2", TKind::Label, nullptr, 389, 7, 0, 0, "Month:", fBold, 0},
    {"ListBox2", TKind::ListBox, nullptr, 389, 24, 41, 57, "", fNone, 0},
    {"Label17", TKind::Label, nullptr, 435, 7, 0, 0, "Time Zone:", fBold, 0},
    {"ListBox3", TKind::ListBox, nullptr, 434, 24, 87, 57, "", fNone, 0},
    {"ButtonSpara", TKind::Button, nullptr, 529, 32, 97, 19, "Save", fNone, 0},
    {"Check05", TKind::CheckBox, nullptr, 521, 54, 105, 14, "+0.5h (+30 min)", fOnBlack, 0},
    {"Checksommar", TKind::CheckBox, nullptr, 521, 68, 105, 14, "Summer Time", fOnBlack, 0},
    {"Label4", TKind::Label, nullptr, 328, 86, 0, 0, "Day:", fBold, 0},
    {"Buttonweek", TKind::Button, nullptr, 449, 85, 113, 19, "Change start of week", fNone, 0},
    {"QvCalendar", TKind::Calendar, nullptr, 328, 104, 233, 105, "", fNone, 0},
    {"Label11", TKind::Label, nullptr, 565, 103, 0, 0, "Moon Rise:", fBold, 0},
    {"uppgang", TKind::Label, nullptr, 565, 116, 0, 0, "1-", fBold, 0},
    {"Label13", TKind::Label, nullptr, 565, 133, 0, 0, "Moon Set:", fBold, 0},
    {"nedgang", TKind::Label, nullptr, 565, 148, 0, 0, "1-", fBold, 0},
    {"Image30", TKind::Image, nullptr, 562, 162, 70, 70, ":/sun.png", fStretch | fShownFirst, 0},
    {"Label20", TKind::Label, nullptr, 572, 163, 0, 0, "-- Sun --", fBold, 0},
    {"Label16", TKind::Label, nullptr, 565, 177, 0, 0, "Sun Rise:", fBold, 0},
    {"soluppgang", TKind::Label, nullptr, 565, 191, 0, 0, "1-", fBold, 0},
    {"Label18", TKind::Label, nullptr, 565, 205, 0, 0, "Sun Set:", fBold, 0},
    {"solnedgang", TKind::Label, nullptr, 565, 218, 0, 0, "1-", fBold, 0},
    {"Checkfiske", TKind::CheckBox, nullptr, 444, 209, 117, 21, "Show good fish days", fOnWhite, 0},
    {"latlong", TKind::Label, nullptr, 313, 212, 0, 0, "-", fBold, 10},

    {"Panelmap", TKind::Panel, nullptr, 272, 232, 360, 180, "", fNone, 0},
    {"map", TKind::Image, "Panelmap", 0, 0, 360, 180, ":/worldmap.png", fCrossCursor | fShownFirst, 0},
    {"latlongmap", TKind::Label, "Panelmap", 0, 160, 0, 0, "----", fBold | fOnBlack | fHidden, 12},
    {"prick", TKind::Image, "Panelmap", 180, 32, 5, 5, ":/prick.png", fSeeThrough | fShownFirst, 0},

    {"Image31", TKind::Image, nullptr, 164, 310, 12, 50, ":/latitude.png", fAutoSize | fShownFirst, 0},
    {"Image32", TKind::Image, nullptr, 164, 357, 12, 55, ":/longitude.png", fAutoSize | fShownFirst, 0},
    {"ListLat1", TKind::ListBox, nullptr, 176, 310, 58, 50, "", fNone, 0},
    {"ListLat2", TKind::ListBox, nullptr, 233, 310, 39, 50, "", fNone, 0},
    {"ListLong1", TKind::ListBox, nullptr, 176, 362, 58, 50, "", fNone, 0},
    {"ListLong2", TKind::ListBox, nullptr, 233, 362, 39, 50, "", fNone, 0},

    {"newimg", TKind::Image, nullptr, 8, 311, 30, 30, ":/symbols/newimg.png", fStretch | fShownFirst, 0},
    {"firstimg", TKind::Image, nullptr, 8, 343, 30, 30, ":/symbols/firstimg.png", fStretch | fShownFirst, 0},
    {"fullimg", TKind::Image, nullptr, 8, 375, 30, 30, ":/symbols/fullimg.png", fStretch | fShownFirst, 0},
    {"lastimg", TKind::Image, nullptr, 8, 407, 30, 30, ":/symbols/lastimg.png", fStretch | fShownFirst, 0},
    {"Label5", TKind::Label, nullptr, 40, 320, 0, 0, "New Moon:", fBold, 0},
    {"Label6", TKind::Label, nullptr, 40, 352, 0, 0, "First Quarter:", fBold, 0},
    {"Label7", TKind::Label, nullptr, 40, 384, 0, 0, "Full Moon:", fBold, 0},
    {"Label8", TKind::Label, nullptr, 40, 416, 0, 0, "Last Quarter:", fBold, 0},
    {"newmoon", TKind::Label, nullptr, 114, 320, 0, 0, "", fBold, 0},
    {"firstq", TKind::Label, nullptr, 114, 352, 0, 0, "", fBold, 0},
    {"fullmoon", TKind::Label, nullptr, 114, 384, 0, 0, "", fBold, 0},
    {"lastq", TKind::Label, nullptr, 114, 416, 0, 0, "", fBold, 0},

    {"Label10", TKind::Label, nullptr, 225, 414, 0, 0, "Lunaro 2.0, version 2.0.0", fBold, 0},
    {"Label3", TKind::Label, nullptr, 225, 429, 0, 0, "A Moon phase program, free software", fBold, 0},
    {"Label15", TKind::Label, nullptr, 526, 414, 0, 0, "Moon: Clementine,\nNASA/SDIO/USGS", fNone, 0},

    {"Button1", TKind::Button, nullptr, 8, 336, 121, 25, "Button1", fHidden, 0},
    {"Memospara", TKind::Memo, nullptr, 16, 304, 65, 121, "59\n-18\n1\n12\n0\n0\n0\n00\n00\n0\n1", fHidden, 0},

    {"Timer1", TKind::Timer, nullptr, 0, 0, 0, 0, "", fOff, 100},
    {"Timer2", TKind::Timer, nullptr, 0, 0, 0, 0, "", fNone, 3600000},
    {"Timer3", TKind::Timer, nullptr, 0, 0, 0, 0, "", fNone, 10000},
    {"Timer4", TKind::Timer, nullptr, 0, 0, 0, 0, "", fNone, 1000},
};
// clang-format on

const char *const MoonCredit =
    "Moon: Clementine UVVIS mosaic, NASA/SDIO, courtesy USGS Astrogeology Research Program";

// Labels are created with their captions but measured later, see FitCaptions.
QObject *CreateEntry(const TFormEntry &E, QWidget *Parent, QObject *Owner) {
    const QString Text = QString::fromUtf8(E.Text);
    QWidget *W = nullptr;
    switch (E.Kind) {
    case TKind::Timer: {
        auto *T = new TTimer(Owner);
        T->SetInterval(E.Size);
        T->SetEnabled(!(E.Flags & fOff));
        T->setObjectName(QString::fromUtf8(E.Name));
        return T;
    }
    case TKind::Panel: {
        auto *P = new TPanel(Parent);
        P->SetColor(Qt::black);
        W = P;
        break;
    }
    case TKind::Image: {
        auto *I = new TImage(Parent);
        I->Stretch = E.Flags & fStretch;
        I->AutoSize = E.Flags & fAutoSize;
        I->SetTransparent(E.Flags & fSeeThrough);
        I->resize(E.Width, E.Height);
        if (E.Flags & fShownFirst)
            I->LoadPictureToShow(Text);
        else
            I->LoadPicture(Text);
        if (E.Flags & fCrossCursor)
            I->setCursor(Qt::CrossCursor);
        W = I;
        break;
    }
    case TKind::Label: {
        auto *L = new TLabel(Parent);
        L->SetFontColor(Qt::white);
        if (E.Flags & fOnBlack)
            L->SetOpaque(Qt::black);
        // Only weight and size are the label's own; the family follows the form's.
        QFont F;
        F.setBold(E.Flags & fBold);
        if (E.Size > 0)
            F.setPointSize(E.Size);
        L->setFont(F);
        L->setText(Text);
        W = L;
        break;
    }
    case TKind::ListBox:
        W = new TListBox(Parent);
        break;
    case TKind::Button: {
        auto *B = new TButton(Parent);
        B->setText(Text);
        W = B;
        break;
    }
    case TKind::CheckBox: {
        auto *C = new TCheckBox(Parent);
        C->setText(Text);
        QFont F;
        F.setBold(E.Flags & fBold);
        C->setFont(F);
        if (E.Flags & fOnBlack)
            C->SetColors(Qt::white, Qt::black);
        if (E.Flags & fOnWhite)
            C->SetColors(Qt::black, Qt::white);
        W = C;
        break;
    }
    case TKind::Calendar:
        W = new TQvCalendar(Parent);
        break;
    case TKind::Memo: {
        auto *M = new TMemo(Parent);
        M->SetLines(Text.split(QLatin1Char('\n')));
        W = M;
        break;
    }
    }
    W->setObjectName(QString::fromUtf8(E.Name));
    W->move(E.Left, E.Top);
    if (E.Width > 0 && E.Height > 0 && !(E.Kind == TKind::Image && (E.Flags & fAutoSize)))
        W->resize(E.Width, E.Height);
    if (E.Flags & fHidden)
        W->setVisible(false);
    return W;
}

// The calendar's stored settings, applied through its setters in their stored order.
void ConfigureCalendar(TQvCalendar *C) {
    TCalendarColors Background;
    Background.Headers = clBtnFace;
    Background.Holiday = clWindow;
    Background.Marked = clLime;
    Background.Selected = clHighlight;
    Background.Standard = clWindow;
    Background.Today = clWindow;
    Background.Weekend = clWindow;
    C->SetBackgroundColors(&Background);
    C->SetCalendarOptions({coAutoDeleteMarks, coCalcAstroData, coGridLines, coFrameSelection,
                           coShowMarks, coUseCurrentDate});
    C->SetDrawStyle(cdsColorGrid);
    C->SetGermanState(gsNone);
    C->SetLatitude(150.0f);
    C->SetLongitude(150.0f);
    C->SetSaturdayAsSunday(false);
    C->SetStartOfWeek(dowSunday);
    TCalendarColors Text;
    Text.Headers = clBtnText;
    Text.Holiday = clRed;
    Text.Marked = clGray;
    Text.Selected = clHighlightText;
    Text.Standard = clWindowText;
    Text.Today = clBlue;
    Text.Weekend = clMaroon;
    C->SetTextColors(&Text);
}
} // namespace

void TForm1::BuildControls() {
    QHash<QString, QObject *> Created;
    for (const TFormEntry &E : FormDescription) {
        QWidget *Parent = this;
        if (E.Parent)
            Parent = qobject_cast<QWidget *>(Created.value(QString::fromUtf8(E.Parent)));
        Created.insert(QString::fromUtf8(E.Name), CreateEntry(E, Parent, this));
    }
    auto Bind = [&Created](auto *&Member, const char *Name) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(Member)>>;
        Member = dynamic_cast<T *>(Created.value(QString::fromUtf8(Name)));
        if (!Member)
            throw std::logic_error(std::string("form control missing: ") + Name);
    };
    Bind(Image29, "Image29");
    Bind(Panel1, "Panel1");
    for (int N = 1; N <= 28; ++N)
        Bind(Images[static_cast<size_t>(N)], QStringLiteral("Image%1").arg(N).toUtf8().constData());
    Bind(Label9, "Label9");
    Bind(Label1, "Label1");
    Bind(ListBox1, "ListBox1");
    Bind(Label2, "Label2");
    Bind(ListBox2, "ListBox2");
    Bind(Label17, "Label17");
    Bind(ListBox3, "ListBox3");
    Bind(Button2, "Button2");
    Bind(Button3, "Button3");
    Bind(ButtonSpara, "ButtonSpara");
    Bind(Check05, "Check05");
    Bind(Checksommar, "Checksommar");
    Bind(Label4, "Label4");
    Bind(Buttonweek, "Buttonweek");
    Bind(QvCalendar, "QvCalendar");
    Bind(Label11, "Label11");
    Bind(uppgang, "uppgang");
    Bind(Label13, "Label13");
    Bind(nedgang, "nedgang");
    Bind(Image30, "Image30");
    Bind(Label20, "Label20");
    Bind(Label16, "Label16");
    Bind(soluppgang, "soluppgang");
    Bind(Label18, "Label18");
    Bind(solnedgang, "solnedgang");
    Bind(Checkfiske, "Checkfiske");
    Bind(latlong, "latlong");
    Bind(Panelmap, "Panelmap");
    Bind(map, "map");
    Bind(latlongmap, "latlongmap");
    Bind(prick, "prick");
    Bind(Image31, "Image31");
    Bind(Image32, "Image32");
    Bind(ListLat1, "ListLat1");
    Bind(ListLat2, "ListLat2");
    Bind(ListLong1, "ListLong1");
    Bind(ListLong2, "ListLong2");
    Bind(Label5, "Label5");
    Bind(Label6, "Label6");
    Bind(Label7, "Label7");
    Bind(Label8, "Label8");
    Bind(newmoon, "newmoon");
    Bind(firstq, "firstq");
    Bind(fullmoon, "fullmoon");
    Bind(lastq, "lastq");
    Bind(newimg, "newimg");
    Bind(firstimg, "firstimg");
    Bind(fullimg, "fullimg");
    Bind(lastimg, "lastimg");
    Bind(Label10, "Label10");
    Bind(Label3, "Label3");
    Bind(Label15, "Label15");
    Bind(Button1, "Button1");
    Bind(Memospara, "Memospara");
    Bind(Timer1, "Timer1");
    Bind(Timer2, "Timer2");
    Bind(Timer3, "Timer3");
    Bind(Timer4, "Timer4");

    Label15->setToolTip(QString::fromUtf8(MoonCredit));
    ConfigureCalendar(QvCalendar);

    QStringList Years;
    for (int Y = 1600; Y <= 2999; ++Y)
        Years << QString::number(Y);
    ListBox1->AddItems(Years);
    for (int M = 1; M <= 12; ++M)
        ListBox2->AddItem(QString::number(M));
    FillCoordinateLists();
}

// The first measurement of a caption needs the font database, which a worker thread fills while
// the controls are built (see LunaroMain). So does the choice of the form's family among those
// it asks for.
void TForm1::FitCaptions() {
    QFont FormFont = font();
    FormFont.setFamilies(InstalledFamilyFirst(FormFont.families()));
    setFont(FormFont);
    for (TLabel *L : findChildren<TLabel *>())
        L->resize(L->sizeHint());
}

void TForm1::CreateTrayComponents() {
    PopupMenu1 = new TPopupMenu(this);
    Open1 = PopupMenu1->Add(QStringLiteral("Open1"), QStringLiteral("Open"),
                            [this](QObject *Sender) { Open1Click(Sender); });
    N1 = PopupMenu1->Add(QStringLiteral("N1"), QStringLiteral("-"));
    Close1 = PopupMenu1->Add(QStringLiteral("Close1"), QStringLiteral("Exit"),
                             [this](QObject *Sender) { Close1Click(Sender); });

    Traymoon = new TTrayIcon(this, true);
    Traymoon->setObjectName(QStringLiteral("Traymoon"));
    Traymoon->SetHint(QStringLiteral("Lunaro 2.0"));
    Traymoon->SetShowHint(true);
    Traymoon->SetIcon(ProgramIcon());
    Traymoon->SetPopupMenu(PopupMenu1);
    Traymoon->SetLeftPopup(true);
    Traymoon->SetStartMinimized(true);
    for (int N = 1; N <= 28; ++N) {
        auto *T = new TTrayIcon(this, true);
        T->setObjectName(QStringLiteral("TrayIcon%1").arg(N));
        T->SetIconVisible(false);
        T->SetShowHint(false);
        T->SetIcon(TrayPhaseIcon(N));
        TrayIcons[static_cast<size_t>(N)] = T;
    }
    CreateViewMenu();
    // The loading step of the components, once all of them are set up.
    Traymoon->Loaded();
    for (int N = 1; N <= 28; ++N)
        TrayIcon(N)->Loaded();
}
