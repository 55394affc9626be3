#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/controllers/Library/BookOptionsMenuView.h"
#include "core/mac/ui/declarative/MenuItemButton.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint16_t returnKey = 36;

std::shared_ptr<BookViewModel> menuBook(const std::string& identifier)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = identifier;
  return std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields))));
}

void clickMiddle(BookMenuButton& menu)
{
  TestEvents::resetClickCounter();
  TestEvents::click(*menu.circle()->button(), {MouseCircleButton::side / 2, MouseCircleButton::side / 2});
}

} // namespace

TEST(BookMenuButton, EachCardsButtonTogglesItsOwnBooksOptions)
{
  KitWindow kit;
  const auto first = kit.add(make<BookMenuButton>(menuBook("a"), nullptr, false, nullptr));
  const auto second = kit.add(make<BookMenuButton>(menuBook("b"), nullptr, false, nullptr));
  second->setFrameOrigin({100, 0});
  EXPECT_EQ(first->frame().size, (NSSize{32, 32}));
  EXPECT_EQ(first->circle()->frame(), NSMakeRect(4, 4, 24, 24)) << "the circle sits centred";
  EXPECT_EQ(first->circle()->button()->toolTip(), "More Options");
  EXPECT_EQ(first->circle()->baseImage(), NSImage::imageNamed("3-dot_menu"));
  EXPECT_FALSE(first->showingPopover()) << "a new card's options are closed";

  clickMiddle(*first);
  EXPECT_TRUE(first->showingPopover());
  EXPECT_FALSE(second->showingPopover()) << "another card's button is not touched";
  clickMiddle(*first);
  EXPECT_FALSE(first->showingPopover()) << "a second click closes";
  EXPECT_EQ(first->presses(), 2);
  EXPECT_EQ(second->presses(), 0);
  EXPECT_EQ(first->viewModel()->bookid(), "a");
  EXPECT_EQ(second->viewModel()->bookid(), "b");
}

TEST(BookMenuButton, ReturnPressesItWhenItHoldsTheFocus)
{
  KitWindow kit;
  const auto menu = kit.add(make<BookMenuButton>(menuBook("a"), nullptr, false, nullptr));
  kit.window->makeFirstResponder(menu->circle()->focusBridge());
  TestEvents::pressKey(*kit.window, returnKey);
  EXPECT_TRUE(menu->showingPopover());
  EXPECT_EQ(menu->presses(), 1);
  const auto& passed = kit.content->passed;
  EXPECT_EQ(std::count(passed.begin(), passed.end(), "down 36"), 0) << "the key stops at the button";
}

TEST(BookMenuButton, ThePopoverHoldsTheBooksOptionsAndARowClosesItBeforeItActs)
{
  KitWindow kit({600, 400});
  const auto model = menuBook("a");
  model->downloadState() = DownloadState::bookOnDevice();
  const auto menu = kit.add(make<BookMenuButton>(model, nullptr, false, nullptr));
  menu->setFrameOrigin({200, 300});
  clickMiddle(*menu);
  ASSERT_TRUE(menu->popover() && menu->popover()->isShown());
  const auto view = std::dynamic_pointer_cast<BookOptionsMenuView>(menu->popover()->contentViewController()->view());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->rowTitles(), (std::vector<std::string>{"Open book", "Book Details", "Add to Favorites",
                                                         "Check for Book Updates", "View Accessibility Claims",
                                                         "Remove from Device"}));
  model->isFavorite() = true;
  advanceClock(0);
  EXPECT_EQ(view->rowTitles()[2], "Remove from Favorites") << "drawn again at once";

  // Without a library coordinator "Book Details" only closes.
  const auto details = view->rows()[1]->button();
  TestEvents::click(*details, {details->bounds().midX(), details->bounds().midY()});
  advanceClock(0.5);
  EXPECT_FALSE(menu->showingPopover());
  EXPECT_FALSE(menu->popover());
}

TEST(BookMenuButton, TheMenusRowsFollowTheBooksKindAndState)
{
  struct Case {
    const char* name;
    std::optional<DownloadState> state;
    bool sideLoaded;
    bool eBook;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"in the cloud", DownloadState::bookInCloud(), false, true,
       {"Download Book", "Book Details", "Add to Favorites", "View Accessibility Claims"}},
      {"no state yet", std::nullopt, false, true,
       {"Download Book", "Book Details", "Add to Favorites", "View Accessibility Claims"}},
      {"at 40 percent", DownloadState::downloading(0.4f), false, true,
       {"Cancel Download", "Book Details", "Add to Favorites", "View Accessibility Claims"}},
      {"complete", DownloadState::downloading(1.0f), false, true,
       {"Open book", "Book Details", "Add to Favorites", "Check for Book Updates", "View Accessibility Claims",
        "Remove from Device"}},
      {"side-loaded", DownloadState::bookOnDevice(), true, true,
       {"Open book", "Book Details", "Add to Favorites", "View Accessibility Claims", "Remove from Device"}},
      {"not an e-book", DownloadState::bookOnDevice(), false, false, {"Add to Favorites"}},
  };
  for (const auto& k : cases) {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "a";
    fields.kind = k.eBook ? "eBook" : "Online Resource";
    auto mock = std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields)));
    mock->_isSideLoaded = k.sideLoaded;
    const auto model = std::make_shared<BookViewModel>(mock);
    model->downloadState() = k.state;
    const auto view = make<BookOptionsMenuView>(model, nullptr, nullptr, [] {});
    EXPECT_EQ(view->rowTitles(), k.rows) << k.name;
  }
}
