// The main window's form: every control with its place, size, text and look, in creation order
// (later controls lie above earlier ones), and the settings of the calendar and the tray icons.
#include "app/Icons.h"
#include "app/PreferenceLines.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "calendar/QvCalAccessible.h"
#include "platform/Async.h"
#include "platform/Fonts.h"
#include "platform/PopupMenu.h"
#include "platform/TextFit.h"
#include "tray/TrayIcon.h"

#include <QHash>
#include <QStringList>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {
enum class TKind { Panel, Image, Label, ListBox, Button, CheckBox, Calendar, Memo, Timer };

// The kind of control a member of the form holds.
template <typename T> constexpr TKind KindOf() {
    if constexpr (std::is_same_v<T, TPanel>)
        return TKind::Panel;
    else if constexpr (std::is_same_v<T, TImage>)
        return TKind::Image;
    else if constexpr (std::is_same_v<T, TLabel>)
        return TKind::Label;
    else if constexpr (std::is_same_v<T, TListBox>)
        return TKind::ListBox;
    else if constexpr (std::is_same_v<T, TButton>)
        return TKind::Button;
    else if constexpr (std::is_same_v<T, TCheckBox>)
        return TKind::CheckBox;
    else if constexpr (std::is_same_v<T, TQvCalendar>)
        return TKind::Calendar;
    else if constexpr (std::is_same_v<T, TMemo>)
        return TKind::Memo;
    else if constexpr (std::is_same_v<T, TTimer>)
        return TKind::Timer;
    else
        static_assert(sizeof(T) == 0, "no control of this type in the form");
}

// Where the form keeps a control: its kind follows from the member's type, Bind stores the
// created control there and Get reads it back.
struct TMember {
    TKind Kind;
    void (*Bind)(TForm1 &Form, QObject *Control);
    QObject *(*Get)(TForm1 &Form);
};

template <typename Access> constexpr TMember MemberOf() {
    using T = std::remove_pointer_t<
        std::remove_reference_t<decltype(Access::Ref(std::declval<TForm1 &>()))>>;
    return {KindOf<T>(),
            [](TForm1 &Form, QObject *Control) { Access::Ref(Form) = static_cast<T *>(Control); },
            [](TForm1 &Form) -> QObject * { return Access::Ref(Form); }};
}
template <auto M> struct TField {
    static auto &Ref(TForm1 &Form) { return Form.*M; }
};
template <auto M, size_t Index> struct TElement {
    static auto &Ref(TForm1 &Form) { return (Form.*M)[Index]; }
};
// A member of the form (Member<&TForm1::Label1>) or an element of an array member.
template <auto M> constexpr TMember Member = MemberOf<TField<M>>();
template <auto M, size_t Index> constexpr TMember Element = MemberOf<TElement<M, Index>>();

using TNotifyHandler = void (TForm1::*)(QObject *Sender);
using TMouseMoveHandler = void (TForm1::*)(QObject *Sender, TShiftState Shift, int X, int Y);

// The handlers of a control's events; a control has only some of them.
struct THandlers {
    TNotifyHandler OnClick = nullptr;
    TNotifyHandler OnChange = nullptr;
    TMouseMoveHandler OnMouseMove = nullptr;
    TNotifyHandler OnTimer = nullptr;
};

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

// One control, all that the form says about it. Text is the caption or the resource path of a
// picture (a memo starts with the default preference lines, a timer has none); Size is a timer's
// interval or a caption's font size in points. Accessible is the name a screen reader says
// (nullptr: the control's own text), Description what it adds; Items fills a list.
struct TFormRow {
    const char *Name;
    TMember Member;
    const char *Parent; // nullptr: the form itself
    int Left, Top, Width, Height;
    const char *Text;
    unsigned Flags;
    int Size;
    const char *Accessible;
    const char *Description;
    QStringList (*Items)();
    const char *Tip;
    THandlers Handlers;
};

const char *const MoonCredit =
    "Moon: Clementine UVVIS mosaic, NASA/SDIO, courtesy USGS Astrogeology Research Program";

