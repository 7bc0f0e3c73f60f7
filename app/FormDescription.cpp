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
// CreateWidget and ConnectEvents switch on this, and CreateControl singles out Timer by it. A new
// kind needs a branch in KindOf, a case in both switches and a function that creates the control.
enum class TKind { Panel, Image, Label, ListBox, Button, CheckBox, Calendar, Memo, Timer };

// The kind of control a member of the form holds.
template <typename T> constexpr TKind KindOf() {
    // The comparisons are for the exact type, so a member of a derived class matches none of them.
    // The condition of the static_assert depends on T, so it is evaluated only for a type that
    // reaches the last branch; a row for such a member then does not compile.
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
    // Decides which class CreateControl makes, and so must agree with the type that Bind casts to.
    // MemberOf derives both from the same T, which keeps them together.
    TKind Kind;
    // Casts without looking at the object, so it must be given a control of the class that belongs
    // to Kind.
    void (*Bind)(TForm1 &Form, QObject *Control);
    // Returns the created control only after Bind has run for the same row; hence BuildControls
    // comes before NameControls and ConnectEvents.
    QObject *(*Get)(TForm1 &Form);
};

// Access is TField or TElement below. Its Ref is used here only inside decltype, which evaluates
// nothing: the result type is a reference to a pointer, and taking off the reference and then the
// pointer leaves the control's class, such as TLabel for Label1.
template <typename Access> constexpr TMember MemberOf() {
    using T = std::remove_pointer_t<
        std::remove_reference_t<decltype(Access::Ref(std::declval<TForm1 &>()))>>;
    // The lambdas capture nothing, so they convert to the plain function pointers of TMember, and
    // the whole value can be a compile-time constant that the table rows copy.
    return {KindOf<T>(),
            [](TForm1 &Form, QObject *Control) { Access::Ref(Form) = static_cast<T *>(Control); },
            [](TForm1 &Form) -> QObject * { return Access::Ref(Form); }};
}
// Ref returns a reference to the form's pointer, not a copy of it, so that one accessor serves
// Bind for writing and Get for reading.
template <auto M> struct TField {
    static auto &Ref(TForm1 &Form) { return Form.*M; }
};
// The parentheses are needed: without them [Index] would be applied to M before the form comes in.
// The table uses the elements 1 to 28 of Images, so the index equals the number in the control's
// name.
template <auto M, size_t Index> struct TElement {
    static auto &Ref(TForm1 &Form) { return (Form.*M)[Index]; }
};
// A member of the form (Member<&TForm1::Label1>) or an element of an array member.
template <auto M> constexpr TMember Member = MemberOf<TField<M>>();
// The index is a template argument rather than a field of TMember, so each element gets its own
// pair of functions and Bind and Get need no extra parameter.
template <auto M, size_t Index> constexpr TMember Element = MemberOf<TElement<M, Index>>();

using TNotifyHandler = void (TForm1::*)(QObject *Sender);
using TMouseMoveHandler = void (TForm1::*)(QObject *Sender, TShiftState Shift, int X, int Y);

// The handlers of a control's events; a control has only some of them.
struct THandlers {
    // Pointers to member functions name no particular form, so the table can be a constant shared
    // by any form; Connect adds the form when it assigns the event.
    TNotifyHandler OnClick = nullptr;
    TNotifyHandler OnChange = nullptr;
    // Has a type of its own because the handler also takes the shift state and the position.
    TMouseMoveHandler OnMouseMove = nullptr;
    TNotifyHandler OnTimer = nullptr;
};

// Bits of TFormRow::Flags. The enumeration is unscoped with an unsigned base, so fStretch |
// fShownFirst gives an unsigned value that goes into Flags without a cast. A flag works only where
// the function for that kind of control reads it; on another kind it is ignored without an error.
enum TFlag : unsigned {
    fNone = 0,
    // Read for labels and check boxes.
    fBold = 1u << 0,       // bold caption
    // Read by PlaceControl, so it works for every kind but the timer, whose counterpart is fOff.
    fHidden = 1u << 1,     // not visible
    fStretch = 1u << 2,    // picture scaled to the control
    fAutoSize = 1u << 3,   // picture control sized to its picture
    fSeeThrough = 1u << 4, // picture drawn with its transparent colour
    // A label is white in any case and takes only the black background from this; a check box
    // takes both colours.
    fOnBlack = 1u << 5,    // white text on black
    // Read for check boxes only.
    fOnWhite = 1u << 6,    // black text on white
    // Read for pictures only; the map uses it to show that a click picks a point.
    fCrossCursor = 1u << 7,
    fOff = 1u << 8,        // timer stopped
    // Selects LoadPictureToShow instead of LoadPicture in CreateImage. It does not make a picture
    // visible.
    fShownFirst = 1u << 9, // picture on the first frame: decoded while the window is built
    fBlinks = 1u << 10,    // picture that blinks: hidden in its place (TImage::HidesInPlace)
};

