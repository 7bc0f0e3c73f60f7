// TForm1: the main window of Lunaro 2.0 with its controls, its shared state and its handlers.
#pragma once

#include "app/MoonView.h"
#include "app/PhaseModel.h"
#include "app/PreferenceLocation.h"
#include "astro/DateUtils.h"
#include "platform/Controls.h"
#include "platform/Input.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class TQvCalendar;
class TTrayIcon;
class TPopupMenu;
class TMenuItem;
enum TGermanState : uint8_t; // calendar/GermanStates.h

class TForm1 : public QWidget {
public:
    // Builds the form from its description, runs the tray icons' loading step and FormCreate,
    // which loads the preferences from Preferences (by default the working folder's file). The
    // form is stored visible: the creator shows it afterwards.
    explicit TForm1(QWidget *Parent = nullptr, TPreferenceFile Preferences = {});
    ~TForm1() override;

    // --- Controls, under the form's names ---
    TImage *Image29 = nullptr;         // background
    TPanel *Panel1 = nullptr;          // holds the 28 phase pictures and Label9
    std::array<TImage *, 29> Images{}; // Image1..Image28 at indexes 1..28
    TImage *Image(int N) const { return Images.at(static_cast<size_t>(N)); }
    TLabel *Label9 = nullptr;

    TLabel *Label1 = nullptr;
    TListBox *ListBox1 = nullptr; // year list
    TLabel *Label2 = nullptr;
    TListBox *ListBox2 = nullptr; // month list
    TLabel *Label17 = nullptr;
    TListBox *ListBox3 = nullptr; // time-zone list
    TButton *Button2 = nullptr;   // "Hide"
    TButton *Button3 = nullptr;   // "Exit"
    TButton *ButtonSpara = nullptr;
    TCheckBox *Check05 = nullptr;
    TCheckBox *Checksommar = nullptr;
    TLabel *Label4 = nullptr;
    TButton *Buttonweek = nullptr;
    TQvCalendar *QvCalendar = nullptr;
    TLabel *Label11 = nullptr;
    TLabel *uppgang = nullptr;
    TLabel *Label13 = nullptr;
    TLabel *nedgang = nullptr;
    TImage *Image30 = nullptr; // sun
    TLabel *Label20 = nullptr;
    TLabel *Label16 = nullptr;
    TLabel *soluppgang = nullptr;
    TLabel *Label18 = nullptr;
    TLabel *solnedgang = nullptr;
    TCheckBox *Checkfiske = nullptr;
    TLabel *latlong = nullptr;
    TPanel *Panelmap = nullptr;
    TImage *map = nullptr;
    TLabel *latlongmap = nullptr;
    TImage *prick = nullptr;
    TImage *Image31 = nullptr; // "Latitude"
    TImage *Image32 = nullptr; // "Longitude"
    TListBox *ListLat1 = nullptr;
    TListBox *ListLat2 = nullptr;
    TListBox *ListLong1 = nullptr;
    TListBox *ListLong2 = nullptr;
    TLabel *Label5 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label8 = nullptr;
    TLabel *newmoon = nullptr;
    TLabel *firstq = nullptr;
    TLabel *fullmoon = nullptr;
    TLabel *lastq = nullptr;
    TImage *newimg = nullptr;
    TImage *firstimg = nullptr;
    TImage *fullimg = nullptr;
    TImage *lastimg = nullptr;
    TLabel *Label10 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label15 = nullptr;
    TButton *Button1 = nullptr; // invisible; runs the phase display
    TMemo *Memospara = nullptr; // invisible; the preference lines

    TTimer *Timer1 = nullptr; // picture animation, 100 ms
    TTimer *Timer2 = nullptr; // hourly refresh
    TTimer *Timer3 = nullptr; // hides the map's hover label
    TTimer *Timer4 = nullptr; // blinks the map marker

