// The library's side panel with its rotor group and focus, the removal of a book from
// the device and the import summary.
#include "LibraryWindow.h"

#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void advancePanels(double seconds) { VirtualScheduler::current().advance(seconds); }

class LibraryPanel : public testing::Test {
protected:
  LibraryPanel()
  {
    button = make<BasicButton>(NSRect{10, 10, 80, 30});
    other = make<BasicButton>(NSRect{100, 10, 80, 30});
    main->view()->addSubview(button);
    main->view()->addSubview(other);
  }
  std::size_t rotorDepth() const { return main->rotorHandler->rotorItemsStack().depth(); }

  LibraryWindow shown;
  const std::shared_ptr<MyWindow>& window = shown.window;
  const std::shared_ptr<MainViewController>& main = shown.main;
  const std::shared_ptr<LibraryCoordinator>& library = shown.library;
  std::shared_ptr<BasicButton> button, other;
};

TEST_F(LibraryPanel, OpeningPushesOneRotorGroupAndClosingGivesTheFocusBackTwice)
{
  const auto depth = rotorDepth();
  const auto a = bookViewModelOf("a"), b = bookViewModelOf("b");
  library->toggleBookDetails(a, button, false);
  EXPECT_TRUE(library->infoPanelShowing.value());
  EXPECT_EQ(library->bookInfoBookViewModel, a);
  EXPECT_EQ(rotorDepth(), depth + 1);

  library->toggleBookDetails(b, other, true);
  EXPECT_EQ(library->bookInfoBookViewModel, b) << "the open panel takes the book";
  EXPECT_EQ(rotorDepth(), depth + 1) << "no second group";
  EXPECT_EQ(library->panelLaunchButton, button) << "nor a new launch button";

  window->makeFirstResponder(other);
  library->closeInfoPanel(true, true);
  EXPECT_FALSE(library->infoPanelShowing.value());
  EXPECT_FALSE(library->bookInfoBookViewModel);
  EXPECT_EQ(rotorDepth(), depth);
  EXPECT_EQ(window->firstResponder(), button);
  window->makeFirstResponder(other);
  advancePanels(1.0);
  EXPECT_EQ(window->firstResponder(), button) << "once more a second later";
  EXPECT_FALSE(library->panelLaunchButton) << "then forgotten";

  library->toggleBookDetails(a, button, false);
  library->closeInfoPanel(false, false);
  EXPECT_EQ(library->bookInfoBookViewModel, a) << "kept when not forgotten";
  EXPECT_EQ(library->panelLaunchButton, button) << "a close without focus keeps the button";
}

// A panel opened within the second after a close keeps the focus it has, and Escape on
// it returns the focus to its own opener.
TEST_F(LibraryPanel, APanelOpenedSoonAfterACloseKeepsItsOpener)
{
  const auto inside = make<BasicButton>(NSRect{200, 10, 80, 30});
  main->view()->addSubview(inside);
  for (const auto& opener : {button, other}) {
    library->toggleBookDetails(bookViewModelOf("a"), button, false);
    library->closeInfoPanel(true, true);
    advancePanels(0.5);
    library->toggleBookDetails(bookViewModelOf("b"), opener, false);
    window->makeFirstResponder(inside);
    advancePanels(1.0);
    EXPECT_EQ(window->firstResponder(), inside) << "the open panel keeps the focus";
    EXPECT_EQ(library->panelLaunchButton, opener);

    library->closeInfoPanel(true, true);
    EXPECT_EQ(window->firstResponder(), opener);
    window->makeFirstResponder(inside);
    advancePanels(1.0);
    EXPECT_EQ(window->firstResponder(), opener) << "and again a second later";
    EXPECT_FALSE(library->panelLaunchButton);
  }
}

