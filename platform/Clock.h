// The clock seam: the current local date and time as a TDateTime; tests fix it.
#pragma once

#include "core/DateTime.h"

#include <functional>

TDateTime Now();
// Replaces the clock (tests); an empty function restores the system clock.
void SetClock(std::function<TDateTime()> Clock);
