// The print page: where its range starts, what typing and the steppers do to it, the
// errors it shows, what Print hands over, and a book without labels.
#include "ErrorSheets.h"
#include "PrintBook.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSStepper.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Presenter : PopupsProtocol {
  void dismissPopup() override { ++closes; }
  int closes = 0;
};

class PrintPage : public testing::Test {
public:
  void SetUp() override
  {
    registerUIKitScenes();
    registerPrintScenes();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    auto storyboard = make<NSStoryboard>("Print");
    page = instantiateControllerOrFail<PercentBasedPrintViewController>(*storyboard);
    page->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{100, 100, 320, 180});
    window->setContentView(page->view());
    window->makeKeyAndOrderFront({});
    book = std::make_shared<PrintBook>();
    bookViewModel = std::make_shared<BookViewModel>(book);
    coordinator = std::make_shared<RecordingPrintCoordinator>(bookViewModel);
  }
  void fill(std::optional<JQBookLocation> location = JQBookLocation("9780000000019", 0, "chapter", 10))
  {
    page->populate(location, bookViewModel, coordinator, nullptr, book->labels);
  }
  // A fresh edit of the field: what it held is selected, so the keys replace it.
  void type(const std::shared_ptr<BasicTextField>& field, const std::string& text)
  {
    window->makeFirstResponder(nullptr);
    window->makeFirstResponder(field);
    for (char c : text)
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
  }
  void step(NSStepper& stepper, bool up)
  {
    stepper.setDoubleValue(up ? 1 : -1);
    stepper.sendAction(stepper.action(), stepper.target());
  }
  std::string range() const { return page->fromTextField()->stringValue() + "-" + page->toTextField()->stringValue(); }
  std::string error() const { return page->hasErrors() ? page->errorLabel()->stringValue() : ""; }

  std::shared_ptr<PercentBasedPrintViewController> page;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<PrintBook> book;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<RecordingPrintCoordinator> coordinator;
};

TEST_F(PrintPage, StartsOnThePageBeingReadElseOnTheFirstLabel)
{
  const struct {
    const char* name;
    bool located;
    std::string labelThere;
    std::string range;
    long index;
  } cases[] = {
      {"on the page labelled 1", true, "1", "1-1", 2},
      {"no location", false, "1", "i-i", 0},
      {"a page with no label in the list", true, "xiv", "i-i", 0},
  };
  for (const auto& c : cases) {
    book->labelOfLocation = c.labelThere;
    fill(c.located ? std::optional(JQBookLocation("9780000000019", 0, "chapter", 10)) : std::nullopt);
    EXPECT_EQ(range(), c.range) << c.name;
    EXPECT_EQ(page->fromPageIndex(), c.index) << c.name;
    EXPECT_EQ(page->toPageIndex(), c.index) << c.name;
    EXPECT_FALSE(page->hasErrors()) << c.name;
    EXPECT_TRUE(page->printButton()->isEnabled()) << c.name;
    EXPECT_FALSE(page->fromTextField()->isHidden()) << c.name;
    EXPECT_FALSE(page->separatorLine()->isHidden()) << c.name;
  }
}

TEST_F(PrintPage, TypedLabelsMustMatchWholeAndAReversedRangeIsRefusedOnPrint)
{
  fill();
  type(page->fromTextField(), "3");
  EXPECT_EQ(range(), "3-1");
  EXPECT_EQ(error(), "") << "a reversed range is a valid state";
  page->printButton()->performClick({});
  EXPECT_EQ(error(), "Invalid page range");
  EXPECT_TRUE(coordinator->ranges.empty());

  const CGFloat clear = page->topConstraintNoErrors();
  for (const std::string typed : {"4", " 1", "I"}) {
    AnnouncementLog::clear();
    type(page->toTextField(), typed);
    EXPECT_EQ(error(), "Page not found") << '"' << typed << '"';
    EXPECT_EQ(page->separatorLineTopConstraint()->constant(), clear + 16) << "the input area grows";
    ASSERT_FALSE(AnnouncementLog::announcements().empty());
    EXPECT_EQ(AnnouncementLog::announcements().back(), "Page not found");
    EXPECT_TRUE(page->printButton()->isEnabled());
    page->printButton()->performClick({});
    EXPECT_TRUE(coordinator->ranges.empty()) << "nothing handed over while the error shows";
  }

  type(page->fromTextField(), "2");
  EXPECT_EQ(error(), "Page not found") << "the to field still holds no label";
  EXPECT_EQ(page->fromPageIndex(), 4) << "the first page did not move";
  type(page->toTextField(), "3");
  EXPECT_EQ(error(), "");
  EXPECT_EQ(page->separatorLineTopConstraint()->constant(), clear);
  EXPECT_EQ(range(), "3-3") << "the from field shows its stored page again";
  page->printButton()->performClick({});
  EXPECT_EQ(coordinator->ranges, std::vector<std::string>{"3-3"});
}

