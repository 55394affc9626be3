// The reader's workbook model: its tabs' models, the current tab and the moves it asks
// the viewer for.
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "core/shared/viewmodels/WorkbookBookmarksViewModel.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"

#include "ReaderFixtures.h"

#include <gtest/gtest.h>

namespace {

struct Settled {
  ~Settled() { settle(); }
};

struct Workbook {
  Workbook()
  {
    annotations = std::make_shared<WorkbookAnnotationsViewModel_V2>(book, nullptr, viewer, nullptr);
    model = WorkbookViewModel::make(book, annotations, PublishRelay<void>(), viewer,
                                    Observable<std::string>::just("1"));
  }

  std::shared_ptr<PagedBook> book = std::make_shared<PagedBook>(std::vector<PagedBook::Page>{{"1", 0}});
  // The models' closing of their observations runs while the book lives.
  Settled settled;
  std::shared_ptr<testing::NiceMock<MockBookReader>> viewer = std::make_shared<testing::NiceMock<MockBookReader>>();
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> annotations;
  std::shared_ptr<WorkbookViewModel> model;
};

} // namespace

TEST(WorkbookViewModel, StartsOnTheAnnotationsTabWithItsTabsModels)
{
  Workbook workbook;
  EXPECT_EQ(workbook.model->_currentTab.value(), std::optional(WorkbookTab::annotations));
  EXPECT_EQ(workbook.model->workbookAnnotationsViewModel_v2, workbook.annotations);
  ASSERT_TRUE(workbook.model->filterViewModel);
  EXPECT_EQ(workbook.model->filterViewModel, workbook.annotations->filterViewModel);
  ASSERT_TRUE(workbook.model->workbookBookmarksViewModel);
  EXPECT_EQ(workbook.model->workbookBookmarksViewModel->book(), workbook.book);
  EXPECT_FALSE(workbook.model->shouldSkipNextClearSelectionEvent);
}

TEST(WorkbookViewModel, EachMoveTheTabsAskForReachesTheViewerAndIsSignalledOnce)
{
  Workbook workbook;
  EXPECT_CALL(*workbook.viewer, navigate(at(10))).Times(1);
  EXPECT_CALL(*workbook.viewer, navigate(at(20))).Times(1);
  int events = 0;
  auto subscription = workbook.model->didRequestBookNavigation().drive([&] { ++events; });
  workbook.annotations->onNavigationAction(at(10));
  workbook.model->workbookBookmarksViewModel->onNavigationAction(at(20));
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(workbook.model->shouldSkipNextClearSelectionEvent);
  subscription.dispose();
}

TEST(WorkbookViewModel, ATabsRequestAfterTheModelIsGoneDoesNothing)
{
  Workbook workbook;
  const auto bookmarks = workbook.model->workbookBookmarksViewModel;
  EXPECT_CALL(*workbook.viewer, navigate(testing::_)).Times(0);
  workbook.model.reset();
  workbook.annotations->onNavigationAction(at(10));
  bookmarks->onNavigationAction(at(10));
}