    TTrayIcon *Traymoon = nullptr;
    std::array<TTrayIcon *, 29> TrayIcons{}; // TrayIcon1..TrayIcon28 at indexes 1..28
    TTrayIcon *TrayIcon(int N) const { return TrayIcons.at(static_cast<size_t>(N)); }
    TPopupMenu *PopupMenu1 = nullptr;
    TMenuItem *Open1 = nullptr;
    TMenuItem *N1 = nullptr;
    TMenuItem *Close1 = nullptr;
    TPopupMenu *PopupMenu2 = nullptr; // the phase picture's menu: the view of the Moon
    TMenuItem *NorthUp1 = nullptr;
    TMenuItem *Automatic1 = nullptr;
    TMenuItem *InTheSky1 = nullptr;

    // Whether the window's creation, FormCreate included, has ended. A message box of the start
    // runs the event loop before that: the handlers of the timers and of the tray menu (which the
    // panel's bus calls open too) do nothing until the form is complete.
    bool FormComplete = false;

    // --- Main window state ---
    std::array<TImage *, 32> PhasePictures{}; // indexes 1..31; empty until FormCreate fills it
    int32_t LatDegrees = 0;
    int32_t LongDegrees = 0;
    // At 0 whole degrees, the side of the equator or of Greenwich the place lies on: 0.22 S is 0
    // degrees south with 22 hundredths. Without meaning at other degrees.
    bool LatZeroSouth = false;
    bool LongZeroEast = false;
    int32_t HiddenToTray = 0;
    int32_t TargetPicture = 0;
    int32_t CurrentPicture = 0;
    long double TimeZoneOffset = 0; // hours east of Greenwich, kept with RoundSixByte
    uint16_t SelYear = 0;
    uint16_t SelMonth = 0;
    uint16_t SelDay = 0;
    TPhaseDate PhaseDate{};
    TMoonView MoonView = mvByHemisphere; // preference line 11
    int32_t TrayPicture = 0;             // phase icon in the notification area; 0 before the first
    TDateTime TrayDate = 0;              // the day whose phase it shows
    double TrayTurn = 0;                 // and its turn in the view
    TDateTime ShownToday = 0;            // the day the calendar showed as today at the last look

    // --- Start-up and date selection (StartUp.cpp) ---
    void FormCreate(QObject *Sender);
    void CalendarChange(QObject *Sender);
    void ListBox1Click(QObject *Sender);
    void ListBox2Click(QObject *Sender);

    // --- Phase display (PhaseDisplay.cpp) ---
    void Button1Click(QObject *Sender);
    void Timer1Timer(QObject *Sender);
    // Gives the phase-day captions and the large picture the true phases of the shown month and
    // day as tooltips and descriptions (TruePhaseTips.cpp).
    void ShowTruePhases();

    // --- Preferences (Preferences.cpp) ---
    void LoadPreferences(QObject *Sender);
    void ButtonSparaClick(QObject *Sender);
    void CheckfiskeClick(QObject *Sender);
    void ButtonweekClick(QObject *Sender);
    // Preference line i (a TPreferenceLine, or beyond for further lines); empty when the line
    // does not exist.
    QString PrefLine(int I) const;
    // Replaces preference line i, adding empty lines before it when needed.
    void SetPrefLine(int I, const QString &Text);

    // --- World map picker (MapPicker.cpp) ---
    void mapMouseMove(QObject *Sender, TShiftState Shift, int X, int Y);
    void mapClick(QObject *Sender);
    void Timer3Timer(QObject *Sender);
    void Timer4Timer(QObject *Sender);
    // The marker's blink rests while the window is hidden or minimized, where nobody sees it,
    // and starts again in its shown second when the window shows.
    void FollowMarkerBlink();

