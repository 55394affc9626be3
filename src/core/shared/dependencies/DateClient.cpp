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

const DateClient& DependencyValues::date() const { return get<DateClient>(); }

void DependencyValues::setDate(DateClient value) { set(std::move(value)); }