TEST_F(LibraryPanel, AContentMatchReplacesTheBookInformation)
{
  const auto depth = rotorDepth();
  library->toggleBookDetails(bookViewModelOf("a"), button, false);
  library->showContentMatch(bookViewModelOf("b"), nullptr, "tide", other);
  EXPECT_TRUE(library->infoPanelShowing.value());
  EXPECT_FALSE(library->bookInfoBookViewModel) << "the information panel's book is forgotten";
  EXPECT_EQ(library->panelLaunchButton, other);
  EXPECT_EQ(rotorDepth(), depth + 1);
}

// Removal asks with the message that fits the book; "Remove" announces and deletes.
TEST_F(LibraryPanel, RemovalAsksWithTheFittingMessageAndRemovesOnlyOnRemove)
{
  std::vector<std::string> posts;
  auto values = DependencyValues::current();
  values.set(NotificationCenterClient{.post = [&posts](const std::string& name, const NotificationObject&) {
    posts.push_back(name);
  }});
  DependencyScope scope(values);
  const auto cloudBook = bookViewModelOf("a", true);
  const auto sideLoaded = bookViewModelOf("b", true);
  static_cast<MockBook*>(sideLoaded->book().get())->_isSideLoaded = true;

  struct Case {
    std::shared_ptr<BookViewModel> book;
    bool remove;
    std::string question;
  } cases[] = {
      {cloudBook, false,
       "Are you sure you want to remove Title of a from your device?  It will still be available for download from "
       "your library."},
      {sideLoaded, true, "Are you sure you want to remove Title of b from your device?"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    AnnouncementLog::clear();
    posts.clear();
    inspectThen(
        [&asked](NSWindow& window) {
          if (const auto sheet = sheetController<AskQuestionViewController>(window))
            asked = {sheet->headerLabel()->stringValue(), sheet->questionLabel()->stringValue()};
        },
        [remove = c.remove](NSWindow& window) {
          const auto sheet = sheetController<AskQuestionViewController>(window);
          clickButton(*(remove ? sheet->okButton() : sheet->cancelButton()));
        });
    library->removeFromDevice(c.book);
    EXPECT_EQ(asked, (std::vector<std::string>{"Remove book from device", c.question}));
    const auto said = AnnouncementLog::announcements();
    const bool announced = std::ranges::count(said, std::string("Book Title of b removed from device")) == 1;
    EXPECT_EQ(announced, c.remove);
    EXPECT_EQ(posts, c.remove ? std::vector<std::string>{BookViewModel::bookRemovedFromDeviceNotification}
                              : std::vector<std::string>{});
  }
}

TEST_F(LibraryPanel, TheImportSummaryCopiesOnlyThroughItsCopyButton)
{
  struct Case {
    std::string message, details;
    bool copy, escape;
    std::string button;
  } cases[] = {
      {"Failed importing 1:\n'x.epub'\n\n", "Failed importing 1:\n'x.epub'\n\n", true, false, "Copy"},
      {"Successfully imported 3:\n", "Successfully imported 3:\n'a' - 'a.epub'\n", true, false,
       "Copy details to clipboard"},
      {"Successfully imported 3:\n", "the list", false, false, "Copy details to clipboard"},
      {"Successfully imported 3:\n", "the list", false, true, "Copy details to clipboard"},
  };
  for (const auto& c : cases) {
    NSPasteboard::general()->clearContents();
    std::string second;
    inspectThen(
        [&second](NSWindow& window) { second = sheetController<AskQuestionViewController>(window)->cancelButton()->title(); },
        [&c](NSWindow& window) {
          const auto sheet = sheetController<AskQuestionViewController>(window);
          if (c.escape)
            pressKey(window, 53);
          else
            clickButton(*(c.copy ? sheet->cancelButton() : sheet->okButton()));
        });
    library->showImportSummary(c.message, c.details);
    EXPECT_EQ(second, c.button);
    EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string),
              c.copy ? std::optional(c.details) : std::nullopt)
        << c.details << (c.escape ? " (Escape)" : "");
  }
}

} // namespace