// One control, all that the form says about it; a row names the fields it sets and leaves the
// others at the values below. Text is the caption or the resource path of a picture (a memo
// starts with the default preference lines, a timer has none). Accessible is the name a screen
// reader says (nullptr: the control's own text), Description what it adds; Items fills a list.
struct TFormRow {
    // Becomes the object name and is the key by which later rows find their parent, so it must be
    // unique: with two equal names only the later control would be found. The rows use designated
    // initializers, which C++ accepts only in the order of declaration, so moving a field here
    // means moving it in the rows too.
    const char *Name;
    // Must be set in every row, because BuildControls calls Bind for each of them and the value
    // left by omission has null functions.
    TMember Member;
    // The row of the parent must stand earlier in the table and be a widget. The name is looked up
    // among the controls created so far, and one not found there gives a null parent, not the
    // form.
    const char *Parent = nullptr; // nullptr: the form itself
    // In the coordinates of the parent: prick at 180, 32 is measured from the corner of Panelmap,
    // not of the form. A width or height of 0 means that the row gives no size, as for the labels,
    // which are measured later.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    const char *Text = "";
    unsigned Flags = fNone;
    // Read for labels only; a size on a check box or button row has no effect.
    int FontSize = 0; // a caption's, in points; 0: the form's size
    int Interval = 0; // a timer's, in milliseconds
    const char *Accessible = nullptr;
    const char *Description = nullptr;
    // A function instead of a finished list, so that the work can be done on another thread. Its
    // address is also the key of the result in BuildControls: ListLat2 and ListLong2 both name
    // HundredthItems and share one list.
    QStringList (*Items)() = nullptr;
    const char *Tip = nullptr;
    // Assigned by ConnectEvents in a pass of its own, not when the control is created.
    THandlers Handlers = {};
};

// The full wording of the credit that Label15 shows in short form; the row has it as the label's
// tooltip.
const char *const MoonCredit =
    "Moon: Clementine UVVIS mosaic, NASA/SDIO, courtesy USGS Astrogeology Research Program";

