#include "NavBarFixture.h"

#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/testing/ModalScripts.h"

#include <gtest/gtest.h>

namespace {

class GoToPageTest : public NavBarTest {
protected:
  void openLabelled()
  {
    open();
    deliverBookLabels();
    watch = readerViewModel->_errorMessages.asObservable().subscribe([this](const std::optional<std::string>& m) {
      if (m)
        messages.push_back(*m);
    });
  }
  void TearDown() override
  {
    watch.dispose();
    NavBarTest::TearDown();
  }
  // Shows the popup; `inside` runs while it is up, with the popup's window.
  void show(const std::function<void(NSWindow&, GoToPageViewController&)>& inside)
  {
    ModalScripts::push([this, inside](NSWindow& window) { inside(window, *coordinator->goToPageVC()); });
    coordinator->showGoToPage();
    settle();
  }
  static std::string missing(const std::string& text)
  {
    return "Page " + text + " doesn't exist in this title, please try another page.";
  }

  std::vector<std::string> messages;
  Disposable watch;
};

} // namespace

TEST_F(GoToPageTest, OkAndReturnGoToTheTypedPage)
{
  openLabelled();
  const auto labels = bookPageLabels();
  std::string title;
  show([&](NSWindow& window, GoToPageViewController& popup) {
    title = window.accessibilityTitle().value_or("");
    popup.pageNumber()->setStringValue(labels[6].first);
    popup.okButton()->performClick({});
  });
  EXPECT_EQ(title, "Go to Page...");
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[6].second->getCFI());

  show([&](NSWindow&, GoToPageViewController& popup) {
    popup.pageNumber()->setStringValue(labels[9].first);
    popup.pageNumberChanged(); // Return in the field
  });
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[9].second->getCFI());
  EXPECT_TRUE(messages.empty());
}

TEST_F(GoToPageTest, AnUnknownLabelIsReportedAndEmptyOnlyCloses)
{
  openLabelled();
  const auto label = bookPageLabels()[3].first;
  for (const std::string& text : {std::string("no such page"), " " + label + " ", std::string("")}) {
    bool closed = false;
    show([&](NSWindow& window, GoToPageViewController& popup) {
      popup.pageNumber()->setStringValue(text);
      popup.okButton()->performClick({});
      closed = !window.isVisible();
    });
    EXPECT_TRUE(closed) << text;
  }
  EXPECT_EQ(messages, (std::vector<std::string>{missing("no such page"), missing(" " + label + " ")}));
}

TEST_F(GoToPageTest, CancelClosesAndKeepsTheTextAndTheCaptionIsNeverFocused)
{
  openLabelled();
  const auto before = viewer->currentLocation()->getCFI();
  show([&](NSWindow& window, GoToPageViewController& popup) {
    EXPECT_FALSE(window.makeFirstResponder(popup.gotoLabel()));
    popup.pageNumber()->setStringValue("12");
    popup.cancelButton()->performClick({});
  });
  EXPECT_EQ(viewer->currentLocation()->getCFI(), before);
  EXPECT_TRUE(messages.empty());
  std::string shown;
  show([&](NSWindow&, GoToPageViewController& popup) {
    shown = popup.pageNumber()->stringValue();
    popup.cancelButton()->performClick({});
  });
  EXPECT_EQ(shown, "12") << "the next showing has the text typed before";
}
