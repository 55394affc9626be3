#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

// An event parameter's value: text, a whole number or a floating-point number.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

// The parameters of one event, by key.
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// A crash-context key holds a text or a Boolean.
using CrashKeyValue = std::variant<std::string, bool>;