// In creation order: later controls lie above earlier ones.
// clang-format off
const TFormRow FormDescription[] = {
    {.Name = "Image29", .Member = Member<&TForm1::Image29>, .Width = 632, .Height = 446,
     .Text = ":/background.bmp", .Flags = fStretch | fShownFirst, .Accessible = "Background"},
    {.Name = "Panel1", .Member = Member<&TForm1::Panel1>, .Width = 310, .Height = 310,
     .Accessible = "Moon phase",
     .Description = "The Moon as it looks on the chosen day; its menu turns it as seen from the place"},
    {.Name = "Image1", .Member = Element<&TForm1::Images, 1>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon01.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image2", .Member = Element<&TForm1::Images, 2>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon02.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image3", .Member = Element<&TForm1::Images, 3>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon03.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image4", .Member = Element<&TForm1::Images, 4>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon04.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image5", .Member = Element<&TForm1::Images, 5>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon05.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image6", .Member = Element<&TForm1::Images, 6>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon06.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image7", .Member = Element<&TForm1::Images, 7>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon07.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image8", .Member = Element<&TForm1::Images, 8>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon08.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image9", .Member = Element<&TForm1::Images, 9>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon09.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image10", .Member = Element<&TForm1::Images, 10>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon10.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image11", .Member = Element<&TForm1::Images, 11>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon11.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image12", .Member = Element<&TForm1::Images, 12>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon12.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image13", .Member = Element<&TForm1::Images, 13>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon13.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image14", .Member = Element<&TForm1::Images, 14>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon14.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image15", .Member = Element<&TForm1::Images, 15>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon15.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image16", .Member = Element<&TForm1::Images, 16>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon16.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image17", .Member = Element<&TForm1::Images, 17>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon17.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image18", .Member = Element<&TForm1::Images, 18>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon18.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image19", .Member = Element<&TForm1::Images, 19>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon19.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image20", .Member = Element<&TForm1::Images, 20>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon20.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image21", .Member = Element<&TForm1::Images, 21>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon21.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image22", .Member = Element<&TForm1::Images, 22>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon22.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image23", .Member = Element<&TForm1::Images, 23>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon23.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image24", .Member = Element<&TForm1::Images, 24>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon24.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image25", .Member = Element<&TForm1::Images, 25>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon25.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image26", .Member = Element<&TForm1::Images, 26>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon26.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image27", .Member = Element<&TForm1::Images, 27>, .Parent = "Panel1",
     .Left = 5, .Top = 5, .Width = 300, .Height = 300,
     .Text = ":/moon/moon27.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Image28", .Member = Element<&TForm1::Images, 28>, .Parent = "Panel1",
     .Left = 5, .Top = 2, .Width = 300, .Height = 300,
     .Text = ":/moon/moon28.bmp", .Flags = fAutoSize, .Accessible = "Moon phase"},
    {.Name = "Label9", .Member = Member<&TForm1::Label9>, .Parent = "Panel1", .Left = 2, .Top = 294,
     .Text = "+/- 1 day"},

    {.Name = "Button2", .Member = Member<&TForm1::Button2>,
     .Left = 529, .Top = 4, .Width = 47, .Height = 25, .Text = "Hide",
     .Description = "Hide the window to the notification area",
     .Handlers = {.OnClick = &TForm1::Button2Click}},
    {.Name = "Button3", .Member = Member<&TForm1::Button3>,
     .Left = 579, .Top = 4, .Width = 47, .Height = 25, .Text = "Exit",
     .Description = "Close Lunaro", .Handlers = {.OnClick = &TForm1::Button3Click}},
    {.Name = "Label1", .Member = Member<&TForm1::Label1>, .Left = 328, .Top = 7,
     .Text = "Year:", .Flags = fBold},
    {.Name = "ListBox1", .Member = Member<&TForm1::ListBox1>,
     .Left = 328, .Top = 24, .Width = 57, .Height = 57,
     .Accessible = "Year", .Items = &TForm1::YearItems,
     .Handlers = {.OnClick = &TForm1::ListBox1Click}},
    {.Name = "Label2", .Member = Member<&TForm1::Label2>, .Left = 389, .Top = 7,
     .Text = "Month:", .Flags = fBold},
    {.Name = "ListBox2", .Member = Member<&TForm1::ListBox2>,
     .Left = 389, .Top = 24, .Width = 41, .Height = 57,
     .Accessible = "Month", .Items = &TForm1::MonthItems,
     .Handlers = {.OnClick = &TForm1::ListBox2Click}},
    {.Name = "Label17", .Member = Member<&TForm1::Label17>, .Left = 435, .Top = 7,
     .Text = "Time Zone:", .Flags = fBold},
    {.Name = "ListBox3", .Member = Member<&TForm1::ListBox3>,
     .Left = 434, .Top = 24, .Width = 87, .Height = 57,
     .Accessible = "Time zone", .Description = "Hours from Greenwich",
     .Items = &TForm1::TimeZoneItems, .Handlers = {.OnClick = &TForm1::ListBox3Click}},
    {.Name = "ButtonSpara", .Member = Member<&TForm1::ButtonSpara>,
     .Left = 529, .Top = 32, .Width = 97, .Height = 19, .Text = "Save",
     .Description = "Save the place, time zone and settings",
     .Handlers = {.OnClick = &TForm1::ButtonSparaClick}},
    {.Name = "Check05", .Member = Member<&TForm1::Check05>,
     .Left = 521, .Top = 54, .Width = 105, .Height = 14,
     .Text = "+0.5h (+30 min)", .Flags = fOnBlack, .Handlers = {.OnClick = &TForm1::Check05Click}},
    {.Name = "Checksommar", .Member = Member<&TForm1::Checksommar>,
     .Left = 521, .Top = 68, .Width = 105, .Height = 14, .Text = "Summer Time", .Flags = fOnBlack,
     .Handlers = {.OnClick = &TForm1::ChecksommarClick}},
    {.Name = "Label4", .Member = Member<&TForm1::Label4>, .Left = 328, .Top = 86,
     .Text = "Day:", .Flags = fBold},
    {.Name = "Buttonweek", .Member = Member<&TForm1::Buttonweek>,
     .Left = 449, .Top = 85, .Width = 113, .Height = 19, .Text = "Change start of week",
     .Handlers = {.OnClick = &TForm1::ButtonweekClick}},
    // A click into the calendar runs the phase display twice: the calendar raises OnClick before
    // it applies the clicked day, so Button1Click first shows the day selected so far; applying
    // the day raises OnChange, and CalendarChange runs Button1Click again for the new day when
    // the calendar shows the month list's month.
    {.Name = "QvCalendar", .Member = Member<&TForm1::QvCalendar>,
     .Left = 328, .Top = 104, .Width = 233, .Height = 105,
     .Accessible = "Calendar",
     .Description = "Days of the chosen month; its context menu chooses the public holidays shown",
     .Handlers = {.OnClick = &TForm1::Button1Click, .OnChange = &TForm1::CalendarChange}},
    {.Name = "Label11", .Member = Member<&TForm1::Label11>, .Left = 565, .Top = 103,
     .Text = "Moon Rise:", .Flags = fBold},
    {.Name = "uppgang", .Member = Member<&TForm1::uppgang>, .Left = 565, .Top = 116,
     .Text = "1-", .Flags = fBold, .Description = "Moon rise time"},
    {.Name = "Label13", .Member = Member<&TForm1::Label13>, .Left = 565, .Top = 133,
     .Text = "Moon Set:", .Flags = fBold},
    {.Name = "nedgang", .Member = Member<&TForm1::nedgang>, .Left = 565, .Top = 148,
     .Text = "1-", .Flags = fBold, .Description = "Moon set time"},
    {.Name = "Image30", .Member = Member<&TForm1::Image30>,
     .Left = 562, .Top = 162, .Width = 70, .Height = 70,
     .Text = ":/sun.bmp", .Flags = fStretch | fShownFirst, .Accessible = "Sun"},
    {.Name = "Label20", .Member = Member<&TForm1::Label20>, .Left = 572, .Top = 163,
     .Text = "-- Sun --", .Flags = fBold},
    {.Name = "Label16", .Member = Member<&TForm1::Label16>, .Left = 565, .Top = 177,
     .Text = "Sun Rise:", .Flags = fBold},
    {.Name = "soluppgang", .Member = Member<&TForm1::soluppgang>, .Left = 565, .Top = 191,
     .Text = "1-", .Flags = fBold, .Description = "Sun rise time"},
    {.Name = "Label18", .Member = Member<&TForm1::Label18>, .Left = 565, .Top = 205,
     .Text = "Sun Set:", .Flags = fBold},
    {.Name = "solnedgang", .Member = Member<&TForm1::solnedgang>, .Left = 565, .Top = 218,
     .Text = "1-", .Flags = fBold, .Description = "Sun set time"},
    {.Name = "Checkfiske", .Member = Member<&TForm1::Checkfiske>,
     .Left = 444, .Top = 209, .Width = 117, .Height = 21,
     .Text = "Show good fish days", .Flags = fOnWhite,
     .Handlers = {.OnClick = &TForm1::CheckfiskeClick}},
    {.Name = "latlong", .Member = Member<&TForm1::latlong>, .Left = 313, .Top = 212,
     .Text = "-", .Flags = fBold, .FontSize = 10, .Description = "Chosen latitude and longitude"},

    {.Name = "Panelmap", .Member = Member<&TForm1::Panelmap>,
     .Left = 272, .Top = 232, .Width = 360, .Height = 180, .Accessible = "World map"},
    {.Name = "map", .Member = Member<&TForm1::map>, .Parent = "Panelmap",
     .Width = 360, .Height = 180, .Text = ":/worldmap.bmp", .Flags = fCrossCursor | fShownFirst,
     .Accessible = "World map", .Description = "Click to choose the place",
     .Handlers = {.OnClick = &TForm1::mapClick, .OnMouseMove = &TForm1::mapMouseMove}},
    {.Name = "latlongmap", .Member = Member<&TForm1::latlongmap>, .Parent = "Panelmap", .Top = 160,
     .Text = "----", .Flags = fBold | fOnBlack | fHidden, .FontSize = 12,
     .Description = "Latitude and longitude under the pointer"},
    {.Name = "prick", .Member = Member<&TForm1::prick>, .Parent = "Panelmap",
     .Left = 180, .Top = 32, .Width = 5, .Height = 5,
     .Text = ":/prick.bmp", .Flags = fSeeThrough | fShownFirst | fBlinks, .Accessible = "Chosen place"},

    {.Name = "Image31", .Member = Member<&TForm1::Image31>,
     .Left = 164, .Top = 310, .Width = 12, .Height = 50,
     .Text = ":/latitude.bmp", .Flags = fAutoSize | fShownFirst, .Accessible = "Latitude"},
    {.Name = "Image32", .Member = Member<&TForm1::Image32>,
     .Left = 164, .Top = 357, .Width = 12, .Height = 55,
     .Text = ":/longitude.bmp", .Flags = fAutoSize | fShownFirst, .Accessible = "Longitude"},
    {.Name = "ListLat1", .Member = Member<&TForm1::ListLat1>,
     .Left = 176, .Top = 310, .Width = 58, .Height = 50,
     .Accessible = "Latitude degrees", .Items = &TForm1::LatitudeItems,
     .Handlers = {.OnClick = &TForm1::ListLat1Click}},
    {.Name = "ListLat2", .Member = Member<&TForm1::ListLat2>,
     .Left = 233, .Top = 310, .Width = 39, .Height = 50,
     .Accessible = "Latitude hundredths", .Items = &TForm1::HundredthItems,
     .Handlers = {.OnClick = &TForm1::ListLat2Click}},
    {.Name = "ListLong1", .Member = Member<&TForm1::ListLong1>,
     .Left = 176, .Top = 362, .Width = 58, .Height = 50,
     .Accessible = "Longitude degrees", .Items = &TForm1::LongitudeItems,
     .Handlers = {.OnClick = &TForm1::ListLong1Click}},
    {.Name = "ListLong2", .Member = Member<&TForm1::ListLong2>,
     .Left = 233, .Top = 362, .Width = 39, .Height = 50,
     .Accessible = "Longitude hundredths", .Items = &TForm1::HundredthItems,
     .Handlers = {.OnClick = &TForm1::ListLong2Click}},

    {.Name = "newimg", .Member = Member<&TForm1::newimg>,
     .Left = 8, .Top = 311, .Width = 30, .Height = 30,
     .Text = ":/symbols/newimg.bmp", .Flags = fStretch | fShownFirst, .Accessible = "New Moon"},
    {.Name = "firstimg", .Member = Member<&TForm1::firstimg>,
     .Left = 8, .Top = 343, .Width = 30, .Height = 30,
     .Text = ":/symbols/firstimg.bmp", .Flags = fStretch | fShownFirst,
     .Accessible = "First Quarter"},
    {.Name = "fullimg", .Member = Member<&TForm1::fullimg>,
     .Left = 8, .Top = 375, .Width = 30, .Height = 30,
     .Text = ":/symbols/fullimg.bmp", .Flags = fStretch | fShownFirst, .Accessible = "Full Moon"},
    {.Name = "lastimg", .Member = Member<&TForm1::lastimg>,
     .Left = 8, .Top = 407, .Width = 30, .Height = 30,
     .Text = ":/symbols/lastimg.bmp", .Flags = fStretch | fShownFirst,
     .Accessible = "Last Quarter"},
    {.Name = "Label5", .Member = Member<&TForm1::Label5>, .Left = 40, .Top = 320,
     .Text = "New Moon:", .Flags = fBold},
    {.Name = "Label6", .Member = Member<&TForm1::Label6>, .Left = 40, .Top = 352,
     .Text = "First Quarter:", .Flags = fBold},
    {.Name = "Label7", .Member = Member<&TForm1::Label7>, .Left = 40, .Top = 384,
     .Text = "Full Moon:", .Flags = fBold},
    {.Name = "Label8", .Member = Member<&TForm1::Label8>, .Left = 40, .Top = 416,
     .Text = "Last Quarter:", .Flags = fBold},
    {.Name = "newmoon", .Member = Member<&TForm1::newmoon>, .Left = 114, .Top = 320, .Flags = fBold,
     .Description = "Day of the New Moon"},
    {.Name = "firstq", .Member = Member<&TForm1::firstq>, .Left = 114, .Top = 352, .Flags = fBold,
     .Description = "Day of the First Quarter"},
    {.Name = "fullmoon", .Member = Member<&TForm1::fullmoon>, .Left = 114, .Top = 384,
     .Flags = fBold, .Description = "Day of the Full Moon"},
    {.Name = "lastq", .Member = Member<&TForm1::lastq>, .Left = 114, .Top = 416, .Flags = fBold,
     .Description = "Day of the Last Quarter"},

    {.Name = "Label10", .Member = Member<&TForm1::Label10>, .Left = 225, .Top = 414,
     .Text = "Lunaro 2.0, version 2.0.0", .Flags = fBold},
    {.Name = "Label3", .Member = Member<&TForm1::Label3>, .Left = 225, .Top = 429,
     .Text = "A Moon phase program, free software", .Flags = fBold},
    {.Name = "Label15", .Member = Member<&TForm1::Label15>, .Left = 526, .Top = 414,
     .Text = "Moon: Clementine,\nNASA/SDIO/USGS", .Tip = MoonCredit},

    {.Name = "Button1", .Member = Member<&TForm1::Button1>,
     .Left = 8, .Top = 336, .Width = 121, .Height = 25, .Text = "Button1", .Flags = fHidden,
     .Handlers = {.OnClick = &TForm1::Button1Click}},
    {.Name = "Memospara", .Member = Member<&TForm1::Memospara>,
     .Left = 16, .Top = 304, .Width = 65, .Height = 121, .Flags = fHidden,
     .Accessible = "Preference lines"},

    {.Name = "Timer1", .Member = Member<&TForm1::Timer1>, .Flags = fOff, .Interval = 100,
     .Handlers = {.OnTimer = &TForm1::Timer1Timer}},
    {.Name = "Timer2", .Member = Member<&TForm1::Timer2>, .Interval = 3600000,
     .Handlers = {.OnTimer = &TForm1::Timer2Timer}},
    {.Name = "Timer3", .Member = Member<&TForm1::Timer3>, .Interval = 10000,
     .Handlers = {.OnTimer = &TForm1::Timer3Timer}},
    {.Name = "Timer4", .Member = Member<&TForm1::Timer4>, .Interval = 1000,
     .Handlers = {.OnTimer = &TForm1::Timer4Timer}},

};
// clang-format on