// In creation order: later controls lie above earlier ones.
// clang-format off
const TFormRow FormDescription[] = {
    {"Image29", Member<&TForm1::Image29>, nullptr, 0, 0, 632, 446,
     ":/background.jpg", fStretch | fShownFirst, 0, "Background", nullptr, nullptr, nullptr, {}},
    {"Panel1", Member<&TForm1::Panel1>, nullptr, 0, 0, 310, 310,
     "", fNone, 0, "Moon phase",
     "The Moon as it looks on the chosen day; its menu turns it as seen from the place", nullptr,
     nullptr, {}},
    {"Image1", Element<&TForm1::Images, 1>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon01.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image2", Element<&TForm1::Images, 2>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon02.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image3", Element<&TForm1::Images, 3>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon03.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image4", Element<&TForm1::Images, 4>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon04.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image5", Element<&TForm1::Images, 5>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon05.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image6", Element<&TForm1::Images, 6>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon06.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image7", Element<&TForm1::Images, 7>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon07.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image8", Element<&TForm1::Images, 8>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon08.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image9", Element<&TForm1::Images, 9>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon09.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image10", Element<&TForm1::Images, 10>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon10.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image11", Element<&TForm1::Images, 11>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon11.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image12", Element<&TForm1::Images, 12>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon12.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image13", Element<&TForm1::Images, 13>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon13.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image14", Element<&TForm1::Images, 14>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon14.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image15", Element<&TForm1::Images, 15>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon15.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image16", Element<&TForm1::Images, 16>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon16.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image17", Element<&TForm1::Images, 17>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon17.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image18", Element<&TForm1::Images, 18>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon18.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image19", Element<&TForm1::Images, 19>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon19.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image20", Element<&TForm1::Images, 20>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon20.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image21", Element<&TForm1::Images, 21>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon21.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image22", Element<&TForm1::Images, 22>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon22.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image23", Element<&TForm1::Images, 23>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon23.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image24", Element<&TForm1::Images, 24>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon24.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image25", Element<&TForm1::Images, 25>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon25.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image26", Element<&TForm1::Images, 26>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon26.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image27", Element<&TForm1::Images, 27>, "Panel1", 5, 5, 300, 300,
     ":/moon/moon27.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Image28", Element<&TForm1::Images, 28>, "Panel1", 5, 2, 300, 300,
     ":/moon/moon28.png", fAutoSize, 0, "Moon phase", nullptr, nullptr, nullptr, {}},
    {"Label9", Member<&TForm1::Label9>, "Panel1", 2, 294, 0, 0,
     "+/- 1 day", fNone, 0, nullptr, nullptr, nullptr, nullptr, {}},

    {"Button2", Member<&TForm1::Button2>, nullptr, 529, 4, 47, 25,
     "Hide", fNone, 0, nullptr, "Hide the window to the notification area", nullptr, nullptr,
     {.OnClick = &TForm1::Button2Click}},
    {"Button3", Member<&TForm1::Button3>, nullptr, 579, 4, 47, 25,
     "Exit", fNone, 0, nullptr, "Close Lunaro", nullptr, nullptr,
     {.OnClick = &TForm1::Button3Click}},
    {"Label1", Member<&TForm1::Label1>, nullptr, 328, 7, 0, 0,
     "Year:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"ListBox1", Member<&TForm1::ListBox1>, nullptr, 328, 24, 57, 57,
     "", fNone, 0, "Year", nullptr, &TForm1::YearItems, nullptr,
     {.OnClick = &TForm1::ListBox1Click}},
    {"Label2", Member<&TForm1::Label2>, nullptr, 389, 7, 0, 0,
     "Month:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"ListBox2", Member<&TForm1::ListBox2>, nullptr, 389, 24, 41, 57,
     "", fNone, 0, "Month", nullptr, &TForm1::MonthItems, nullptr,
     {.OnClick = &TForm1::ListBox2Click}},
    {"Label17", Member<&TForm1::Label17>, nullptr, 435, 7, 0, 0,
     "Time Zone:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"ListBox3", Member<&TForm1::ListBox3>, nullptr, 434, 24, 87, 57,
     "", fNone, 0, "Time zone", "Hours from Greenwich", &TForm1::TimeZoneItems, nullptr,
     {.OnClick = &TForm1::ListBox3Click}},
    {"ButtonSpara", Member<&TForm1::ButtonSpara>, nullptr, 529, 32, 97, 19,
     "Save", fNone, 0, nullptr, "Save the place, time zone and settings", nullptr, nullptr,
     {.OnClick = &TForm1::ButtonSparaClick}},
    {"Check05", Member<&TForm1::Check05>, nullptr, 521, 54, 105, 14,
     "+0.5h (+30 min)", fOnBlack, 0, nullptr, nullptr, nullptr, nullptr,
     {.OnClick = &TForm1::Check05Click}},
    {"Checksommar", Member<&TForm1::Checksommar>, nullptr, 521, 68, 105, 14,
     "Summer Time", fOnBlack, 0, nullptr, nullptr, nullptr, nullptr,
     {.OnClick = &TForm1::ChecksommarClick}},
    {"Label4", Member<&TForm1::Label4>, nullptr, 328, 86, 0, 0,
     "Day:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Buttonweek", Member<&TForm1::Buttonweek>, nullptr, 449, 85, 113, 19,
     "Change start of week", fNone, 0, nullptr, nullptr, nullptr, nullptr,
     {.OnClick = &TForm1::ButtonweekClick}},
    // A click into the calendar runs the phase display twice: the calendar raises OnClick before
    // it applies the clicked day, so Button1Click first shows the day selected so far; applying
    // the day raises OnChange, and CalendarChange runs Button1Click again for the new day when
    // the calendar shows the month list's month.
    {"QvCalendar", Member<&TForm1::QvCalendar>, nullptr, 328, 104, 233, 105,
     "", fNone, 0, "Calendar",
     "Days of the chosen month; its context menu chooses the public holidays shown", nullptr,
     nullptr, {.OnClick = &TForm1::Button1Click, .OnChange = &TForm1::CalendarChange}},
    {"Label11", Member<&TForm1::Label11>, nullptr, 565, 103, 0, 0,
     "Moon Rise:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"uppgang", Member<&TForm1::uppgang>, nullptr, 565, 116, 0, 0,
     "1-", fBold, 0, nullptr, "Moon rise time", nullptr, nullptr, {}},
    {"Label13", Member<&TForm1::Label13>, nullptr, 565, 133, 0, 0,
     "Moon Set:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"nedgang", Member<&TForm1::nedgang>, nullptr, 565, 148, 0, 0,
     "1-", fBold, 0, nullptr, "Moon set time", nullptr, nullptr, {}},
    {"Image30", Member<&TForm1::Image30>, nullptr, 562, 162, 70, 70,
     ":/sun.png", fStretch | fShownFirst, 0, "Sun", nullptr, nullptr, nullptr, {}},
    {"Label20", Member<&TForm1::Label20>, nullptr, 572, 163, 0, 0,
     "-- Sun --", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Label16", Member<&TForm1::Label16>, nullptr, 565, 177, 0, 0,
     "Sun Rise:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"soluppgang", Member<&TForm1::soluppgang>, nullptr, 565, 191, 0, 0,
     "1-", fBold, 0, nullptr, "Sun rise time", nullptr, nullptr, {}},
    {"Label18", Member<&TForm1::Label18>, nullptr, 565, 205, 0, 0,
     "Sun Set:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"solnedgang", Member<&TForm1::solnedgang>, nullptr, 565, 218, 0, 0,
     "1-", fBold, 0, nullptr, "Sun set time", nullptr, nullptr, {}},
    {"Checkfiske", Member<&TForm1::Checkfiske>, nullptr, 444, 209, 117, 21,
     "Show good fish days", fOnWhite, 0, nullptr, nullptr, nullptr, nullptr,
     {.OnClick = &TForm1::CheckfiskeClick}},
    {"latlong", Member<&TForm1::latlong>, nullptr, 313, 212, 0, 0,
     "-", fBold, 10, nullptr, "Chosen latitude and longitude", nullptr, nullptr, {}},

    {"Panelmap", Member<&TForm1::Panelmap>, nullptr, 272, 232, 360, 180,
     "", fNone, 0, "World map", nullptr, nullptr, nullptr, {}},
    {"map", Member<&TForm1::map>, "Panelmap", 0, 0, 360, 180,
     ":/worldmap.png", fCrossCursor | fShownFirst, 0, "World map", "Click to choose the place",
     nullptr, nullptr, {.OnClick = &TForm1::mapClick, .OnMouseMove = &TForm1::mapMouseMove}},
    {"latlongmap", Member<&TForm1::latlongmap>, "Panelmap", 0, 160, 0, 0,
     "----", fBold | fOnBlack | fHidden, 12, nullptr, "Latitude and longitude under the pointer",
     nullptr, nullptr, {}},
    {"prick", Member<&TForm1::prick>, "Panelmap", 180, 32, 5, 5,
     ":/prick.png", fSeeThrough | fShownFirst, 0, "Chosen place", nullptr, nullptr, nullptr, {}},

    {"Image31", Member<&TForm1::Image31>, nullptr, 164, 310, 12, 50,
     ":/latitude.png", fAutoSize | fShownFirst, 0, "Latitude", nullptr, nullptr, nullptr, {}},
    {"Image32", Member<&TForm1::Image32>, nullptr, 164, 357, 12, 55,
     ":/longitude.png", fAutoSize | fShownFirst, 0, "Longitude", nullptr, nullptr, nullptr, {}},
    {"ListLat1", Member<&TForm1::ListLat1>, nullptr, 176, 310, 58, 50,
     "", fNone, 0, "Latitude degrees", nullptr, &TForm1::LatitudeItems, nullptr,
     {.OnClick = &TForm1::ListLat1Click}},
    {"ListLat2", Member<&TForm1::ListLat2>, nullptr, 233, 310, 39, 50,
     "", fNone, 0, "Latitude hundredths", nullptr, &TForm1::HundredthItems, nullptr,
     {.OnClick = &TForm1::ListLat2Click}},
    {"ListLong1", Member<&TForm1::ListLong1>, nullptr, 176, 362, 58, 50,
     "", fNone, 0, "Longitude degrees", nullptr, &TForm1::LongitudeItems, nullptr,
     {.OnClick = &TForm1::ListLong1Click}},
    {"ListLong2", Member<&TForm1::ListLong2>, nullptr, 233, 362, 39, 50,
     "", fNone, 0, "Longitude hundredths", nullptr, &TForm1::HundredthItems, nullptr,
     {.OnClick = &TForm1::ListLong2Click}},

    {"newimg", Member<&TForm1::newimg>, nullptr, 8, 311, 30, 30,
     ":/symbols/newimg.png", fStretch | fShownFirst, 0, "New Moon", nullptr, nullptr, nullptr, {}},
    {"firstimg", Member<&TForm1::firstimg>, nullptr, 8, 343, 30, 30,
     ":/symbols/firstimg.png", fStretch | fShownFirst, 0, "First Quarter", nullptr, nullptr,
     nullptr, {}},
    {"fullimg", Member<&TForm1::fullimg>, nullptr, 8, 375, 30, 30,
     ":/symbols/fullimg.png", fStretch | fShownFirst, 0, "Full Moon", nullptr, nullptr, nullptr,
     {}},
    {"lastimg", Member<&TForm1::lastimg>, nullptr, 8, 407, 30, 30,
     ":/symbols/lastimg.png", fStretch | fShownFirst, 0, "Last Quarter", nullptr, nullptr, nullptr,
     {}},
    {"Label5", Member<&TForm1::Label5>, nullptr, 40, 320, 0, 0,
     "New Moon:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Label6", Member<&TForm1::Label6>, nullptr, 40, 352, 0, 0,
     "First Quarter:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Label7", Member<&TForm1::Label7>, nullptr, 40, 384, 0, 0,
     "Full Moon:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Label8", Member<&TForm1::Label8>, nullptr, 40, 416, 0, 0,
     "Last Quarter:", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"newmoon", Member<&TForm1::newmoon>, nullptr, 114, 320, 0, 0,
     "", fBold, 0, nullptr, "Day of the New Moon", nullptr, nullptr, {}},
    {"firstq", Member<&TForm1::firstq>, nullptr, 114, 352, 0, 0,
     "", fBold, 0, nullptr, "Day of the First Quarter", nullptr, nullptr, {}},
    {"fullmoon", Member<&TForm1::fullmoon>, nullptr, 114, 384, 0, 0,
     "", fBold, 0, nullptr, "Day of the Full Moon", nullptr, nullptr, {}},
    {"lastq", Member<&TForm1::lastq>, nullptr, 114, 416, 0, 0,
     "", fBold, 0, nullptr, "Day of the Last Quarter", nullptr, nullptr, {}},

    {"Label10", Member<&TForm1::Label10>, nullptr, 225, 414, 0, 0,
     "Lunaro 2.0, version 2.0.0", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Label3", Member<&TForm1::Label3>, nullptr, 225, 429, 0, 0,
     "A Moon phase program, free software", fBold, 0, nullptr, nullptr, nullptr, nullptr, {}},
    {"Label15", Member<&TForm1::Label15>, nullptr, 526, 414, 0, 0,
     "Moon: Clementine,\nNASA/SDIO/USGS", fNone, 0, nullptr, nullptr, nullptr, MoonCredit, {}},

    {"Button1", Member<&TForm1::Button1>, nullptr, 8, 336, 121, 25,
     "Button1", fHidden, 0, nullptr, nullptr, nullptr, nullptr,
     {.OnClick = &TForm1::Button1Click}},
    {"Memospara", Member<&TForm1::Memospara>, nullptr, 16, 304, 65, 121,
     "", fHidden, 0, "Preference lines", nullptr, nullptr, nullptr, {}},

    {"Timer1", Member<&TForm1::Timer1>, nullptr, 0, 0, 0, 0,
     "", fOff, 100, nullptr, nullptr, nullptr, nullptr, {.OnTimer = &TForm1::Timer1Timer}},
    {"Timer2", Member<&TForm1::Timer2>, nullptr, 0, 0, 0, 0,
     "", fNone, 3600000, nullptr, nullptr, nullptr, nullptr, {.OnTimer = &TForm1::Timer2Timer}},
    {"Timer3", Member<&TForm1::Timer3>, nullptr, 0, 0, 0, 0,
     "", fNone, 10000, nullptr, nullptr, nullptr, nullptr, {.OnTimer = &TForm1::Timer3Timer}},
    {"Timer4", Member<&TForm1::Timer4>, nullptr, 0, 0, 0, 0,
     "", fNone, 1000, nullptr, nullptr, nullptr, nullptr, {.OnTimer = &TForm1::Timer4Timer}},

};
// clang-format on

