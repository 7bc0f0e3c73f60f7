// What a screen reader calls the main window's controls. Captions, buttons and check boxes are
// called by their text (a caption's name follows its text as it changes), so they appear here
// only for a description; pictures and lists have no text and get a name.
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "calendar/QvCalAccessible.h"

#include <QWidget>
#include <stdexcept>
#include <string>

namespace {
struct TAccessibleEntry {
    const char *Name;        // the control's name in the form
    const char *Accessible;  // nullptr: the control's own text
    const char *Description; // nullptr: none
};

// clang-format off
constexpr TAccessibleEntry AccessibleNames[] = {
    {"Image29", "Background", nullptr},
    {"Panel1", "Moon phase", "The Moon as it looks on the chosen day; its menu turns it as seen from the place"},
    {"Button2", nullptr, "Hide the window to the notification area"},
    {"Button3", nullptr, "Close Lunaro"},
    {"ListBox1", "Year", nullptr},
    {"ListBox2", "Month", nullptr},
    {"ListBox3", "Time zone", "Hours from Greenwich"},
    {"ButtonSpara", nullptr, "Save the place, time zone and settings"},
    {"QvCalendar", "Calendar", "Days of the chosen month"},
    {"uppgang", nullptr, "Moon rise time"},
    {"nedgang", nullptr, "Moon set time"},
    {"Image30", "Sun", nullptr},
    {"soluppgang", nullptr, "Sun rise time"},
    {"solnedgang", nullptr, "Sun set time"},
    {"latlong", nullptr, "Chosen latitude and longitude"},
    {"Panelmap", "World map", nullptr},
    {"map", "World map", "Click to choose the place"},
    {"latlongmap", nullptr, "Latitude and longitude under the pointer"},
    {"prick", "Chosen place", nullptr},
    {"Image31", "Latitude", nullptr},
    {"Image32", "Longitude", nullptr},
    {"ListLat1", "Latitude degrees", nullptr},
    {"ListLat2", "Latitude hundredths", nullptr},
    {"ListLong1", "Longitude degrees", nullptr},
    {"ListLong2", "Longitude hundredths", nullptr},
    {"newimg", "New Moon", nullptr},
    {"firstimg", "First Quarter", nullptr},
    {"fullimg", "Full Moon", nullptr},
    {"lastimg", "Last Quarter", nullptr},
    {"newmoon", nullptr, "Day of the New Moon"},
    {"firstq", nullptr, "Day of the First Quarter"},
    {"fullmoon", nullptr, "Day of the Full Moon"},
    {"lastq", nullptr, "Day of the Last Quarter"},
    {"Memospara", "Preference lines", nullptr},
};
// clang-format on
} // namespace

void TForm1::NameControls() {
    // Before any name is set: setting one tells an active screen reader, which asks for the
    // control's interface.
    InstallCalendarAccessibility();
    for (const TAccessibleEntry &E : AccessibleNames) {
        auto *W = findChild<QWidget *>(QString::fromUtf8(E.Name));
        if (!W)
            throw std::logic_error(std::string("form control missing: ") + E.Name);
        if (E.Accessible)
            W->setAccessibleName(QString::fromUtf8(E.Accessible));
        if (E.Description)
            W->setAccessibleDescription(QString::fromUtf8(E.Description));
    }
    // The 28 pictures of the phase panel, one shown at a time.
    for (int N = 1; N <= 28; ++N)
        Image(N)->setAccessibleName(QStringLiteral("Moon phase"));
}