// One function per kind of control: each creates the control with what its row says of its
// look; PlaceControl then gives every kind but the timer its name, place, size, visibility and tip.
QObject *CreateTimer(const TFormRow &E, QObject *Owner) {
    // The owner is the form, whatever Parent the row might name.
    auto *T = new TTimer(Owner);
    // Set before the timer is enabled, so that its first period already has the row's length:
    // Timer2 waits 3600000 ms, one hour, and Timer4 one second.
    T->SetInterval(E.Interval);
    // Timer1 is the one row with fOff. The other three are enabled here, before ConnectEvents
    // gives them their handlers.
    T->SetEnabled(!(E.Flags & fOff));
    // Set here because PlaceControl, which names the other controls, takes a widget.
    T->setObjectName(QString::fromUtf8(E.Name));
    return T;
}

QWidget *CreatePanel(const TFormRow &, QWidget *Parent) {
    auto *P = new TPanel(Parent);
    // A panel is black whatever its row says; the row is not read here, which is why its parameter
    // has no name.
    P->SetColor(Qt::black);
    return P;
}

QWidget *CreateImage(const TFormRow &E, QWidget *Parent) {
    auto *I = new TImage(Parent);
    // The properties and the size are in place before the picture is loaded, so that loading
    // already finds how the picture is to be fitted and drawn.
    I->Stretch = E.Flags & fStretch;
    I->AutoSize = E.Flags & fAutoSize;
    I->SetTransparent(E.Flags & fSeeThrough);
    I->HidesInPlace = E.Flags & fBlinks;
    // Gives even an auto-sized picture the row's size to begin with. PlaceControl leaves such a
    // control out, so this is the only place where the size in its row is used.
    I->resize(E.Width, E.Height);
    const QString Path = QString::fromUtf8(E.Text);
    // The two calls differ in how soon the picture is wanted. The background, map and symbols,
    // which are in the first frame, carry the flag; the 28 Moon pictures do not, and so do not
    // join the decoding for that frame.
    if (E.Flags & fShownFirst)
        I->LoadPictureToShow(Path);
    else
        I->LoadPicture(Path);
    if (E.Flags & fCrossCursor)
        I->setCursor(Qt::CrossCursor);
    return I;
}

