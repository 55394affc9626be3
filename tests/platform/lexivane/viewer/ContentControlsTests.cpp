#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/viewer/JQMenuInteractionDelegate.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "support/lexivane/MockBookReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Values = JQBookContentControls::Values;

struct Recorded {
  std::vector<Values> applied;
  JQBookContentControls controls{true, Values{}, Values{}, [this](const Values& values) { applied.push_back(values); }};
};

TEST(ContentControls, SettersKeepToTheAllowedValuesAndApplyEachChange)
{
  Recorded recorded;
  auto& controls = recorded.controls;
  controls.setFont(5);
  EXPECT_EQ(controls.getFont(), 5);
  controls.setFont(9); // no such face: sans serif
  EXPECT_EQ(controls.getFont(), 1);
  controls.setMode(2);
  EXPECT_EQ(controls.getMode(), 2);
  controls.setMode(7);
  EXPECT_EQ(controls.getMode(), 0);
  controls.setLineHeight(1.6);
  EXPECT_EQ(controls.getLineHeight(), 1.5);
  controls.setPageMargin(4.0);
  EXPECT_EQ(controls.getPageMargin(), 5.0);
  controls.setPaginatedView(true);
  EXPECT_TRUE(controls.isViewPaginated());
  controls.setVerticalPageMargins(0, 0);
  controls.setDisablePaginatedScroll(true);
  controls.setPaginationColumnsMode(1);
  ASSERT_EQ(recorded.applied.size(), 10u);
  EXPECT_EQ(recorded.applied.back().paginationColumnsMode, 1);
  EXPECT_EQ(recorded.applied.back().verticalMarginTop, 0);
  EXPECT_TRUE(recorded.applied.back().disablePaginatedScroll);
}

TEST(ContentControls, SetAllAppliesOnceAndResetReturnsToThePublishersDefaults)
{
  Values defaults;
  defaults.font = 2;
  defaults.lineHeight = 2.0;
  std::vector<Values> applied;
  JQBookContentControls controls(true, defaults, defaults, [&](const Values& values) { applied.push_back(values); });
  controls.setAll(4, 1.5, 2.5, 3, true);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(controls.getFont(), 4);
  EXPECT_EQ(controls.getLineHeight(), 1.5);
  EXPECT_EQ(controls.getPageMargin(), 2.5);
  EXPECT_EQ(controls.getMode(), 3);
  EXPECT_TRUE(controls.isViewPaginated());
  controls.resetAllToDefault();
  EXPECT_EQ(controls.values(), defaults);
  EXPECT_EQ(applied.size(), 2u);
}

TEST(PopupMenuLocation, DismissalStopsTheViewersTrackingOnce)
{
  int dismissed = 0;
  JQPopupMenuLocation location(nullptr, NSRect(10, 20, 30, 40), [&] { ++dismissed; });
  EXPECT_EQ(location.view(), nullptr);
  EXPECT_EQ(location.targetRect(), NSRect(10, 20, 30, 40));
  EXPECT_TRUE(location.menuIsVisible());
  location.popupWasDismissed();
  location.popupWasDismissed();
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(location.wasDismissed());
  EXPECT_FALSE(location.menuIsVisible());
}

TEST(BookOpenError, NamesItsCase)
{
  EXPECT_STREQ(BookOpenError::contentCorrupted().what(), "BookOpenError.contentCorrupted");
  EXPECT_STREQ(BookOpenError::other("no spine").what(), "BookOpenError.other(no spine)");
  EXPECT_EQ(BookOpenError::other("no spine").text(), "no spine");
}

TEST(MockBookReader, StandsInForTheViewer)
{
  testing::NiceMock<MockBookReader> reader;
  EXPECT_CALL(reader, clearNavigationHistory(testing::A<JQBookReaderProtocol::OnScroll>()));
  JQBookReaderProtocol& protocol = reader;
  protocol.clearNavigationHistory(JQBookReaderProtocol::OnScroll{true});
}

} // namespace
