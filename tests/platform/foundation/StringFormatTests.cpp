#include "platform/foundation/StringFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FormatCase {
  std::string format;
  std::vector<FormatArgument> arguments;
  std::string expected;
};

class StringFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(StringFormat, Substitutes)
{
  const auto& c = GetParam();
  EXPECT_EQ(String::formatArguments(c.format, c.arguments), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringFormat,
    testing::Values(
        FormatCase{"%@ window opened", {"Library"}, "Library window opened"},
        FormatCase{"%s unable to get Lexivane locations", {"reader"}, "reader unable to get Lexivane locations"},
        FormatCase{"%d of %ld, %lld", {3, 40L, -5LL}, "3 of 40, -5"},
        FormatCase{"%u %x %X", {7u, 255, 255}, "7 ff FF"},
        FormatCase{"%f|%.1f|%.0f|%.3f", {1.5, 2.25, 2.5, 1.0 / 3}, "1.500000|2.2|2|0.333"},
        FormatCase{"%5.1f|%-4d|%03d", {3.14159, 7, 7}, "  3.1|7   |007"},
        FormatCase{"100%% of %@", {"it"}, "100% of it"},
        FormatCase{"error adding deck: %{public}@", {"disk full"}, "error adding deck: disk full"},
        FormatCase{"%{private}s and %{public}d", {"secret", 4}, "secret and 4"},
        FormatCase{"%2$@ before %1$@", {"one", "two"}, "two before one"},
        FormatCase{"%@ and %@", {1.5, 42}, "1.5 and 42"},
        FormatCase{"%d", {"text"}, "text"},
        FormatCase{"%.1f", {3}, "3.0"},
        FormatCase{"%@ then %@", {"only"}, "only then %@"},
        FormatCase{"100% sure, 50%", {}, "100% sure, 50%"},
        FormatCase{"%{public unterminated", {"x"}, "%{public unterminated"},
        FormatCase{"%99999d", {1}, "%99999d"},
        FormatCase{"%llu", {18446744073709551615ull}, "18446744073709551615"},
        FormatCase{"%s", {static_cast<const char*>(nullptr)}, "(null)"}));

// The system log's markers: privacy forms are dropped; %{bool}d names the truth value.
INSTANTIATE_TEST_SUITE_P(
    LogMarkers, StringFormat,
    testing::Values(
        FormatCase{"%{sensitive}s unable to fetch explore flag - %s", {"UserViewModel", "offline"},
                   "UserViewModel unable to fetch explore flag - offline"},
        FormatCase{"%{private, sensitive}@|%{public}s", {"a", "b"}, "a|b"},
        FormatCase{"Explore flag set to %{bool}d", {true}, "Explore flag set to true"},
        FormatCase{"Explore flag set to %{bool}d", {false}, "Explore flag set to false"},
        FormatCase{"%{bool}d %{bool}d %{bool}d", {0, -1, 2u}, "false true true"},
        FormatCase{"%{bool}d", {"text"}, "text"},
        FormatCase{"%{bool}s and %d", {1, true}, "1 and 1"},
        FormatCase{"%2${bool}d %1$d", {0, 1}, "true 0"},
        FormatCase{"%{bool}d", {}, "%{bool}d"}));

TEST(StringFormatVariadic, TakesArgumentsDirectly)
{
  const std::string name = "Emma";
  EXPECT_EQ(String::format("%@ has %d pages (%.1f%%)", name, 320, 12.34), "Emma has 320 pages (12.3%)");
  EXPECT_EQ(String::format("no arguments %@"), "no arguments %@");
}

} // namespace
