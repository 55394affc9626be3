// The library toolbar with and without the store, and the icons of the library
// window's destinations.
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryToolbar.h"
#include "core/mac/controllers/Home Redesign/Shelfs/TabIcon.h"

#include "core/mac/ui/declarative/ToolbarButtonView.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryToolbar, WithTheStoreADividerAndTheStoreButtonStandAtTheTrailingEdge)
{
  auto window = make<NSWindow>(NSRect{0, 0, 600, 100});
  window->makeKeyAndOrderFront({});
  struct Case {
    bool shopNowEnabled;
    std::size_t items;
  } cases[] = {{false, 0}, {true, 2}};
  for (const auto& c : cases) {
    int taps = 0;
    auto host = make<NSHostingView>(std::make_shared<LibraryToolbar>([&taps] { ++taps; }, c.shopNowEnabled));
    window->contentView()->addSubview(host);
    host->setFrame({0, 0, 600, std::max<CGFloat>(1, host->intrinsicContentSize().height)});
    const auto row = host->hostedView();
    ASSERT_EQ(row->subviews().size(), c.items);
    if (!c.shopNowEnabled) {
      EXPECT_EQ(host->intrinsicContentSize().height, 0) << "an empty strip";
      continue;
    }
    const auto divider = std::dynamic_pointer_cast<ShapeView>(row->subviews()[0]);
    const auto store = std::dynamic_pointer_cast<ToolbarButtonView>(row->subviews()[1]);
    ASSERT_TRUE(divider && store);
    EXPECT_EQ(store->frame().maxX(), 600) << "at the trailing edge";
    EXPECT_LT(divider->frame().maxX(), store->frame().minX()) << "the divider before the button";
    EXPECT_EQ(store->title(), "Store");
    EXPECT_EQ(store->button()->toolTip(), "Visit our online store");
    EXPECT_EQ(store->maxLines(), 1);
    EXPECT_EQ(store->iconSize(), 22);
    TestEvents::click(*store->button(), {4, 4});
    EXPECT_EQ(taps, 1);
  }
}

TEST(Tab, HomeExploreAndSearchHaveIconsTheShelvesNone)
{
  for (const auto tab : {Tab::home, Tab::explore, Tab::search})
    EXPECT_TRUE(icon(tab)) << title(tab);
  EXPECT_NE(icon(Tab::home), NSImage::imageNamed("home_icon")) << "tinted";
  EXPECT_FALSE(icon(Tab::myLibrary));
  EXPECT_FALSE(icon(Tab::favorites));
}

} // namespace
