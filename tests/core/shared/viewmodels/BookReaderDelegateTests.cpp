// The viewer's callbacks as streams, over the framework's viewer of a demo book, and
// the loading placeholder as the book's stored page colour chooses it.
#include "core/shared/viewmodels/BookReaderDelegate.h"

#include "ReaderFixtures.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "platform/reactive/BehaviorRelay.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/ViewerDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::filesystem::path tidepools = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub";

std::string describe(const std::optional<JQBookLocation>& location)
{
  return location ? location->getCFI() : "nil";
}

// A demo book in the framework's viewer with the reader's delegate installed.
struct ViewedBook {
  ViewedBook()
  {
    auto book = framework.sideLoad(tidepools, "tides.epub");
    viewer = awaitTask(ViewerBookViewController::init(book));
    delegate = std::make_shared<BookReaderDelegate>(
        ReaderViewModel::make(std::make_shared<BookViewModel>(book), viewer, nullptr), viewer);
    viewer->setBookReaderDelegate(delegate);
    viewer->loadViewIfNeeded();
    ViewerTestHooks::resize(*viewer, 700, 600);
  }
  void show()
  {
    viewer->viewWillAppear();
    viewer->viewDidAppear();
    settle();
  }

  AccountStorage storage;
  ViewerBookFixture framework;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<BookReaderDelegate> delegate;
};

} // namespace

TEST(BookReaderDelegate, NavigationsReachTheLocationStreamsAsEachKindOfStreamDelivers)
{
  ViewedBook viewed;
  std::vector<std::string> present, subject, changes;
  auto presentSubscription = viewed.delegate->didNavigate().subscribe(
      [&](const JQBookLocation& location) { present.push_back(location.getCFI()); });
  auto changeSubscription = viewed.delegate->locationDidChange().subscribe(
      [&](const std::optional<JQBookLocation>& location) { changes.push_back(describe(location)); });
  EXPECT_TRUE(present.empty()) << "nothing before the first place";
  EXPECT_EQ(changes, (std::vector<std::string>{"nil", "nil"})) << "the navigation's, then the scroll's";
  EXPECT_EQ(&viewed.delegate->locationDidChange(), &viewed.delegate->locationDidChange()) << "built once";

  viewed.show();
  ASSERT_EQ(present.size(), 1u) << "opening arrives at the first place";
  const auto first = present.front();
  EXPECT_EQ(changes.back(), first);
  std::vector<std::string> late;
  auto lateSubscription = viewed.delegate->didNavigate().subscribe(
      [&](const JQBookLocation& location) { late.push_back(location.getCFI()); });
  EXPECT_EQ(late, std::vector<std::string>{first}) << "the latest place, at once";

  viewed.delegate->didNavigate(std::nullopt);
  viewed.delegate->didNavigate(JQBookLocation());
  EXPECT_EQ(present.size(), 1u) << "none and empty places are left out";
  EXPECT_EQ(changes.back(), describe(JQBookLocation())) << "but every navigation changes the location";
  auto subjectSubscription = viewed.delegate->didNavigateSubject().subscribe(
      [&](const std::optional<JQBookLocation>& location) { subject.push_back(describe(location)); });
  EXPECT_EQ(subject, std::vector<std::string>{describe(JQBookLocation())}) << "the subject holds what came last";

  std::vector<std::string> fresh;
  ViewedBook other;
  other.delegate->didNavigate(JQBookLocation("tides.epub", 0, "chapter", 3));
  auto freshSubscription = other.delegate->locationDidChange().subscribe(
      [&](const std::optional<JQBookLocation>& location) { fresh.push_back(describe(location)); });
  EXPECT_EQ(fresh.size(), 2u);
  EXPECT_NE(fresh[0], "nil");
  EXPECT_EQ(fresh[1], "nil") << "no scroll yet";
}

TEST(BookReaderDelegate, OnlyAnImageWithAPopupPlaceIsPublishedAndTapsKeepTheirOrder)
{
  ViewedBook viewed;
  int images = 0;
  std::vector<double> tap;
  auto imageSubscription =
      viewed.delegate->imageSelected().subscribe([&](const BookReaderDelegate::ImageSelection&) { ++images; });
  auto tapSubscription =
      viewed.delegate->unhandledContentTapWithLocation().subscribe([&](const BookReaderDelegate::TapWithLocation& at) {
        tap = {std::get<0>(at).x, std::get<1>(at).width, std::get<2>(at).y, std::get<3>(at).height};
      });
  const JQBookLocation figure("tides.epub", 0, "chapter", 1);
  viewed.delegate->imageSelected(figure, "images/f1.png", "A tide table", nullptr);
  EXPECT_EQ(images, 0);
  viewed.delegate->imageSelected(figure, "images/f1.png", "A tide table",
                                 std::make_shared<JQPopupMenuLocation>(viewed.viewer->view(), NSRect{1, 2, 3, 4}));
  EXPECT_EQ(images, 1);
  viewed.delegate->unhandledContentTapWithLocation({1, 2}, {3, 4}, {5, 6}, {7, 8});
  EXPECT_EQ(tap, (std::vector<double>{1, 3, 6, 8}));
}

TEST(BookReaderDelegate, ThePlaceholderFollowsTheStoredPageColourOfAnEpubOnly)
{
  AccountStorage storage;
  ReaderOverMock epub;
  const auto model = epub.open();
  // The viewer's controls apply a page colour, which the model then stores for the book.
  epub.state.makeControls(false);
  BookReaderDelegate delegate(model, nullptr);
  const auto image = [](const char* name) { return NSImage::imageNamed(name); };
  const auto hex = [](const CGColor& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(colour.red * 255 + 0.5),
                  static_cast<int>(colour.green * 255 + 0.5), static_cast<int>(colour.blue * 255 + 0.5));
    return std::string(text);
  };

  EXPECT_EQ(delegate.placeholderImage(JQContentKindEnum::epub), image("default-desktop")) << "nothing stored";
  delegate.defaultPlaceholderImage = image("night-desktop");
  delegate.defaultPlaceholderBackgroundColor = colorWithHexString("#2f2f38")->cgColor();
  EXPECT_EQ(delegate.placeholderImage(JQContentKindEnum::epub), image("night-desktop")) << "as the system turned dark";
  EXPECT_EQ(hex(delegate.placeholderBackgroundColor()), "#2f2f38");

  const struct {
    std::int32_t mode;
    const char* image;
    const char* colour;
  } modes[] = {{0, "default-desktop", "#ffffff"}, {1, "night-desktop", "#2f2f38"}, {2, "sepia-desktop", "#e7dcd1"},
               {3, "cyan-desktop", "#d8e8f0"},    {7, "default-desktop", "#2f2f38"}};
  for (const auto& each : modes) {
    model->bindContentMode(BehaviorRelay<std::int32_t>(each.mode).asDriver());
    settle();
    EXPECT_EQ(delegate.placeholderImage(JQContentKindEnum::epub), image(each.image)) << each.mode;
    EXPECT_EQ(hex(delegate.placeholderBackgroundColor()), each.colour) << each.mode;
    EXPECT_EQ(delegate.placeholderImage(JQContentKindEnum::pdf), image("PDF_skeletonScreen"));
    EXPECT_EQ(delegate.placeholderImage(JQContentKindEnum::other), nullptr);
  }

  epub.book->_contentKind = JQContentKindEnum::pdf;
  model->bindContentMode(BehaviorRelay<std::int32_t>(1).asDriver());
  settle();
  EXPECT_EQ(hex(delegate.placeholderBackgroundColor()), "#ffffff") << "a PDF's page is white whatever is stored";
}
