// A clock source whose time and locale the test sets by hand: 6 December 2010, 23:05:09, in
// US English unless changed.
#pragma once

#include <QDateTime>
#include <QLocale>

#include "clock_source.h"

namespace vesperdial::testing {

class ManualClock final : public ClockSource {
 public:
  QDateTime LocalTime() const override { return now; }
  QLocale Locale() const override { return locale; }
  QDateTime now{QDate(2010, 12, 6), QTime(23, 5, 9)};
  QLocale locale{QLocale::English, QLocale::UnitedStates};
};

}  // namespace vesperdial::testing
