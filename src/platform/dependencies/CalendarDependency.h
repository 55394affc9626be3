#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/foundation/Calendar.h"

class DependencyValues;

// The registry's built-in `calendar` key: the current calendar (Gregorian in the
// system's time zone) in every context. A test that needs another zone overrides it.
const Calendar& calendar(const DependencyValues& values);
void setCalendar(DependencyValues& values, Calendar value);

template <>
struct DependencyKey<Calendar> {
  static Calendar liveValue() { return Calendar::current(); }
  static Calendar testValue() { return Calendar::current(); }
  static Calendar previewValue() { return Calendar::current(); }
};
