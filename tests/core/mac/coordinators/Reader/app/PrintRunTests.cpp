// Printing in runs of the whole application over the demo books: whether the toolbar's
// print row and the Print command are offered, the print page on the page being read,
// a range printed to a PDF under the disclaimer band, and the messages of a book that
// cannot be printed and of a device that is offline.
#include "WindowAndTabManager/OpenReader.h"
#include "Reader/Print/ErrorSheets.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"
#include "core/mac/controllers/Reader/Print/PrinterView.h"
#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"
#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ScriptedURLSession.h"
#include "platform/foundation/URLSession.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string text(const std::optional<std::string>& value) { return value.value_or("(none)"); }

// The text the viewer has selected, "" for none.
struct SelectedText : JQTaskDelegateForString {
  void onComplete(const std::string& value, const JQTaskError&) override { text = value; }
  std::string text;
};

std::string selectedText(ViewerBookViewController& viewer)
{
  const auto catcher = std::make_shared<SelectedText>();
  viewer.getSelectionTextAsync(catcher);
  ApplicationRun::advance(0);
  return catcher->text;
}

std::string run(const std::string& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  return out;
}

struct Printing : OpenReader {
  Printing()
  {
    // The readable demo books keep their framework cache in the working folder, outside any
    // session; a session registers its own print folder the same way.
    URLSession::allowLocalFolder((std::filesystem::current_path() / "print").string());
    ApplicationRun::advance(1.0);
    print = coordinator->printCoordinator.lock();
    controller = std::static_pointer_cast<BookViewController>(coordinator->bookViewController.lock());
  }
  // The print row of the more-options menu as it is built now.
  std::shared_ptr<ButtonWithImageSpace> printRow()
  {
    const auto menu = coordinator->moreOptionsMenuCoordinator;
    menu->showMenu(coordinator->bookToolbarCoordinator, false, 400, 600);
    const auto row = std::dynamic_pointer_cast<SingleButtonViewController>(menu->stackViewController()->itemVCs().at(1));
    return row->theButton();
  }
  bool printCommandEnabled()
  {
    NSMenuItem item("Print…", "printBookWithSender:", "p");
    return controller->validateMenuItem(item).value_or(true);
  }
  void goToLabel(const std::string& label)
  {
    for (const auto& [text, location] : print->pageLabels())
      if (text == label && location)
        viewer->navigate(*location);
    ApplicationRun::advance(1.0);
  }
  std::shared_ptr<PercentBasedPrintViewController> page() { return print->percentPrintPageVC(); }

  std::shared_ptr<PrintCoordinator> print;
  std::shared_ptr<BookViewController> controller;
};

TEST(Print, ABookWithPageLabelsOffersPrintingInTheMenuAndTheCommand)
{
  Printing reader;
  ASSERT_TRUE(reader.print);
  EXPECT_TRUE(reader.print->canPrint());
  const auto row = reader.printRow();
  EXPECT_TRUE(row->isEnabled());
  EXPECT_EQ(text(row->toolTip()), "Printing Available");
  EXPECT_TRUE(reader.printCommandEnabled());
  reader.coordinator->moreOptionsMenuCoordinator->currentPopup()->close();
}

TEST(Print, ABookWithoutAPageListIsNotOffered)
{
  SignedIn app;
  const auto epub = std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service/books/9780000000040.epub";
  library::open(std::make_shared<BookViewModel>(ReadableBooks::shared().book("978-2", "Shoals", epub)));
  ApplicationRun::advance(1.0);
  const auto reader = library::reader("978-2");
  ASSERT_TRUE(reader && reader->readerCoordinator);
  const auto print = reader->readerCoordinator->printCoordinator.lock();
  ASSERT_TRUE(print);
  EXPECT_FALSE(print->canPrint());
  EXPECT_EQ(print->printTooltip(), "Printing Not Available");
  NSMenuItem item("Print…", "printBookWithSender:", "p");
  EXPECT_FALSE(reader->validateMenuItem(item).value_or(true));

  // Offline too: the book's own reason comes first.
  NetworkMonitor::shared().setSimulatedOffline(true);
  ErrorSheets sheets;
  sheets.expectOne();
  print->showPrintPage();
  ApplicationRun::advance(1.0);
  ASSERT_EQ(sheets.seen.size(), 1u);
  EXPECT_EQ(sheets.seen[0].rfind("Printing Not Available | ", 0), 0u) << sheets.seen[0];
  EXPECT_FALSE(print->currentPopup());
  NetworkMonitor::shared().setSimulatedOffline(false);
}

