// A print job from the coordinator's Print on: the disclaimer, the toast at the first
// window's corner, the pages fetched one by one and printed, and every failure reported
// once; and whether the coordinator offers printing at all.
#include "ErrorSheets.h"
#include "PrintBook.h"

#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"
#include "core/mac/controllers/Reader/Print/PrinterView.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/ScriptedURLSession.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

Data png(std::shared_ptr<NSColor> colour)
{
  auto image = std::make_shared<NSImage>(NSSize{40, 50});
  image->lockFocus();
  colour->setFill();
  NSRectFill({0, 0, 40, 50});
  image->unlockFocus();
  return image->tiffRepresentation();
}

std::string page(int n) { return "https://print.example.org/tides/" + std::to_string(n) + ".png"; }

class PrintJob : public testing::Test {
public:
  void SetUp() override
  {
    registerUIKitScenes();
    registerPrintScenes();
    window = make<NSWindow>(NSRect{100, 100, 800, 600});
    window->makeKeyAndOrderFront({});
    book = std::make_shared<PrintBook>();
    bookViewModel = std::make_shared<BookViewModel>(book);
    coordinator = withDependencies(
        [](DependencyValues& values) {
          UserServiceClient users;
          users.getFirstName = [] { return std::string("Robin"); };
          users.getLastName = [] { return std::string("Ashdown"); };
          users.getEmail = [] { return std::string("robin.ashdown@example.org"); };
          setUserService(values, users);
        },
        [this] { return std::make_shared<PrintCoordinator>(bookViewModel, nullptr, PrintCoordinator::PageLabels{}); });
    PrintTarget::printToImages();
  }
  void serve(int pages)
  {
    for (int n = 1; n <= pages; ++n) {
      book->urls.push_back(page(n));
      ScriptedURLSession::shared().answer(*URL::parse(page(n)), png(NSColor::colorWithSRGBRed(0, 0, 1, 1)), 1.0);
    }
  }
  std::vector<std::string> requested() const
  {
    std::vector<std::string> urls;
    for (const auto& request : ScriptedURLSession::shared().requests())
      urls.push_back(request.url.absoluteString());
    return urls;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<PrintBook> book;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<PrintCoordinator> coordinator;
};

TEST_F(PrintJob, FetchesThePagesOneByOneUnderTheToastThenPrintsThem)
{
  serve(3);
  AnnouncementLog::clear();
  coordinator->printPages("1", "3");
  ASSERT_EQ(coordinator->printToastVCs().size(), 1u);
  const auto toast = coordinator->printToastVCs()[0];
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Print Job: Pages 1 - 3",
                                      "We’re preparing your pages to print, this could take up to 60 seconds…"}));
  EXPECT_EQ(toast->headerLabel()->stringValue(), "Print Job: Pages 1 - 3");
  EXPECT_FALSE(toast->progressView()->isHidden()) << "the wheel spins";
  const auto toastWindow = toast->view()->window();
  ASSERT_TRUE(toastWindow && toastWindow->isVisible());
  EXPECT_EQ(toastWindow->frame().maxX(), window->frame().maxX());
  EXPECT_EQ(toastWindow->frame().maxY(), window->frame().maxY()) << "on the first window's top-right corner";

  VirtualScheduler::current().advance(0.5);
  EXPECT_EQ(book->printRequests, std::vector<std::string>{"1-3"});
  EXPECT_EQ(requested(), std::vector<std::string>{page(1)}) << "one page at a time";
  VirtualScheduler::current().advance(1.0);
  EXPECT_EQ(requested(), (std::vector<std::string>{page(1), page(2)}));
  PrintTarget::pressPrint();
  VirtualScheduler::current().advance(3.0);
  EXPECT_EQ(requested().size(), 3u);
  EXPECT_TRUE(coordinator->printToastVCs().empty()) << "the toast left the list before printing";
  EXPECT_FALSE(toastWindow->isVisible());
  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  EXPECT_EQ(PrintTarget::jobs()[0].pages.size(), 3u);
  EXPECT_EQ(toast->printView()->disclaimer(),
            "Printed for Robin Ashdown (robin.ashdown@example.org) for personal study only. This copy may not be "
            "shared, sold or reproduced.");
  EXPECT_TRUE(ModalScripts::records().empty()) << "no message";
}