// Labels are created with their captions but measured later, see FitCaptions.
QObject *CreateControl(const TFormRow &E, QWidget *Parent, QObject *Owner) {
    const QString Text = QString::fromUtf8(E.Text);
    QWidget *W = nullptr;
    switch (E.Member.Kind) {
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
        M->SetLines(DefaultPreferenceLines());
        W = M;
        break;
    }
    }
    W->setObjectName(QString::fromUtf8(E.Name));
    W->move(E.Left, E.Top);
    if (E.Width > 0 && E.Height > 0 && !(E.Member.Kind == TKind::Image && (E.Flags & fAutoSize)))
        W->resize(E.Width, E.Height);
    if (E.Flags & fHidden)
        W->setVisible(false);
    if (E.Tip)
        W->setToolTip(QString::fromUtf8(E.Tip));
    return W;
}

TNotifyEvent Calling(TForm1 *Form, TNotifyHandler Handler) {
    return [Form, Handler](QObject *Sender) { (Form->*Handler)(Sender); };
}

// Assigns the row's handlers to the events the control has; a handler for an event it does not
// have is a fault of the row.
template <typename T> void Connect(TForm1 *Form, const TFormRow &E, T *Control) {
    const THandlers &H = E.Handlers;
    auto Missing = [&E](const char *Event) {
        throw std::logic_error(std::string("form control ") + E.Name + " has no " + Event);
    };
    if constexpr (requires { Control->OnClick; }) {
        if (H.OnClick)
            Control->OnClick = Calling(Form, H.OnClick);
    } else if (H.OnClick) {
        Missing("OnClick");
    }
    if constexpr (requires { Control->OnChange; }) {
        if (H.OnChange)
            Control->OnChange = Calling(Form, H.OnChange);
    } else if (H.OnChange) {
        Missing("OnChange");
    }
    if constexpr (requires { Control->OnMouseMove; }) {
        if (H.OnMouseMove)
            Control->OnMouseMove = [Form, M = H.OnMouseMove](QObject *Sender, TShiftState Shift,
                                                             int X, int Y) {
                (Form->*M)(Sender, Shift, X, Y);
            };
    } else if (H.OnMouseMove) {
        Missing("OnMouseMove");
    }
    if constexpr (requires { Control->OnTimer; }) {
        if (H.OnTimer)
            Control->OnTimer = Calling(Form, H.OnTimer);
    } else if (H.OnTimer) {
        Missing("OnTimer");
    }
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
    // The lists' items depend on nothing of the window: a worker thread of the pool makes them
    // while the controls are built (queued before the pictures of the first frame), and the
    // lists take them at the end.
    using TItemLists = std::map<QStringList (*)(), QStringList>;
    std::future<TItemLists> Making = QueueOnWorker([] {
        TItemLists Lists;
        for (const TFormRow &E : FormDescription)
            if (E.Items && !Lists.contains(E.Items))
                Lists.emplace(E.Items, E.Items());
        return Lists;
    });
    std::vector<std::pair<TListBox *, QStringList (*)()>> Filled;
    QHash<QString, QObject *> Created;
    for (const TFormRow &E : FormDescription) {
        QWidget *Parent = this;
        if (E.Parent)
            Parent = qobject_cast<QWidget *>(Created.value(QString::fromUtf8(E.Parent)));
        QObject *Control = CreateControl(E, Parent, this);
        Created.insert(QString::fromUtf8(E.Name), Control);
        E.Member.Bind(*this, Control);
        if (E.Items)
            Filled.emplace_back(static_cast<TListBox *>(Control), E.Items);
    }
    const TItemLists Lists = Making.get();
    for (const auto &[List, Items] : Filled)
        List->AddItems(Lists.at(Items));
    ConfigureCalendar(QvCalendar);
    QListWidgetItem *SystemZone = ListBox3->item(SystemZoneItem);
    const QString Zone = SystemZoneDescription();
    SystemZone->setToolTip(Zone);
    SystemZone->setData(Qt::AccessibleDescriptionRole, Zone);
}