// Labels are created with their captions but measured later, see FitCaptions.
QWidget *CreateLabel(const TFormRow &E, QWidget *Parent) {
    auto *L = new TLabel(Parent);
    // White applies to every label, since they lie on the background picture or on black panels.
    // fOnWhite is not read here.
    L->SetFontColor(Qt::white);
    if (E.Flags & fOnBlack)
        L->SetOpaque(Qt::black);
    // Only weight and size are the label's own; the family follows the form's.
    QFont F;
    // A QFont remembers which attributes were set on it, and Qt takes the others from the parent
    // widget. setBold counts as setting the weight even with false, so a label without fBold stays
    // at normal weight and does not follow a bold form font.
    F.setBold(E.Flags & fBold);
    // setPointSize accepts only sizes above 0. With 0 the size stays unset and is inherited from
    // the form.
    if (E.FontSize > 0)
        F.setPointSize(E.FontSize);
    L->setFont(F);
    L->setText(QString::fromUtf8(E.Text));
    return L;
}

// A list's items come later, see BuildControls.
QWidget *CreateListBox(const TFormRow &, QWidget *Parent) {
    return new TListBox(Parent);
}

QWidget *CreateButton(const TFormRow &E, QWidget *Parent) {
    auto *B = new TButton(Parent);
    B->setText(QString::fromUtf8(E.Text));
    return B;
}