TEST_F(PrintJob, ThePageAddressesItWritesOutAreScrubbedLikeLogLines)
{
  const std::string address = "https://print.example.org/tides/1.png?token=s3cret";
  book->urls = {address};
  ScriptedURLSession::shared().answer(*URL::parse(address), png(NSColor::colorWithSRGBRed(0, 0, 1, 1)));
  PrintTarget::pressPrint();
  testing::internal::CaptureStdout();
  coordinator->printPages("1", "1");
  VirtualScheduler::current().advance(5);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Tides 9780000000019 asking for pages 1 to 1"), std::string::npos) << out;
  EXPECT_NE(out.find("URLS from print service: [\"https://print.example.org/tides/1.png?token=REDACTED\"]"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("s3cret"), std::string::npos);
  EXPECT_EQ(PrintTarget::jobs().size(), 1u);
}

TEST_F(PrintJob, EveryFailureEndsTheJobWithOneMessage)
{
  const std::string downloadFailed = "Image download failed";
  const struct {
    const char* name;
    std::function<void(PrintJob&)> arrange;
    std::string message;
    std::size_t requests;
  } cases[] = {
      {"the print data throws", [](PrintJob& t) { t.book->printDataError = "offline"; },
       "The print failed, try your network connection or try to print fewer pages.", 0},
      {"zero pages", [](PrintJob&) {}, "The Print Service returned zero pages", 0},
      {"a download error",
       [](PrintJob& t) {
         t.serve(3);
         ScriptedURLSession::shared().fail(*URL::parse(page(2)), NSError(NSURLErrorDomain, -1001, "timed out"));
       },
       downloadFailed, 2},
      {"no data",
       [](PrintJob& t) {
         t.serve(3);
         ScriptedURLSession::shared().answerWithoutBody(*URL::parse(page(2)));
       },
       downloadFailed, 2},
      {"a body that is no image",
       [](PrintJob& t) {
         t.serve(3);
         const std::string html = "<html>Not found</html>";
         ScriptedURLSession::shared().answer(*URL::parse(page(2)), Data(html.begin(), html.end()));
       },
       "Downloaded image is corrupt", 2},
      {"another scheme",
       [](PrintJob& t) {
         t.serve(1);
         t.book->urls.push_back("ftp://print.example.org/2.png");
       },
       downloadFailed, 1},
      {"a file outside the print cache",
       [](PrintJob& t) {
         t.serve(1);
         t.book->urls.push_back("file:///etc/passwd");
       },
       downloadFailed, 1},
      {"an address that does not parse",
       [](PrintJob& t) {
         t.serve(1);
         t.book->urls.push_back("https://print example.org/2 .png");
       },
       downloadFailed, 1},
  };
  for (const auto& c : cases) {
    book->urls.clear();
    book->printDataError.reset();
    ScriptedURLSession::shared().reset();
    c.arrange(*this);
    ErrorSheets sheets;
    sheets.expectOne();
    coordinator->printPages("1", "3");
    const auto toast = coordinator->printToastVCs().back();
    VirtualScheduler::current().advance(10);
    EXPECT_EQ(sheets.seen, std::vector<std::string>{"Printing failed | " + c.message}) << c.name;
    EXPECT_TRUE(coordinator->printToastVCs().empty()) << c.name;
    EXPECT_FALSE(toast->view()->window() && toast->view()->window()->isVisible()) << c.name << ": the toast is gone";
    EXPECT_EQ(ScriptedURLSession::shared().requests().size(), c.requests) << c.name << ": later pages never asked";
    EXPECT_TRUE(PrintTarget::jobs().empty()) << c.name << ": nothing printed";
  }
}

TEST_F(PrintJob, WithTheCoordinatorGoneAFailureClosesTheToastInSilence)
{
  book->printDataError = "offline";
  coordinator->printPages("1", "3");
  const std::weak_ptr<PrintToastViewController> toast = coordinator->printToastVCs().back();
  const auto toastWindow = toast.lock()->view()->window();
  coordinator.reset();
  VirtualScheduler::current().advance(10);
  EXPECT_TRUE(ModalScripts::records().empty());
  EXPECT_FALSE(toastWindow && toastWindow->isVisible());
}

TEST_F(PrintJob, TwoJobsStartedTogetherBothPrintTheirToastsOnOneCorner)
{
  serve(2);
  coordinator->printPages("1", "2");
  coordinator->printPages("2", "3");
  ASSERT_EQ(coordinator->printToastVCs().size(), 2u);
  EXPECT_EQ(coordinator->printToastVCs()[0]->view()->window()->frame(),
            coordinator->printToastVCs()[1]->view()->window()->frame());
  PrintTarget::pressPrint();
  PrintTarget::pressPrint();
  VirtualScheduler::current().advance(10);
  EXPECT_EQ(PrintTarget::jobs().size(), 2u);
  EXPECT_TRUE(coordinator->printToastVCs().empty());
}

TEST_F(PrintJob, CancelInThePrintPanelPrintsNothingAndSaysNothing)
{
  serve(1);
  coordinator->printPages("1", "1");
  PrintTarget::pressCancel();
  VirtualScheduler::current().advance(10);
  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  EXPECT_EQ(PrintTarget::jobs()[0].pagesPrinted, 0);
  EXPECT_TRUE(ModalScripts::records().empty());
}

TEST_F(PrintJob, AnEmptyUserNameIsASingleSpaceInTheDisclaimer)
{
  auto anonymous = withDependencies(
      [](DependencyValues& values) {
        UserServiceClient users;
        users.getFirstName = [] { return std::string(); };
        users.getLastName = [] { return std::string(); };
        users.getEmail = [] { return std::string("a@b.c"); };
        setUserService(values, users);
      },
      [this] { return std::make_shared<PrintCoordinator>(bookViewModel, nullptr, PrintCoordinator::PageLabels{}); });
  book->printDataError = "offline";
  ErrorSheets sheets;
  sheets.expectOne();
  anonymous->printPages("1", "1");
  EXPECT_EQ(anonymous->printToastVCs().back()->disclaimer().rfind("Printed for   (a@b.c)", 0), 0u);
  VirtualScheduler::current().advance(10);
}

TEST(PrintAvailability, OnlyABookWithLoadedLabelsCanBePrinted)
{
  const struct {
    const char* name;
    bool sideLoaded, hasLabels, loadFails;
    std::vector<std::string> labels;
    bool canPrint;
    std::string tooltip;
  } cases[] = {
      {"labels loaded", false, true, false, {"i", "1"}, true, "Printing Available"},
      {"side-loaded", true, true, false, {"i", "1"}, false, "Printing Not Available"},
      {"no page list", false, false, false, {"i", "1"}, false, "Printing Not Available"},
      {"an empty collection", false, true, false, {}, false, "Printing Not Available"},
      {"a failed load", false, true, true, {"i", "1"}, false, "Printing Not Available"},
  };
  for (const auto& c : cases) {
    auto book = std::make_shared<PrintBook>(c.labels);
    book->_isSideLoaded = c.sideLoaded;
    book->_containsPageLabels = c.hasLabels;
    book->labelsFail = c.loadFails;
    auto bookViewModel = std::make_shared<BookViewModel>(book);
    auto coordinator = std::make_shared<PrintCoordinator>(bookViewModel, nullptr, PrintCoordinator::PageLabels{});
    EXPECT_FALSE(coordinator->canPrint()) << c.name;
    EXPECT_EQ(coordinator->printTooltip(), "") << c.name << ": empty before start";
    coordinator->start();
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(coordinator->canPrint(), c.canPrint) << c.name;
    EXPECT_EQ(coordinator->printTooltip(), c.tooltip) << c.name;
  }
}

} // namespace