void TForm1::NameControls() {
    // Before any name is set: setting one tells an active screen reader, which asks for the
    // control's interface.
    InstallCalendarAccessibility();
    for (const TFormRow &E : FormDescription) {
        auto *W = qobject_cast<QWidget *>(E.Member.Get(*this));
        if (W && E.Accessible)
            W->setAccessibleName(QString::fromUtf8(E.Accessible));
        if (W && E.Description)
            W->setAccessibleDescription(QString::fromUtf8(E.Description));
    }
}

void TForm1::ConnectEvents() {
    for (const TFormRow &E : FormDescription) {
        QObject *Control = E.Member.Get(*this);
        switch (E.Member.Kind) {
        case TKind::Panel:
            Connect(this, E, static_cast<TPanel *>(Control));
            break;
        case TKind::Image:
            Connect(this, E, static_cast<TImage *>(Control));
            break;
        case TKind::Label:
            Connect(this, E, static_cast<TLabel *>(Control));
            break;
        case TKind::ListBox:
            Connect(this, E, static_cast<TListBox *>(Control));
            break;
        case TKind::Button:
            Connect(this, E, static_cast<TButton *>(Control));
            break;
        case TKind::CheckBox:
            Connect(this, E, static_cast<TCheckBox *>(Control));
            break;
        case TKind::Calendar:
            Connect(this, E, static_cast<TQvCalendar *>(Control));
            break;
        case TKind::Memo:
            Connect(this, E, static_cast<TMemo *>(Control));
            break;
        case TKind::Timer:
            Connect(this, E, static_cast<TTimer *>(Control));
            break;
        }
    }
}

QStringList TForm1::YearItems() {
    QStringList Years;
    for (int Y = 1600; Y <= 2999; ++Y)
        Years << QString::number(Y);
    return Years;
}

QStringList TForm1::MonthItems() {
    QStringList Months;
    for (int M = 1; M <= 12; ++M)
        Months << QString::number(M);
    return Months;
}

// The first measurement of a caption needs the font database, which a worker thread fills while
// the controls are built (see LunaroMain). So does the choice of the form's family among those
// it asks for.
void TForm1::FitCaptions() {
    QFont FormFont = font();
    FormFont.setFamilies(InstalledFamilyFirst(FormFont.families()));
    setFont(FormFont);
    FitTexts(this);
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