QWidget *CreateCheckBox(const TFormRow &E, QWidget *Parent) {
    auto *C = new TCheckBox(Parent);
    C->setText(QString::fromUtf8(E.Text));
    QFont F;
    // No check box row sets fBold at present, so all three get normal weight as their own.
    // FontSize is not looked at, so their size follows the form.
    F.setBold(E.Flags & fBold);
    C->setFont(F);
    // The two colour flags are meant as alternatives. If a row had both, the call for fOnWhite
    // would come last.
    if (E.Flags & fOnBlack)
        C->SetColors(Qt::white, Qt::black);
    if (E.Flags & fOnWhite)
        C->SetColors(Qt::black, Qt::white);
    return C;
}

// The calendar's settings come later, see ConfigureCalendar.
QWidget *CreateCalendar(const TFormRow &, QWidget *Parent) {
    // Keeps the settings of its class until the end of BuildControls; nothing in between may rely
    // on the stored ones.
    return new TQvCalendar(Parent);
}

QWidget *CreateMemo(const TFormRow &, QWidget *Parent) {
    auto *M = new TMemo(Parent);
    // Every start begins with the default lines, whatever a preference file may hold, and the
    // row's Text is not used.
    M->SetLines(DefaultPreferenceLines());
    return M;
}

// Runs after the function for the kind of control, so what it sets comes last: a picture is
// already loaded, or asked for, when its control is moved and sized here.
void PlaceControl(QWidget *W, const TFormRow &E) {
    W->setObjectName(QString::fromUtf8(E.Name));
    W->move(E.Left, E.Top);
    // Both numbers must be above 0, so a label keeps its size until FitCaptions. An auto-sized
    // picture is left out because its picture decides: Image1 has 300 by 300 in its row, and
    // setting that again after the loading could undo the size taken from the picture.
    if (E.Width > 0 && E.Height > 0 && !(E.Member.Kind == TKind::Image && (E.Flags & fAutoSize)))
        W->resize(E.Width, E.Height);
    // Only hiding needs a call. Qt shows a child together with its parent unless it was hidden
    // explicitly, so the rows without the flag appear when the form is shown.
    if (E.Flags & fHidden)
        W->setVisible(false);
    if (E.Tip)
        W->setToolTip(QString::fromUtf8(E.Tip));
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// kind added to TKind but forgotten here. Such a kind would leave the switch and reach the throw
// at the end.
QWidget *CreateWidget(const TFormRow &E, QWidget *Parent) {
    switch (E.Member.Kind) {
    case TKind::Panel:
        return CreatePanel(E, Parent);
    case TKind::Image:
        return CreateImage(E, Parent);
    case TKind::Label:
        return CreateLabel(E, Parent);
    case TKind::ListBox:
        return CreateListBox(E, Parent);
    case TKind::Button:
        return CreateButton(E, Parent);
    case TKind::CheckBox:
        return CreateCheckBox(E, Parent);
    case TKind::Calendar:
        return CreateCalendar(E, Parent);
    case TKind::Memo:
        return CreateMemo(E, Parent);
    // CreateControl handles timers before it calls this function; the case is here to make the
    // list complete and leads to the throw.
    case TKind::Timer:
        break;
    }
    // Reached only by a kind for which no widget is created. An exception that names the row is
    // easier to trace than a null pointer that would fail later in PlaceControl.
    throw std::logic_error(std::string("form control ") + E.Name + " is no widget");
}

// A timer belongs to the form without being one of its widgets.
QObject *CreateControl(const TFormRow &E, QWidget *Parent, QObject *Owner) {
    // Must come before CreateWidget, which throws for a timer. Timers skip PlaceControl too, so
    // place, tip and fHidden have no meaning in their rows.
    if (E.Member.Kind == TKind::Timer)
        return CreateTimer(E, Owner);
    QWidget *W = CreateWidget(E, Parent);
    PlaceControl(W, E);
    // Returned as QObject, the base that timers and widgets have in common; Bind turns it back
    // into the member's own class.
    return W;
}

// The closure holds a bare pointer to the form, so the event must not be raised once the form is
// gone. The parentheses around Form->*Handler are needed, because a call binds more tightly than
// ->*.
TNotifyEvent Calling(TForm1 *Form, TNotifyHandler Handler) {
    return [Form, Handler](QObject *Sender) { (Form->*Handler)(Sender); };
}

// Assigns the row's handlers to the events the control has; a handler for an event it does not
// have is a fault of the row.
template <typename T> void Connect(TForm1 *Form, const TFormRow &E, T *Control) {
    // The same pattern follows for each of the four events. If the class of the control has a
    // member with the event's name, the row's handler is assigned to it; if it has none, the row
    // must leave that handler null or Missing throws.
    const THandlers &H = E.Handlers;
    // Captures the row by reference, which is enough because it is called only before Connect
    // returns.
    auto Missing = [&E](const char *Event) {
        throw std::logic_error(std::string("form control ") + E.Name + " has no " + Event);
    };
    // The requires expression asks at compile time whether T has the member. With if constexpr the
    // assignment is dropped for a class without it; an ordinary if would still have to compile it
    // and fail.
    if constexpr (requires { Control->OnClick; }) {
        // A null handler leaves the event as it is. Wrapping it would produce a closure that looks
        // assigned but calls through a null member pointer.
        if (H.OnClick)
            Control->OnClick = Calling(Form, H.OnClick);
    } else if (H.OnClick) {
        // Thrown as soon as ConnectEvents reaches the row, so a faulty row shows at once and not
        // at the first click that does nothing.
        Missing("OnClick");
    }
    // QvCalendar is the one row with an OnChange handler.
    if constexpr (requires { Control->OnChange; }) {
        if (H.OnChange)
            Control->OnChange = Calling(Form, H.OnChange);
    } else if (H.OnChange) {
        Missing("OnChange");
    }
    if constexpr (requires { Control->OnMouseMove; }) {
        // Calling fits only handlers that take just the sender, so this closure is written out. M
        // copies the member pointer, which leaves the closure independent of H and the row.
        if (H.OnMouseMove)
            Control->OnMouseMove = [Form, M = H.OnMouseMove](QObject *Sender, TShiftState Shift,
                                                             int X, int Y) {
                (Form->*M)(Sender, Shift, X, Y);
            };
    } else if (H.OnMouseMove) {
        Missing("OnMouseMove");
    }
    // Concerns the four timer rows, each of which sets OnTimer and no other handler.
    if constexpr (requires { Control->OnTimer; }) {
        if (H.OnTimer)
            Control->OnTimer = Calling(Form, H.OnTimer);
    } else if (H.OnTimer) {
        Missing("OnTimer");
    }
}

// The calendar's stored settings, applied through its setters in their stored order.
void ConfigureCalendar(TQvCalendar *C) {
    // Seven parts of the calendar have a colour each, set once for the background here and once
    // for the text further down. Holidays, weekends and today share the window's background and
    // are told apart by their text alone: red, maroon and blue.
    TCalendarColors Background;
    Background.Headers = clBtnFace;
    Background.Holiday = clWindow;
    Background.Marked = clLime;
    Background.Selected = clHighlight;
    Background.Standard = clWindow;
    Background.Today = clWindow;
    Background.Weekend = clWindow;
    C->SetBackgroundColors(&Background);
    // Given as one complete set, so an option is changed by editing this list and not by a call
    // for it alone.
    C->SetCalendarOptions({coAutoDeleteMarks, coCalcAstroData, coGridLines, coFrameSelection,
                           coShowMarks, coUseCurrentDate});
    C->SetDrawStyle(cdsColorGrid);
    C->SetGermanState(gsNone);
    C->SetLatitude(150.0f);
    C->SetLongitude(150.0f);
    C->SetSaturdayAsSunday(false);
    C->SetStartOfWeek(dowSunday);
    // Headers and the selected day use the text colour that belongs to their background, clBtnText
    // on clBtnFace and clHighlightText on clHighlight, so that they stay readable in any system
    // colour scheme. Change such a pair together.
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

// Goes through the table once and creates, registers and binds each control; the steps that need
// finished controls follow the loop. It must run before NameControls and ConnectEvents, which
// reach the controls through the members bound here.
void TForm1::BuildControls() {
    // The lists' items depend on nothing of the window: the pool's thread makes them while the
    // controls are built (queued before the pictures of the first frame), and the lists take
    // them at the end; they are made here if the thread has not come to them by then.
    using TItemLists = std::map<QStringList (*)(), QStringList>;
    // The result is keyed by the item function, and the contains test keeps HundredthItems, named
    // by two rows, from running twice. An item function may run outside the main thread, so it
    // must not touch widgets; as static members these have no form at hand.
    TSharedWork<TItemLists> Making([] {
        TItemLists Lists;
        for (const TFormRow &E : FormDescription)
            if (E.Items && !Lists.contains(E.Items))
                Lists.emplace(E.Items, E.Items());
        return Lists;
    });
    // Remembers which list wants which items. Taking them inside the loop would make the main
    // thread wait for the worker at the first list, ListBox1, with many controls still to be
    // built.
    std::vector<std::pair<TListBox *, QStringList (*)()>> Filled;
    // Holds only what has been created so far, which is why a parent has to stand before its
    // children in the table.
    QHash<QString, QObject *> Created;
    for (const TFormRow &E : FormDescription) {
        // A row without Parent goes straight onto the form.
        QWidget *Parent = this;
        if (E.Parent)
            Parent = qobject_cast<QWidget *>(Created.value(QString::fromUtf8(E.Parent)));
        // The form is passed separately as the owner, since a timer needs it even if Parent is
        // another widget.
        QObject *Control = CreateControl(E, Parent, this);
        // Entered at once, because the next row may already need it: Panel1 is the second row, and
        // Image1, the third, names it as its parent.
        Created.insert(QString::fromUtf8(E.Name), Control);
        // From here on the form's member points to the control. Code that uses a member such as
        // QvCalendar or ListBox3 must therefore come after its row has been handled.
        E.Member.Bind(*this, Control);
        // Items belongs only in rows of list boxes, since the control is cast to TListBox without
        // a check.
        if (E.Items)
            Filled.emplace_back(static_cast<TListBox *>(Control), E.Items);
    }
    // The worker went through the same table, so there is an entry for each function in Filled,
    // and at() below finds it; operator[] would not work on a const map.
    const TItemLists Lists = Making.Get();
    for (const auto &[List, Items] : Filled)
        List->AddItems(Lists.at(Items));
    // Waits until the loop is over because QvCalendar is set by Bind in its row. No form handler
    // is assigned yet, so these settings do not start CalendarChange.
    ConfigureCalendar(QvCalendar);
    // Comes after the lists are filled, as it concerns one of their items. TimeZoneItems puts the
    // 25 fixed zones, -12 to +12, at the indexes 0 to 24 and the computer's own zone after them,
    // at 25.
    ListBox3->SetItemHint(SystemZoneItem, SystemZoneDescription());
}

// Reads the same table as BuildControls and relies on the members bound there.
void TForm1::NameControls() {
    // Before any name is set: setting one tells an active screen reader, which asks for the
    // control's interface.
    InstallCalendarAccessibility();
    for (const TFormRow &E : FormDescription) {
        // The cast gives null for the four timers, which are no widgets; the tests of W below then
        // skip them.
        auto *W = qobject_cast<QWidget *>(E.Member.Get(*this));
        // Without Accessible nothing is set, and the control goes by its own text: Button2 is
        // called "Hide" and gets only the description of what that does. Setting an empty name in
        // its place would blur the difference between the two cases.
        if (W && E.Accessible)
            W->setAccessibleName(QString::fromUtf8(E.Accessible));
        if (W && E.Description)
            W->setAccessibleDescription(QString::fromUtf8(E.Description));
    }
}

// A separate pass, run after BuildControls. Since the form's handlers are assigned only here,
// filling the lists and setting up the calendar cannot call them while other controls are still
// missing.
void TForm1::ConnectEvents() {
    for (const TFormRow &E : FormDescription) {
        QObject *Control = E.Member.Get(*this);
        // Connect has to know the exact class to look for its events, and Get returns only a
        // QObject. The casts need no check: Kind was derived from the type of the member, and the
        // control was created according to Kind.
        switch (E.Member.Kind) {
        case TKind::Panel:
            // No panel row has a handler now. The call still matters, because it reports a handler
            // given to a panel for an event that the class does not have.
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
        // The calendar uses two events with different handlers, OnClick for Button1Click and
        // OnChange for CalendarChange; the note at its row tells in which order they come.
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

// The index of an item is the year minus 1600, so 2024 is item 424. Code that turns an index into
// a year depends on this first year and on there being no gaps.
QStringList TForm1::YearItems() {
    QStringList Years;
    // Both ends count, which makes 1400 items; reserving them at once avoids growing the list
    // again and again.
    Years.reserve(2999 - 1600 + 1);
    for (int Y = 1600; Y <= 2999; ++Y)
        Years << NumberItem(Y, 4);
    return Years;
}

// The index is the month minus one, so "1" is item 0 and "12" item 11. The numbers have no leading
// zero.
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
    // Works on a copy, so that size and weight stay as they are and only the order or choice of
    // the families changes.
    QFont FormFont = font();
    FormFont.setFamilies(InstalledFamilyFirst(FormFont.families()));
    // Must precede the measuring. Setting the form's font also passes the family on to the labels
    // and check boxes, which have fixed only weight and size for themselves.
    setFont(FormFont);
    // Last, since the width of a caption depends on the font just chosen. Until then the labels
    // have no size from their rows.
    FitTexts(this);
}

// Makes the menu, the program's icon and 28 phase icons, each with the form as its owner. The menu
// comes first because the program's icon is given it, and the icons are fully set up before Loaded
// is called on them.
void TForm1::CreateTrayComponents() {
    PopupMenu1 = new TPopupMenu(this);
    // Runs the same Open1Click that LunaroMain calls when a second start asks for the window, so a
    // change there affects both ways.
    Open1 = PopupMenu1->Add(QStringLiteral("Open1"), QStringLiteral("Open"),
                            [this](QObject *Sender) { Open1Click(Sender); });
    N1 = PopupMenu1->Add(QStringLiteral("N1"), QStringLiteral("-"));
    // Close1Click also serves the end signals in LunaroMain, so "Exit" and a SIGTERM take the same
    // path.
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
    // One icon for each Moon picture of the window, under the same numbers 1 to 28. They start
    // hidden and without a hint, unlike Traymoon.
    for (int N = 1; N <= 28; ++N) {
        auto *T = new TTrayIcon(this, true);
        T->setObjectName(QStringLiteral("TrayIcon%1").arg(N));
        T->SetIconVisible(false);
        T->SetShowHint(false);
        T->SetIcon(TrayPhaseIcon(N));
        // The phase number is the index itself, so slot 0 is not filled here. A loop over the
        // whole array must take that into account.
        TrayIcons[static_cast<size_t>(N)] = T;
    }
    // Called while the icons are still being set up, ahead of the Loaded calls.
    CreateViewMenu();
    // The loading step of the components, once all of them are set up.
    Traymoon->Loaded();
    // Repeats the numbers of the loop above, so both must change together; an icon missing here
    // would not get its loading step.
    for (int N = 1; N <= 28; ++N)
        TrayIcon(N)->Loaded();
}
