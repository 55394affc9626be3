// The recent activity row: which cards and link a list shows, the link's page, focus
// reports and the options popup closed on scrolling.
#include "../HomeSections.h"
#include "ui/dialogs/QuestionSheetTestSupport.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NoGrowWrappingTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSViewController.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

namespace {

using namespace HomeSections;

LibraryCoordinator::BookList recentBooks(int count)
{
  LibraryCoordinator::BookList list;
  for (int i = 0; i < count; ++i)
    list.push_back(bookViewModelOf("b" + std::to_string(i)));
  return list;
}

class CountingPopup : public PopupWindows {
public:
  CountingPopup() : PopupWindows(PopupWindowStyle::nonModal, make<NSViewController>(NSCoder{}), "More Options") {}
  void close() override { ++closes; }
  int closes = 0;
};

class MenuWithPopup : public BookOptionsMenuCoordinator {
public:
  std::shared_ptr<PopupWindows> currentPopup() const override { return popup; }
  std::shared_ptr<CountingPopup> popup;
};

struct Row {
  Row()
  {
    registerUIKitScenes();
    registerLibraryPageScenes();
    row = instantiateControllerOrFail<RecentActivityViewController>(*make<NSStoryboard>("Home"));
    row->loadViewIfNeeded();
    row->view()->setFrame({0, 0, 1000, 300});
    host.kit.add(row->view());
    row->configure(host.model, host.library, menu);
    row->view()->layoutSubtreeIfNeeded();
  }
  // View All Books, first card, second card: shown or not.
  std::vector<bool> shown() const
  {
    return {!row->viewAllButton()->isHidden(), !row->firstCardView()->isHidden(),
            !row->secondCardView()->isHidden()};
  }

  Host host;
  std::shared_ptr<MenuWithPopup> menu = std::make_shared<MenuWithPopup>();
  std::shared_ptr<RecentActivityViewController> row;
};

TEST(RecentActivityViewController, TheListDecidesTheCardsAndTheLink)
{
  struct Case {
    std::optional<int> count;
    std::vector<bool> shown;
  } cases[] = {
      {std::nullopt, {false, false, false}}, {0, {false, false, false}}, {1, {false, true, false}},
      {2, {false, true, true}},              {3, {true, true, true}},    {7, {true, true, true}},
  };
  Row row;
  EXPECT_EQ(row.shown()[1], false) << "no list yet";
  EXPECT_EQ(row.row->headerLabel()->stringValue(), "Recent Activity");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count ? std::to_string(*c.count) : "none");
    std::optional<LibraryCoordinator::BookList> list;
    if (c.count)
      list = recentBooks(*c.count);
    row.host.library->unfilteredBooklist.onNext(list);
    EXPECT_EQ(row.shown(), c.shown);
    if (c.count >= 1) {
      EXPECT_EQ(row.row->firstBookViewModel(), list->at(0));
      EXPECT_EQ(row.row->firstCardVC().bookViewModel(), list->at(0)) << "the card shows it";
    }
    EXPECT_EQ(row.row->secondBookViewModel() != nullptr, c.count >= 2);
  }
}

TEST(RecentActivityViewController, ViewAllBooksLeadsToMyLibraryAndConfiguringTwiceBindsOnce)
{
  Row row;
  row.row->configure(row.host.model, row.host.library, row.menu);
  row.host.library->unfilteredBooklist.onNext(recentBooks(3));
  int tabs = 0;
  Cancellables kept;
  row.host.model->selectedTab.publisher().sink([&](Tab) { ++tabs; }).store(kept);
  clickButton(*row.row->viewAllButton());
  settle(1);
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::myLibrary);
  EXPECT_EQ(tabs, 2) << "the current tab, then one selection";
}

TEST(RecentActivityViewController, WithoutACoordinatorNoListIsFollowed)
{
  Row row;
  row.row->configure(row.host.model, nullptr, row.menu);
  row.host.library->unfilteredBooklist.onNext(recentBooks(2));
  EXPECT_EQ(row.shown(), (std::vector<bool>{false, false, false}));
  clickButton(*row.row->viewAllButton());
  settle(1);
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::home);
}

TEST(RecentActivityViewController, FocusInACardReportsItsBookAndLeavingReportsNone)
{
  Row row;
  const auto list = recentBooks(2);
  row.host.library->unfilteredBooklist.onNext(list);
  std::vector<bool> focus;
  std::vector<std::shared_ptr<BookViewModel>> focused;
  Cancellables kept;
  row.row->focusChange().sink([&](bool f) { focus.push_back(f); }).store(kept);
  row.row->focusedBookChange().sink([&](const std::shared_ptr<BookViewModel>& b) { focused.push_back(b); }).store(kept);
  const auto& window = row.host.kit.window;
  window->makeFirstResponder(row.row->secondCardVC().continueReadingButton());
  window->makeFirstResponder(row.row->viewAllButton());
  EXPECT_EQ(focus, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(focused, (std::vector<std::shared_ptr<BookViewModel>>{list[1], nullptr}));
}

TEST(RecentActivityViewController, ScrollingClosesAnOpenOptionsPopup)
{
  Row row;
  row.row->closeOptionsMenu();
  row.menu->popup = std::make_shared<CountingPopup>();
  row.row->closeOptionsMenu();
  EXPECT_EQ(row.menu->popup->closes, 1);
}

} // namespace