TEST_F(PrintPage, AComposedAccentMatchesADecomposedOneAndTheFirstEqualLabelWins)
{
  book->labels = {"i", "\xC3\xA9t\xC3\xA9", "1", "2", "1"};
  fill(std::nullopt);
  page->fromTextField()->setStringValue("e\xCC\x81te\xCC\x81");
  page->fromPagesChanged({});
  EXPECT_EQ(error(), "");
  EXPECT_EQ(page->fromPageIndex(), 1);
  type(page->toTextField(), "1");
  EXPECT_EQ(page->toPageIndex(), 2) << "the first of the two 1s";
}

TEST_F(PrintPage, SteppersMoveFromTheStoredIndexWithoutWrappingAndClearTheError)
{
  fill();
  step(*page->fromStepper(), false);
  EXPECT_EQ(range(), "ii-1");
  EXPECT_EQ(page->fromStepper()->doubleValue(), 0) << "the value only says which way";
  step(*page->fromStepper(), false);
  step(*page->fromStepper(), false);
  EXPECT_EQ(range(), "i-1") << "no wrap at the first label";
  step(*page->toStepper(), true);
  step(*page->toStepper(), true);
  step(*page->toStepper(), true);
  EXPECT_EQ(range(), "i-3") << "no wrap at the last label";

  type(page->fromTextField(), "x");
  EXPECT_EQ(error(), "Page not found");
  step(*page->fromStepper(), true);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(range(), "ii-3") << "the typed text gives way to the label next to the stored one";
}

TEST_F(PrintPage, ALongRangeIsHandedOverUnchanged)
{
  book->labels.clear();
  for (int n = 1; n <= 200; ++n)
    book->labels.push_back(std::to_string(n));
  fill(std::nullopt);
  type(page->toTextField(), "200");
  page->printButton()->performClick({});
  EXPECT_EQ(coordinator->ranges, std::vector<std::string>{"1-200"});
}

TEST_F(PrintPage, WithoutLabelsItReportsTheFailureAndClosesOnceItsPresenterIsKnown)
{
  book->labels.clear();
  ErrorSheets sheets;
  sheets.expectOne();
  fill();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(sheets.seen, std::vector<std::string>{"Printing failed | Cannot print book, it does not have page labels"});
  for (const auto& stepper : {page->fromStepper(), page->toStepper()})
    step(*stepper, true);
  EXPECT_EQ(page->fromPageIndex(), 0) << "nothing to step through";
  EXPECT_EQ(range(), "-");
  page->printButton()->performClick({});
  EXPECT_TRUE(coordinator->ranges.empty());

  auto presenter = std::make_shared<Presenter>();
  page->setPopupsDelegate(presenter);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(presenter->closes, 1) << "the page asks to close as soon as it has a presenter";
}

// The popup opens on the page's first key stop, which is the from field: the instruction
// above it is read, not a stop, and a click on it leaves the focus where it was.
TEST_F(PrintPage, TheKeyboardWalksTheFieldsSteppersAndPrint)
{
  fill();
  const std::vector<std::pair<std::shared_ptr<NSView>, std::string>> named{
      {page->fromTextField(), "from"},   {page->fromStepper(), "from stepper"}, {page->toTextField(), "to"},
      {page->toStepper(), "to stepper"}, {page->printButton(), "Print"},        {page->enterPagesLabel(), "instruction"},
      {page->toLabel(), "to label"}};
  const auto focused = [&] {
    const auto responder = std::dynamic_pointer_cast<NSView>(window->firstResponder());
    for (const auto& [view, name] : named)
      if (responder && (responder == view || responder->isDescendant(view.get())))
        return name;
    return std::string("elsewhere");
  };
  // As the popup does once it shows the page: the loop follows the laid-out frames.
  window->layoutIfNeeded();
  window->recalculateKeyViewLoop();
  window->makeFirstResponder(nullptr);
  window->selectNextKeyView({});
  EXPECT_EQ(focused(), "from") << "the first key stop";
  for (const auto& label : {page->enterPagesLabel(), page->toLabel()}) {
    TestEvents::click(*label, {4, 4});
    EXPECT_EQ(focused(), "from") << "a click on a label";
  }

  std::vector<std::string> walk;
  for (int i = 0; i < 5; ++i) {
    TestEvents::pressKey(*window, 48); // Tab
    walk.push_back(focused());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"from stepper", "to", "to stepper", "Print", "from"}));
  TestEvents::pressKey(*window, 48);
  TestEvents::pressKey(*window, 48);
  TestEvents::pressKey(*window, 48);
  TestEvents::pressKey(*window, 48);
  ASSERT_EQ(focused(), "Print");
  TestEvents::pressKey(*window, 49); // Space
  EXPECT_EQ(coordinator->ranges, std::vector<std::string>{"1-1"});
}

} // namespace
