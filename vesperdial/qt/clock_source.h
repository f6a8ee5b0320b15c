// Where the clock takes the local time and the user's locale from. The program reads the
// system's; tests hand in a fixed time and locale and move the time on by hand.
#pragma once

#include <QDateTime>
#include <QLocale>

namespace vesperdial {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual QDateTime LocalTime() const = 0;
  virtual QLocale Locale() const = 0;
};

class SystemClockSource final : public ClockSource {
 public:
  QDateTime LocalTime() const override { return QDateTime::currentDateTime(); }
  QLocale Locale() const override { return QLocale::system(); }
};

}  // namespace vesperdial
