#include "core/shared/dependencies/DateClient.h"

#include "platform/dependencies/DependencyValues.h"

std::function<Date()> DateClient::unimplementedNow(Declaration endpoint)
{
  return [endpoint] {
    reportUnimplemented(endpoint);
    return Date();
  };
}

DateClient DependencyKey<DateClient>::liveValue()
{
  static const DateClient shared{.now = [] { return Date::now(); }};
  return shared;
}

const DateClient& date(const DependencyValues& values) { return values.get<DateClient>(); }

void setDate(DependencyValues& values, DateClient client) { values.set(std::move(client)); }