TEST(Print, ThePrintPageOpensOnThePageBeingRead)
{
  Printing reader;
  reader.goToLabel("1");
  reader.print->showPrintPage();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(reader.print->currentPopup());
  EXPECT_TRUE(reader.page()->view()->window() && reader.page()->view()->window()->isVisible());
  EXPECT_EQ(reader.page()->fromTextField()->stringValue(), "1");
  EXPECT_EQ(reader.page()->toTextField()->stringValue(), "1");
  const auto first = reader.print->currentPopup();
  reader.print->showPrintPage();
  EXPECT_NE(reader.print->currentPopup(), first) << "a new popup, the first one closed";
  EXPECT_FALSE(first->windowController() && first->windowController()->window()->isVisible());
  const auto window = reader.page()->view()->window();
  ASSERT_TRUE(window);
  TestEvents::pressKey(*window, 53); // Escape
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(window->isVisible()) << "Escape closes the print page";
}

TEST(Print, OfflineTheSheetSaysSoAndNoPageOpens)
{
  Printing reader;
  ViewerTestHooks::drag(*reader.viewer, {120, 140}, {420, 160});
  ApplicationRun::advance(0);
  ASSERT_NE(selectedText(*reader.viewer), "") << "a selection to clear";
  NetworkMonitor::shared().setSimulatedOffline(true);
  ErrorSheets sheets;
  sheets.expectOne();
  reader.print->showPrintPage();
  EXPECT_EQ(selectedText(*reader.viewer), "") << "cleared before the sheet";
  ApplicationRun::advance(1.0);
  EXPECT_EQ(sheets.seen, std::vector<std::string>{
                             "Print | You need to be online to use the Print service. Please connect to a network and "
                             "try again"});
  EXPECT_FALSE(reader.print->currentPopup());
  NetworkMonitor::shared().setSimulatedOffline(false);
}

TEST(Print, ARangePrintsAsOnePagePerSheetUnderTheDisclaimer)
{
  Printing reader;
  TemporaryDirectory folder;
  const std::string pdf = (folder.path() / "printed.pdf").string();
  PrintTarget::printToPDF(pdf);
  reader.goToLabel("1");
  reader.print->showPrintPage();
  ApplicationRun::advance(0.5);
  const auto pageWindow = reader.page()->view()->window();
  reader.page()->toTextField()->setStringValue("3");
  AnnouncementLog::clear();
  reader.page()->printButton()->performClick({});
  EXPECT_FALSE(pageWindow && pageWindow->isVisible()) << "the popup closes";
  ASSERT_EQ(reader.print->printToastVCs().size(), 1u);
  const auto toast = reader.print->printToastVCs()[0];
  const auto toastWindow = toast->view()->window();
  ASSERT_TRUE(toastWindow);
  const auto first = NSApp->windows().front()->frame();
  EXPECT_EQ(toastWindow->frame().maxX(), first.maxX());
  EXPECT_EQ(toastWindow->frame().maxY(), first.maxY());
  EXPECT_EQ(AnnouncementLog::announcements().size(), 2u);

  PrintTarget::pressPrint();
  ApplicationRun::advance(30);
  EXPECT_EQ(ScriptedURLSession::shared().requests().size(), 3u) << "three pages, one by one";
  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  EXPECT_TRUE(PrintTarget::jobs()[0].completed);
  const std::string info = run("pdfinfo '" + pdf + "'");
  const auto pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
  EXPECT_NE(toast->printView()->disclaimer().find("Robin Reed (robin@example.org)"), std::string::npos)
      << toast->printView()->disclaimer();

  // At 72 dpi one pixel is one point: the band's top edge lies 14 points under the
  // printable area's, which begins 18 points down the paper.
  run("pdftoppm -r 72 -f 1 -l 1 -png '" + pdf + "' '" + (folder.path() / "page").string() + "'");
  QImage image(QString::fromStdString((folder.path() / "page-1.png").string()));
  ASSERT_FALSE(image.isNull());
  const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
  bool outline = false;
  for (int y = 30; y <= 33; ++y)
    outline = outline || dark(300, y);
  EXPECT_TRUE(outline) << "the band's top edge";
  EXPECT_FALSE(dark(300, 25)) << "nothing above the band";
  int inked = 0;
  for (int y = 70; y < 760; y += 10)
    for (int x = 40; x < 570; x += 10)
      inked += dark(x, y) ? 1 : 0;
  EXPECT_GT(inked, 10) << "the page image below the band";
}

TEST(Print, CancelInThePrintPanelPrintsNothingAndTwoJobsBothPrint)
{
  Printing reader;
  const auto asked = ModalScripts::records().size();
  PrintTarget::printToImages();
  PrintTarget::pressCancel();
  reader.print->printPages("1", "2");
  ApplicationRun::advance(30);
  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  EXPECT_EQ(PrintTarget::jobs()[0].pagesPrinted, 0);
  EXPECT_EQ(ModalScripts::records().size(), asked) << "no message";

  PrintTarget::pressPrint();
  PrintTarget::pressPrint();
  reader.print->printPages("1", "2");
  reader.print->printPages("2", "3");
  ApplicationRun::advance(30);
  ASSERT_EQ(PrintTarget::jobs().size(), 3u);
  EXPECT_EQ(PrintTarget::jobs()[1].pages.size(), 2u);
  EXPECT_EQ(PrintTarget::jobs()[2].pages.size(), 2u);
}

} // namespace
