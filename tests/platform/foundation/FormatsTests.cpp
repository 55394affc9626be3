// Numbers, dates, names of languages, initials and the file-name ordering, each as a
// table of the figures the screens show.
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedCompare.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/PersonNameComponentsFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string format(NumberFormatter::Style style, double number, const char* locale = "en_US",
                   std::optional<int> minimum = {}, std::optional<int> maximum = {})
{
  NumberFormatter formatter;
  formatter.numberStyle = style;
  formatter.locale = Locale(locale);
  formatter.minimumFractionDigits = minimum;
  formatter.maximumFractionDigits = maximum;
  return formatter.string(number).value_or("<none>");
}

} // namespace

TEST(NumberFormatterTest, OrdinalsInEnglishFromFirstToTwentyThird)
{
  const char* expected[] = {"1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",
                            "9th",  "10th", "11th", "12th", "13th", "14th", "15th", "16th",
                            "17th", "18th", "19th", "20th", "21st", "22nd", "23rd"};
  for (int n = 1; n <= 23; ++n)
    EXPECT_EQ(format(NumberFormatter::Style::ordinal, n), expected[n - 1]) << n;
  EXPECT_EQ(format(NumberFormatter::Style::ordinal, 101), "101st");
  EXPECT_EQ(format(NumberFormatter::Style::ordinal, 111), "111th");
}

TEST(NumberFormatterTest, OrdinalsFollowTheLocale)
{
  EXPECT_EQ(format(NumberFormatter::Style::ordinal, 1, "fr_FR"), "1er");
  EXPECT_EQ(format(NumberFormatter::Style::ordinal, 2, "fr_FR"), "2e");
  EXPECT_EQ(format(NumberFormatter::Style::ordinal, 3, "de_DE"), "3.");
}

TEST(LocaleTest, TheEnvironmentNamesTheLocaleWithoutItsCodeset)
{
  struct Case {
    const char* all;
    const char* lang;
    const char* expected;
  };
  // A container's usual LANG=C.UTF-8 once gave ICU's root locale: "2th Edition".
  const Case cases[] = {{nullptr, "C.UTF-8", "en_US"}, {nullptr, "de_DE.UTF-8", "de_DE"},
                        {nullptr, "fr_FR@euro", "fr_FR"}, {"POSIX", "en_GB.UTF-8", "en_GB"},
                        {"", "", "en_US"}, {nullptr, nullptr, "en_US"}};
  const auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto put = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const auto all = keep("LC_ALL"), messages = keep("LC_MESSAGES"), lang = keep("LANG");
  unsetenv("LC_MESSAGES");
  for (const auto& c : cases) {
    put("LC_ALL", c.all);
    put("LANG", c.lang);
    EXPECT_EQ(Locale::fromEnvironment().identifier(), c.expected) << (c.lang ? c.lang : "(none)");
  }
  put("LC_ALL", "");
  put("LANG", "C.UTF-8");
  NumberFormatter formatter;
  formatter.numberStyle = NumberFormatter::Style::ordinal;
  formatter.locale = Locale::fromEnvironment();
  EXPECT_EQ(formatter.string(2).value_or(""), "2nd");
  put("LC_ALL", all ? all->c_str() : nullptr);
  put("LC_MESSAGES", messages ? messages->c_str() : nullptr);
  put("LANG", lang ? lang->c_str() : nullptr);
}

TEST(NumberFormatterTest, OneFractionDigitRoundsHalfToEven)
{
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {{1, "1.0"},     {1.5, "1.5"},   {1.25, "1.2"}, {1.35, "1.4"}, {1.45, "1.4"},
                        {2.25, "2.2"},  {2.75, "2.8"},  {0.05, "0.0"}, {0.15, "0.2"}, {1.251, "1.3"},
                        {9.95, "10.0"}, {0.95, "1.0"},  {4, "4.0"},    {-1.25, "-1.2"}, {-0.04, "0.0"},
                        {3.05, "3.0"},  {0.749, "0.7"}, {1234.45, "1,234.4"}};
  for (const auto& c : cases)
    EXPECT_EQ(format(NumberFormatter::Style::decimal, c.number, "en_US", 1, 1), c.text) << c.number;
  EXPECT_EQ(format(NumberFormatter::Style::decimal, 1.25, "de_DE", 1, 1), "1,2");
}

TEST(NumberFormatterTest, RoundedHalfEvenAtWholeNumbersAndScales)
{
  struct Case {
    double number;
    int digits;
    int scale;
    const char* text;
  };
  const Case cases[] = {{0.5, 0, 0, "0"},       {1.5, 0, 0, "2"},       {2.5, 0, 0, "2"},     {-2.5, 0, 0, "-2"},
                        {3.5, 0, 0, "4"},       {0.0001, 2, 0, "0.00"}, {-0.001, 2, 0, "0.00"}, {0.455, 0, 2, "46"},
                        {0.445, 0, 2, "44"},    {0.125, 2, 0, "0.12"},  {1e20, 0, 0, "100000000000000000000"},
                        {123.456, 0, -1, "12"}, {5e-324, 3, 0, "0.000"}};
  for (const auto& c : cases)
    EXPECT_EQ(roundedHalfEven(c.number, c.digits, c.scale).value_or("<none>"), c.text) << c.number;
  EXPECT_FALSE(roundedHalfEven(std::numeric_limits<double>::infinity(), 1));
  EXPECT_FALSE(roundedHalfEven(std::numeric_limits<double>::quiet_NaN(), 1));
}

