#include "platform/dependencies/CalendarDependency.h"
#include "platform/dependencies/Dependency.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/WithDependencies.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

namespace {

struct Holder {
  DEPENDENCY(Calendar, calendar);
};

TEST(CalendarDependency, EveryContextGivesTheGregorianCalendarOfTheSystemsTimeZone)
{
  const std::string zone = Calendar::current().timeZoneIdentifier();
  ASSERT_FALSE(zone.empty());
  for (RunContext context : {RunContext::live, RunContext::test, RunContext::preview}) {
    InContext in(context);
    DependencyValues::resetCachesForTesting();
    const Calendar& current = calendar(DependencyValues());
    EXPECT_EQ(current.identifier(), Calendar::Identifier::gregorian);
    EXPECT_EQ(current.timeZoneIdentifier(), zone);
  }
  DependencyValues::resetCachesForTesting();
}

TEST(CalendarDependency, AHolderSeesTheCalendarItsScopeGave)
{
  const auto holder = withDependencies([](DependencyValues& values) { setCalendar(values, Calendar("Asia/Tokyo")); },
                                       [] { return std::make_shared<Holder>(); });
  EXPECT_EQ(holder->calendar().timeZoneIdentifier(), "Asia/Tokyo");
  EXPECT_EQ(Holder().calendar(), Calendar::current());
}

TEST(Calendar, MonthsMoveTheWallClockTimeAndClampTheDayInTheCalendarsZone)
{
  struct Case {
    const char* zone;
    const char* from;
    int months;
    const char* to;
  };
  const Case cases[] = {
      {"UTC", "2024-03-31T12:00:00Z", -1, "2024-02-29T12:00:00Z"},
      {"UTC", "2023-03-31T12:00:00Z", -1, "2023-02-28T12:00:00Z"},
      {"UTC", "2024-01-15T08:30:00.250Z", -1, "2023-12-15T08:30:00.250Z"},
      {"UTC", "2024-01-31T00:00:00Z", 1, "2024-02-29T00:00:00Z"},
      // 1 April 01:30 in Tokyo is still 31 March in UTC: the zone decides the month.
      {"Asia/Tokyo", "2024-03-31T16:30:00Z", -1, "2024-02-29T16:30:00Z"},
      {"Europe/Berlin", "2024-04-15T10:00:00Z", -1, "2024-03-15T11:00:00Z"}, // across the clock change
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.from);
    const auto moved = Calendar(c.zone).dateByAddingMonths(c.months, *Date::fromISO8601(c.from));
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, *Date::fromISO8601(c.to)) << moved->iso8601String(true);
  }
}

} // namespace
