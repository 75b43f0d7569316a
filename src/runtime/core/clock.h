#pragma once

#include <QDate>
#include <QDateTime>

namespace rt {

// The program's source of the current time; tests pin it with set_fixed().
class Clock {
 public:
  static QDateTime now();
  static QDate today();

  // Tests only.
  static void set_fixed(const QDateTime& dt);
  static void reset();
};

}  // namespace rt