    // --- Coordinate lists and time zone (CoordinateLists.cpp) ---
    // The items of the lists, as the form fills them: ListLat1 89°N .. 00°N, 00°S .. 89°S,
    // ListLong1 180°W .. 00°W, 00°E .. 180°E, ListLat2 and ListLong2 the hundredths, ListBox3 the
    // zones (and, in FormDescription.cpp, ListBox1 the years 1600..2999 and ListBox2 the months).
    static QStringList LatitudeItems();
    static QStringList LongitudeItems();
    static QStringList HundredthItems();
    static QStringList TimeZoneItems();
    // The item of ListLat1 (ListLong1) for whole degrees, with the side of a zero.
    static int LatitudeIndex(int Degrees, bool ZeroSouth);
    static int LongitudeIndex(int Degrees, bool ZeroEast);
    static QStringList YearItems();
    static QStringList MonthItems();
    // Value (not negative) in decimal with at least Digits digits, then Suffix: an item of the
    // long number lists, made in one allocation.
    static QString NumberItem(int Value, int Digits, QStringView Suffix = {});
    void ListLat1Click(QObject *Sender);
    void ListLat2Click(QObject *Sender);
    void ListLong1Click(QObject *Sender);
    void ListLong2Click(QObject *Sender);
    void ListBox3Click(QObject *Sender);
    void ChecksommarClick(QObject *Sender);
    void Check05Click(QObject *Sender);
    // The time-zone item after "+12": the system's zone, with its summer time.
    static constexpr int SystemZoneItem = 25;
    // The tooltip and screen-reader description of that item: the zone's name.
    static QString SystemZoneDescription();
    bool SystemZoneChosen() const;
    // The offset in hours east of Greenwich that the window's times use at a UT instant: the
    // system's zone gives each instant its own, summer time included.
    std::function<long double(TDateTime UT)> ShownZone() const;
    // Enables the summer-time and half-hour boxes for a fixed zone; the system's zone has its
    // own summer time.
    void ShowZoneChoice();
    // Recomputes the calendar's data of the selected day in the chosen zone. With the system's
    // zone the offsets are those of the selected day, and TimeZoneOffset becomes the one in
    // force at its end.
    void UpdateCalendarInZone();

    // --- Tray behaviour (TrayBehaviour.cpp) ---
    void Button2Click(QObject *Sender);
    // The notification area came or went: a window hidden there while it went shows minimized.
    void TrayAreaChanged();
    void Open1Click(QObject *Sender);
    void Close1Click(QObject *Sender);
    void Button3Click(QObject *Sender);
    void Timer2Timer(QObject *Sender);

    // --- The view of the Moon (MoonView.cpp) ---
    void CreateViewMenu();
    void NorthUp1Click(QObject *Sender);
    void Automatic1Click(QObject *Sender);
    void InTheSky1Click(QObject *Sender);
    // Sets the view, its preference line and the turns.
    void SetMoonView(TMoonView View);
    // Turns the phase pictures, the symbols and the tray icon for the view, the place and the
    // day of the phase display, and checks the view's menu item.
    void ShowMoonView();
    // Shows phase icon Picture of the day Date in the notification area, turned for the view.
    void ShowTrayPhase(int Picture, TDateTime Date);

    // --- Public holidays in the calendar (HolidayChoice.cpp) ---
    // The calendar's context menu: "No holidays" and the sixteen states, one of them checked.
    TPopupMenu *PopupHolidays = nullptr;
    // Its items by TGermanState; the last, gsNone, is "No holidays".
    std::array<TMenuItem *, 17> HolidayItems{};
    void HolidaysClick(QObject *Sender);
    // Shows the public holidays of State (none for gsNone) in the calendar, at the window's place.
    void ApplyHolidayState(TGermanState State);

    // --- Rise and set captions ---
    // A rise or set instant as a time of day in the system's long time format, or "--:--:--"
    // when there is no such event that day.
    static QString FormatRiseSet(TDateTime Value);
    // Sets uppgang, nedgang, soluppgang and solnedgang from the calendar's values.
    void ShowRiseSetTimes();

protected:
    void showEvent(QShowEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    TPreferenceFile Preferences; // where LoadPreferences reads and Save writes
    bool MarkerBlinkResting = false;
    // The form description (FormDescription.cpp) holds every control: BuildControls creates them
    // into their members, NameControls gives them their names and descriptions for screen
    // readers, ConnectEvents wires their events to the handlers.
    void BuildControls();
    void NameControls();
    void ConnectEvents();
    // Settles the form's font family and sizes the captions to their text.
    void FitCaptions();
    // Creates the tray icons and the tray menu and runs their loading step.
    void CreateTrayComponents();
    // Creates the calendar's menu of holidays.
    void CreateHolidayMenu();

    // Steps of the phase display (PhaseDisplay.cpp).
    void HidePhasePictures();
    void ReadSelectedDate();
    void AlignDateLists();
    void ScanMonth(int N);
    void ClearMarks(int N);
};
