// Display settings changed in one opening of a book come back in the framework's
// viewer the next time the book opens, and stay with that book.
#include "ReaderFixtures.h"

#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"
#include "support/lexivane/ViewerDriver.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path tidepools = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub";
const std::filesystem::path harbours = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000026.epub";

struct Opened {
  explicit Opened(const std::shared_ptr<Book>& book) : driver(book)
  {
    driver.show();
    model = ReaderViewModel::make(std::make_shared<BookViewModel>(book), driver.viewerPointer(), nullptr);
    driver.settle();
  }
  ViewerDriver driver;
  std::shared_ptr<ReaderViewModel> model;
};

} // namespace

TEST(ReaderSettingsRoundTrip, EverySettingReturnsWithTheBookAndNoOtherBookTakesIt)
{
  AccountStorage storage;
  ViewerBookFixture framework;
  framework.fixture.config->contentControls = true;
  const auto book = framework.sideLoad(tidepools, "tidepools.epub");
  const auto other = framework.sideLoad(harbours, "harbours.epub");
  {
    Opened first(book);
    ASSERT_NE(first.driver.viewer().contentControls(), nullptr);
    auto& model = *first.model;
    BehaviorRelay<std::int32_t> size(4);
    BehaviorRelay<std::int64_t> font(0);
    BehaviorRelay<float> margin(1.0F);
    BehaviorRelay<std::int32_t> mode(0);
    BehaviorRelay<float> lineHeight(1.0F);
    BehaviorRelay<bool> paginated(false);
    BehaviorRelay<bool> fast(false);
    BehaviorRelay<bool> continuous(false);
    model.bindTextSize(size.asDriver());
    model.bindFont(font.asDriver());
    model.bindMargin(margin.asDriver());
    model.bindContentMode(mode.asDriver());
    model.bindLineHeight(lineHeight.asDriver());
    model.bindPaginated(paginated.asDriver());
    model.bindFastHighlighting(fast.asDriver());
    model.bindContinuousScrolling(continuous.asDriver());
    size.accept(7);
    font.accept(2);
    margin.accept(2.5F);
    mode.accept(2);
    lineHeight.accept(1.5F);
    paginated.accept(true);
    fast.accept(true);
    continuous.accept(true);
    first.driver.settle();
  }

  Opened again(book);
  auto& viewer = again.driver.viewer();
  EXPECT_EQ(viewer.textSize(), 7);
  EXPECT_TRUE(viewer.fastHighlightMode());
  EXPECT_EQ(again.model->_isContinuousScrollingOn.value(), viewer.canSetContinuousScroll());
  const auto controls = viewer.contentControls();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->getFont(), 2);
  EXPECT_EQ(controls->getPageMargin(), 2.5);
  EXPECT_EQ(controls->getMode(), 2);
  EXPECT_EQ(controls->getLineHeight(), 1.5);
  EXPECT_TRUE(controls->isViewPaginated());

  Opened stranger(other);
  EXPECT_EQ(stranger.driver.viewer().textSize(), 4);
  EXPECT_FALSE(stranger.driver.viewer().fastHighlightMode());
  EXPECT_EQ(stranger.driver.viewer().contentControls()->getMode(), 0);
  EXPECT_EQ(stranger.driver.viewer().contentControls()->getFont(), 0);
}
