#include "core/shared/analytics/AnalyticsEvent.h"
#include "core/shared/analytics/CrashLogMessage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(AnalyticsCatalogues, EveryNameLeadsBackToItsCase)
{
  std::set<std::string_view> names;
  for (AnalyticsEvent event : allAnalyticsEvents()) {
    EXPECT_EQ(analyticsEvent(name(event)), event) << name(event);
    EXPECT_LE(name(event).size(), 40u) << name(event);
    names.insert(name(event));
  }
  EXPECT_EQ(names.size(), 167u);
  for (CrashLogMessage message : allCrashLogMessages()) {
    EXPECT_EQ(crashLogMessage(name(message)), message) << name(message);
    names.insert(name(message));
  }
  EXPECT_EQ(names.size(), 167u + 25u) << "no breadcrumb shares a name with an event";
}

TEST(AnalyticsCatalogues, NamesAreTheWireNamesAndMatchExactly)
{
  EXPECT_EQ(analyticsEvent("CC_Reset"), AnalyticsEvent::CC_Reset);
  EXPECT_EQ(name(AnalyticsEvent::search_scope_book_TOC), "search_scope_book_TOC");
  EXPECT_EQ(name(AnalyticsEvent::markupEnabled), "markupEnabled");
  EXPECT_EQ(name(AnalyticsEvent::firestore_insufficient_permissions_error).size(), 40u);
  for (const char* text : {"cc_reset", "CC_Reset ", " CC_Reset", "", "CC_RESET", "unknown_event"})
    EXPECT_EQ(analyticsEvent(text), std::nullopt) << '"' << text << '"';

  EXPECT_EQ(crashLogMessage("app_did_become_active"), CrashLogMessage::app_did_become_active);
  EXPECT_EQ(name(CrashLogMessage::reader_prepare_for_popover_presentation_content_controls_tooltip).size(), 64u);
  EXPECT_EQ(crashLogMessage("note_make"), std::nullopt);
}

} // namespace