TEST(NumberFormatterTest, PercentAndGroupedDecimalsFollowTheLocale)
{
  struct Case {
    NumberFormatter::Style style;
    double number;
    const char* locale;
    const char* text;
  };
  const Case cases[] = {
      {NumberFormatter::Style::percent, 0.456, "en_US", "46%"},
      {NumberFormatter::Style::percent, 0.455, "en_US", "46%"},
      {NumberFormatter::Style::percent, 0.445, "en_US", "44%"},
      {NumberFormatter::Style::percent, 1, "en_US", "100%"},
      {NumberFormatter::Style::percent, 0, "en_US", "0%"},
      {NumberFormatter::Style::percent, 0.456, "de_DE", "46\u00a0%"},
      {NumberFormatter::Style::percent, 0.456, "fr_FR", "46\u00a0%"},
      {NumberFormatter::Style::decimal, 1234, "en_US", "1,234"},
      {NumberFormatter::Style::decimal, 1234567, "en_US", "1,234,567"},
      {NumberFormatter::Style::decimal, 0, "en_US", "0"},
      {NumberFormatter::Style::decimal, 1234, "de_DE", "1.234"},
      {NumberFormatter::Style::decimal, 1234, "fr_FR", "1\u202f234"},
      {NumberFormatter::Style::decimal, 2.5, "en_US", "2.5"},
      {NumberFormatter::Style::none, 1234.5, "en_US", "1234"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format(c.style, c.number, c.locale), c.text) << c.number << " " << c.locale;
  EXPECT_EQ(NumberFormatter().string(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(LocaleTest, NamesOfLanguagesAndRegionsInTenLocales)
{
  struct Case {
    const char* locale;
    const char* french;
    const char* unitedStates;
  };
  const Case cases[] = {
      {"en_US", "French", "United States"},
      {"en_GB", "French", "United States"},
      {"fr_FR", "français", "États-Unis"},
      {"de_DE", "Französisch", "Vereinigte Staaten"},
      {"es_ES", "francés", "Estados Unidos"},
      {"it_IT", "francese", "Stati Uniti"},
      {"pt_BR", "francês", "Estados Unidos"},
      {"nl_NL", "Frans", "Verenigde Staten"},
      {"ja_JP", "フランス語", "アメリカ合衆国"},
      {"zh_CN", "法语", "美国"},
  };
  for (const auto& c : cases) {
    const Locale locale(c.locale);
    EXPECT_EQ(locale.localizedString("fr").value_or("<none>"), c.french) << c.locale;
    EXPECT_EQ(locale.localizedStringForRegionCode("US").value_or("<none>"), c.unitedStates) << c.locale;
  }
}

TEST(LocaleTest, UnknownCodesHaveNoName)
{
  const Locale english("en-US");
  EXPECT_EQ(english.identifier(), "en_US");
  EXPECT_EQ(english.languageCode(), "en");
  EXPECT_EQ(english.regionCode(), "US");
  EXPECT_EQ(Locale("fr").regionCode(), std::nullopt);
  EXPECT_EQ(english.localizedString("qqq"), std::nullopt);
  EXPECT_EQ(english.localizedString(""), std::nullopt);
  EXPECT_EQ(english.localizedString("e n"), std::nullopt);
  EXPECT_EQ(english.localizedStringForRegionCode("QQ"), std::nullopt);
  EXPECT_EQ(english.localizedStringForRegionCode("GB").value_or(""), "United Kingdom");
}

TEST(LocaleTest, CurrentIsEnglishUnderTestUntilOverridden)
{
  EXPECT_EQ(Locale::current().identifier(), "en_US");
  Locale::overrideCurrent(Locale("fr_CA"));
  EXPECT_EQ(Locale::current().identifier(), "fr_CA");
  EXPECT_EQ(NumberFormatter().locale.identifier(), "fr_CA");
}

TEST(DateFormatterTest, FixedPatternsAndStyles)
{
  const Date afternoon = *Date::fromISO8601("2024-03-05T14:07:00Z");
  const Date midnight = *Date::fromISO8601("2024-12-31T00:30:00Z");
  struct Case {
    Date date;
    const char* pattern;
    DateFormatter::Style dateStyle;
    const char* locale;
    const char* zone;
    bool fixedAmPm;
    const char* text;
  };
  using S = DateFormatter::Style;
  const Case cases[] = {
      {afternoon, "MM/dd/yy 'at' h:mm a", S::none, "en_US", "UTC", false, "03/05/24 at 2:07 PM"},
      {midnight, "MM/dd/yy 'at' h:mm a", S::none, "en_US", "UTC", false, "12/31/24 at 12:30 AM"},
      {afternoon, "hh:mma", S::none, "en_US", "UTC", true, "02:07PM"},
      {midnight, "hh:mma", S::none, "en_US", "UTC", true, "12:30AM"},
      {afternoon, "hh:mma", S::none, "ko_KR", "UTC", true, "02:07PM"},
      {afternoon, "hh:mma", S::none, "en_US", "America/New_York", true, "09:07AM"},
      {midnight, "MM/dd/yy", S::none, "en_US", "America/New_York", false, "12/30/24"},
      {afternoon, "", S::medium, "en_US", "UTC", false, "Mar 5, 2024"},
      {afternoon, "", S::medium, "de_DE", "UTC", false, "05.03.2024"},
      {afternoon, "", S::medium, "fr_FR", "UTC", false, "5 mars 2024"},
  };
  for (const auto& c : cases) {
    DateFormatter formatter;
    formatter.dateFormat = c.pattern;
    formatter.dateStyle = c.dateStyle;
    formatter.locale = Locale(c.locale);
    formatter.timeZone = c.zone;
    if (c.fixedAmPm) {
      formatter.amSymbol = "AM";
      formatter.pmSymbol = "PM";
    }
    EXPECT_EQ(formatter.string(c.date), c.text) << c.pattern << " " << c.locale;
  }
  EXPECT_EQ(DateFormatter().string(afternoon), "");
}

TEST(DateFormatterTest, AFormatterChangedBetweenDatesWritesEachWithItsSettingsOfThatMoment)
{
  // Prepared formatters are reused: a change of any setting must not meet an earlier one.
  const Date afternoon = *Date::fromISO8601("2024-03-05T14:07:00Z");
  DateFormatter formatter;
  formatter.locale = Locale("en_US");
  formatter.timeZone = "UTC";
  formatter.dateFormat = "hh:mma";
  std::vector<std::string> written;
  written.push_back(formatter.string(afternoon));
  formatter.amSymbol = "am";
  formatter.pmSymbol = "pm";
  written.push_back(formatter.string(afternoon));
  formatter.timeZone = "America/New_York";
  written.push_back(formatter.string(afternoon));
  formatter.dateFormat = "MM/dd/yy";
  written.push_back(formatter.string(afternoon));
  formatter.dateFormat = "hh:mma";
  formatter.timeZone = "UTC";
  formatter.amSymbol.reset();
  formatter.pmSymbol.reset();
  written.push_back(formatter.string(afternoon));
  EXPECT_EQ(written, (std::vector<std::string>{"02:07PM", "02:07pm", "09:07am", "03/05/24", "02:07PM"}));
}

TEST(PersonNameComponentsFormatterTest, InitialsOfGivenAndFamilyName)
{
  struct Case {
    const char* name;
    const char* initials;
  };
  const Case cases[] = {
      {"Ada Lovelace", "AL"},        {"Ada King Lovelace", "AL"}, {"Madonna", "M"},
      {"Dr. Jane Smith", "JS"},      {"John Smith Jr.", "JS"},    {"  ada   lovelace ", "al"},
      {"E\u0301mile Zola", "E\u0301Z"}, {"李 小龍", "李小"},        {"Dr.", "D"},
  };
  const PersonNameComponentsFormatter formatter;
  for (const auto& c : cases) {
    const auto components = formatter.personNameComponents(c.name);
    ASSERT_TRUE(components) << c.name;
    EXPECT_EQ(formatter.string(*components), c.initials) << c.name;
  }
  EXPECT_EQ(formatter.personNameComponents(""), std::nullopt);
  EXPECT_EQ(formatter.personNameComponents("   - "), std::nullopt);
  const auto parts = formatter.personNameComponents("Mrs Ada King Lovelace III");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->namePrefix, "Mrs");
  EXPECT_EQ(parts->givenName, "Ada");
  EXPECT_EQ(parts->middleName, "King");
  EXPECT_EQ(parts->familyName, "Lovelace");
  EXPECT_EQ(parts->nameSuffix, "III");
}

TEST(LocalizedCompareTest, SortsLikeAFileManager)
{
  std::vector<std::string> labels = {"Item 10", "item 9", "Item 1", "banana", "Apple", "a10", "a2", "Zebra", "Ökonomie"};
  std::stable_sort(labels.begin(), labels.end(), [](const std::string& a, const std::string& b) {
    return localizedStandardCompare(a, b) == ComparisonResult::orderedAscending;
  });
  const std::vector<std::string> expected = {"a2", "a10", "Apple", "banana", "Item 1", "item 9", "Item 10", "Ökonomie", "Zebra"};
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(localizedStandardCompare("apple", "Apple"), ComparisonResult::orderedSame);
  EXPECT_EQ(localizedStandardCompare("Item 9", "Item 10"), ComparisonResult::orderedAscending);
  EXPECT_EQ(localizedStandardCompare("b", "a"), ComparisonResult::orderedDescending);
  EXPECT_EQ(localizedStandardCompare("", ""), ComparisonResult::orderedSame);
}
