#include "platform/dependencies/CalendarDependency.h"

#include "platform/dependencies/DependencyValues.h"

const Calendar& calendar(const DependencyValues& values) { return values.get<Calendar>(); }

void setCalendar(DependencyValues& values, Calendar value) { values.set(std::move(value)); }
