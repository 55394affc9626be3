// The declarative book information: its rows by the book's metadata, its device
// section by the download state, and what its buttons ask of the book and the library.
#include "core/mac/coordinators/LibraryWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookInfoView.h"
#include "core/mac/ui/declarative/KeyboardFocusableButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

template <class View>
void collect(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<View>>& found)
{
  if (auto match = std::dynamic_pointer_cast<View>(view))
    found.push_back(match);
  for (const auto& child : view->subviews())
    collect(child, found);
}

template <class View>
std::vector<std::shared_ptr<View>> all(const std::shared_ptr<NSView>& view)
{
  std::vector<std::shared_ptr<View>> found;
  collect(view, found);
  return found;
}

std::vector<std::string> texts(const std::shared_ptr<NSView>& view)
{
  std::vector<std::string> strings;
  for (const auto& field : all<NSTextField>(view))
    strings.push_back(field->stringValue());
  return strings;
}

bool shows(const std::shared_ptr<NSView>& view, const std::string& text)
{
  const auto shown = texts(view);
  return std::find(shown.begin(), shown.end(), text) != shown.end();
}

// The button spoken or hinted as the text, none when absent.
std::shared_ptr<PlainButton> button(const std::shared_ptr<NSView>& view, const std::string& name)
{
  for (const auto& candidate : all<PlainButton>(view))
    if (candidate->accessibilityLabel() == name || candidate->toolTip() == name)
      return candidate;
  return nullptr;
}

void press(const std::shared_ptr<PlainButton>& pressed)
{
  TestEvents::resetClickCounter();
  TestEvents::click(*pressed, {pressed->bounds().midX(), pressed->bounds().midY()});
}

struct BookShape {
  std::string author = "Ada Byron";
  std::string publisher = "Harbour Press";
  std::string date = "2021";
  bool onDevice = true;
  bool sideLoaded = false;
};

std::shared_ptr<BookViewModel> book(const BookShape& shape)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-1";
  fields.title = "Tides, 2nd Edition";
  fields.titleNoEdition = "Tides";
  fields.editionNumber = 2;
  fields.author = shape.author;
  fields.publisher = shape.publisher;
  fields.publicationDate = shape.date;
  fields.url = "https://books.example/978-1";
  auto mock = std::make_shared<MockBook>(shape.onDevice, std::make_shared<JQBookMetadata>(std::move(fields)));
  mock->_isSideLoaded = shape.sideLoaded;
  auto model = std::make_shared<BookViewModel>(mock);
  model->downloadState() = shape.onDevice ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
  return model;
}

class BookInfo : public testing::Test {
protected:
  std::shared_ptr<NSHostingView> host(const std::shared_ptr<BookViewModel>& model,
                                      const std::shared_ptr<LibraryCoordinator>& coordinator)
  {
    auto view = make<NSHostingView>(std::make_shared<BookInfoView>(model, shown.libraryViewModel, coordinator));
    view->setFrame({0, 0, 420, 700});
    shown.main->view()->addSubview(view);
    return view;
  }
  static void settle() { VirtualScheduler::current().advance(1); }

  LibraryWindow shown;
  // A removal tells the application.
  DependencyScope centre{[] {
    auto values = DependencyValues::current();
    setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue());
    return values;
  }()};
};

