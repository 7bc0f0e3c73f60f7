// The public holidays in the calendar: the calendar's context menu that chooses the state whose
// holidays it shows, and showing them.
#include "app/PreferenceLines.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/PopupMenu.h"

#include <QMenu>

// Builds the calendar's holiday menu and carries a choice made there into the preferences and the
// calendar. HolidayItems ties the steps together: it is indexed by state with gsNone as the last
// slot, which the assertion below holds to. The menu fills it, a click searches it for its sender,
// and applying a state checks the entry found there, so the menu must exist before a state is
// applied.
static_assert(std::tuple_size_v<decltype(TForm1::HolidayItems)> == gsNone + 1);

void TForm1::CreateHolidayMenu() {
    // A child of the window, which it opens over.
    PopupHolidays = new TPopupMenu(this, this);
    PopupHolidays->Menu()->setObjectName(QStringLiteral("PopupHolidays"));
    PopupHolidays->Menu()->setTitle(QStringLiteral("Public holidays"));
    PopupHolidays->Menu()->setAccessibleName(QStringLiteral("Public holidays"));
    auto Add = [this](TGermanState State, const QString &Name, const QString &Caption) {
        TMenuItem *Item =
            PopupHolidays->Add(Name, Caption, [this](QObject *Sender) { HolidaysClick(Sender); });
        Item->SetRadioItem(true);
        HolidayItems[State] = Item;
    };
    Add(gsNone, QStringLiteral("HolidaysNone"), QStringLiteral("No holidays"));
    PopupHolidays->Add(QStringLiteral("N2"), QStringLiteral("-"));
    // The index serves as both enumerator and row of GermanStates, so the two must keep the same
    // order.
    for (int S = 0; S < GermanStateCount; ++S)
        Add(static_cast<TGermanState>(S),
            QStringLiteral("Holidays") + QString::fromLatin1(GermanStates[S].Code),
            QString::fromUtf8(GermanStates[S].Name));
    HolidayItems[gsNone]->SetChecked(true);
    QvCalendar->SetPopupMenu(PopupHolidays);
}

void TForm1::HolidaysClick(QObject *Sender) {
    // The bound includes gsNone, so "No holidays" is found too; a sender that matches no entry
    // changes nothing.
    for (int S = 0; S <= gsNone; ++S)
        if (Sender == HolidayItems[S]) {
            const auto State = static_cast<TGermanState>(S);
            SetPrefLine(HolidayStateLine, HolidayStateLineText(State));
            ApplyHolidayState(State);
            return;
        }
}

// Sets the calendar up for State without touching the preferences, which HolidaysClick writes
// beforehand. With gsNone, coCalcHolidays is taken out of the options and the others stay as they
// were.
void TForm1::ApplyHolidayState(TGermanState State) {
    const bool Shown = State != gsNone;
    TCalendarOptions Options = QvCalendar->CalendarOptions();
    Options = Shown ? Options.With(coCalcHolidays) : Options.Without(coCalcHolidays);
    QvCalendar->SetHolidaysByYear(Shown);
    QvCalendar->SetCalendarOptions(Options);
    // A state moves the calendar to the state's reference place; the window's place stays.
    const float Latitude = QvCalendar->Latitude();
    const float Longitude = QvCalendar->Longitude();
    QvCalendar->SetGermanState(State);
    QvCalendar->SetLatitude(Latitude);
    QvCalendar->SetLongitude(Longitude);
    QvCalendar->UpdateCalendar(static_cast<double>(TimeZoneOffset));
    ShowRiseSetTimes();
    HolidayItems[State]->SetChecked(true);
}