TEST_F(BookInfo, RowsWithoutAValueAreLeftOutAndTheDeviceSectionFollowsTheBook)
{
  struct Case {
    const char* name;
    BookShape shape;
    std::vector<std::string> labels;
    bool check, remove;
  };
  const std::vector<std::string> everyLabel{"Author(s)", "Publisher", "Copyright", "Format", "ZPID", "URL"};
  const Case cases[] = {
      {"on the device", {}, everyLabel, true, true},
      {"no publisher or date", {.publisher = "", .date = ""}, {"Author(s)", "Format", "ZPID", "URL"}, true, true},
      {"no author", {.author = ""}, {"Publisher", "Copyright", "Format", "ZPID", "URL"}, true, true},
      {"in the cloud", {.onDevice = false}, everyLabel, false, false},
      {"side-loaded", {.sideLoaded = true}, everyLabel, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shownView = host(book(c.shape), shown.library)->hostedView();
    for (const auto& label : everyLabel)
      EXPECT_EQ(shows(shownView, label), std::find(c.labels.begin(), c.labels.end(), label) != c.labels.end())
          << label;
    EXPECT_TRUE(shows(shownView, "Tides"));
    EXPECT_TRUE(shows(shownView, "2nd Edition"));
    EXPECT_TRUE(shows(shownView, "https://books.example/978-1"));
    EXPECT_EQ(bool(button(shownView, "Check for Book Updates")), c.check);
    EXPECT_EQ(bool(button(shownView, "Remove from Device")), c.remove);
    EXPECT_EQ(all<ShapeView>(shownView).size() > 1, c.remove) << "the divider goes with the section";
  }
}

TEST_F(BookInfo, TheValuesStartInOneColumnAndEachLabelEndsJustBeforeIt)
{
  const auto shownView = host(book({}), shown.library)->hostedView();
  const auto field = [&](const std::string& text) {
    for (const auto& candidate : all<NSTextField>(shownView))
      if (candidate->stringValue() == text)
        return candidate;
    return std::shared_ptr<NSTextField>();
  };
  const std::pair<const char*, const char*> rows[] = {{"Author(s)", "Ada Byron"},
                                                      {"Publisher", "Harbour Press"},
                                                      {"ZPID", "978-1"},
                                                      {"URL", "https://books.example/978-1"}};
  std::optional<CGFloat> column;
  CGFloat leftmostLabel = 1e9;
  for (const auto& [labelText, valueText] : rows) {
    const auto label = field(labelText), value = field(valueText);
    ASSERT_TRUE(label && value) << labelText;
    if (!column)
      column = value->frame().minX();
    EXPECT_EQ(value->frame().minX(), *column) << valueText;
    EXPECT_GT(label->frame().width(), 10) << labelText << " shows its text";
    EXPECT_LT(label->frame().maxX(), *column) << labelText;
    EXPECT_NEAR(label->frame().maxX(), *column, 10) << labelText << " ends just before the values";
    leftmostLabel = std::min(leftmostLabel, label->frame().minX());
  }
  EXPECT_GT(field("ZPID")->frame().minX(), leftmostLabel) << "a short label stands right of the widest";
  EXPECT_EQ(&BookInfoView::secondElementAlignment(), &BookInfoView::secondElementAlignment()) << "made once";
}

TEST_F(BookInfo, RemoveFromDeviceAsksNothingAndTheSectionGoesWhileThePanelStays)
{
  for (const bool byKeyboard : {false, true}) {
    SCOPED_TRACE(byKeyboard ? "Return" : "click");
    const auto model = book({});
    const auto view = host(model, shown.library);
    const auto remove = button(view->hostedView(), "Remove from Device");
    if (byKeyboard) {
      const auto bridge = all<CombinedFocusableView::Coordinator>(remove);
      ASSERT_EQ(bridge.size(), 1u) << "Tab reaches it";
      shown.window->makeFirstResponder(bridge.front());
      TestEvents::pressKey(*shown.window, 36);
    } else {
      press(remove);
    }
    EXPECT_EQ(model->downloadState().value(), DownloadState::bookInCloud()) << "at once, without a question";
    settle();
    EXPECT_FALSE(button(view->hostedView(), "Remove from Device"));
    EXPECT_FALSE(button(view->hostedView(), "Check for Book Updates"));
    EXPECT_TRUE(shows(view->hostedView(), "Tides"));
    view->removeFromSuperview();
  }
}

// A download's steps reach the cover in place, so the focused button keeps the focus;
// its end adds the device section.
TEST_F(BookInfo, ADownloadKeepsTheFocusUntilItsEndAddsTheDeviceSection)
{
  const auto model = book({.onDevice = false});
  const auto view = host(model, shown.library);
  const auto hosted = view->hostedView();
  const auto bridge = all<CombinedFocusableView::Coordinator>(all<MouseCircleButton>(hosted).back()->button());
  ASSERT_EQ(bridge.size(), 1u);
  ASSERT_TRUE(shown.window->makeFirstResponder(bridge.front()));
  for (const float progress : {0.1f, 0.5f, 0.9f}) {
    model->downloadState() = DownloadState::downloading(progress);
    settle();
    EXPECT_EQ(view->hostedView(), hosted) << progress;
    EXPECT_EQ(shown.window->firstResponder(), bridge.front()) << progress;
  }
  EXPECT_FALSE(button(hosted, "Remove from Device"));
  model->downloadState() = DownloadState::bookOnDevice();
  settle();
  EXPECT_TRUE(button(view->hostedView(), "Remove from Device"));
  EXPECT_TRUE(button(view->hostedView(), "Check for Book Updates"));
}

TEST_F(BookInfo, CopyUrlAndCloseReachTheLibraryAndWithoutOneDoNothing)
{
  for (const bool withLibrary : {true, false}) {
    SCOPED_TRACE(withLibrary);
    NSPasteboard::general()->clearContents();
    shown.library->infoPanelShowing = true;
    const auto view = host(book({}), withLibrary ? shown.library : nullptr);
    const auto circles = all<MouseCircleButton>(view->hostedView());
    ASSERT_EQ(circles.size(), 2u);
    for (const auto& circle : circles)
      press(circle->button());
    const auto copied = NSPasteboard::general()->string(NSPasteboardType::string);
    EXPECT_EQ(copied, withLibrary ? std::optional<std::string>("https://books.example/978-1") : std::nullopt);
    EXPECT_EQ(shown.library->infoPanelShowing.value(), !withLibrary);
    settle();
  }
}

} // namespace
