// Printing as the user sees it, light and dark: the print page with and without its error
// line, the print toast and a printed page. Writes "print-screen-<what>-<look>.png" into
// the captures folder and "print-screen-places.txt" with the places the picture test
// checks (top-left origin, "name x y width height", in the window's picture). Run by the
// picture test under a virtual display.
#include "PrintBook.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"
#include "core/mac/controllers/Reader/Print/PrinterView.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

class PrintScreen : public testing::TestWithParam<bool> {
protected:
  PrintScreen() : dark(GetParam())
  {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    registerUIKitScenes();
    registerPrintScenes();
    std::filesystem::create_directories(folder);
    if (!dark)
      places.open(folder / "print-screen-places.txt", std::ios::app);
  }
  ~PrintScreen() override { NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua)); }

  std::string file(const std::string& what) const
  {
    return (folder / ("print-screen-" + what + (dark ? "-dark.png" : "-light.png"))).string();
  }
  void capture(NSWindow& window, const std::string& what)
  {
    window.layoutIfNeeded();
    FrameCapture::of(window); // the layers take their colours for the appearance as they draw
    EXPECT_TRUE(FrameCapture::of(window).savePNG(file(what).c_str())) << what;
  }

  const bool dark;
  std::ofstream places;
};

} // namespace

TEST_P(PrintScreen, ThePrintPageWithAndWithoutItsErrorLine)
{
  auto page = instantiateControllerOrFail<PercentBasedPrintViewController>(*make<NSStoryboard>("Print"));
  page->loadViewIfNeeded();
  auto window = make<NSWindow>(NSRect{100, 100, 320, 180});
  window->setContentView(page->view());
  window->makeKeyAndOrderFront({});
  auto book = std::make_shared<PrintBook>();
  auto bookViewModel = std::make_shared<BookViewModel>(book);
  auto coordinator = std::make_shared<RecordingPrintCoordinator>(bookViewModel);
  page->populate(std::nullopt, bookViewModel, coordinator, nullptr, book->labels);
  capture(*window, "page");
  if (!dark)
    places << place("page", *page->view());

  page->toTextField()->setStringValue("xiv");
  page->toPagesChanged({});
  capture(*window, "page-error");
  if (!dark)
    places << place("page-error-view", *page->view()) << place("error", *page->errorLabel());
  window->close();
}

TEST_P(PrintScreen, TheToastWithItsIcon)
{
  auto reader = make<NSWindow>(NSRect{100, 100, 800, 600});
  reader->makeKeyAndOrderFront({});
  auto book = std::make_shared<PrintBook>();
  book->printDataError = "offline";
  auto bookViewModel = std::make_shared<BookViewModel>(book);
  auto toast = instantiateControllerOrFail<PrintToastViewController>(*make<NSStoryboard>("Print"));
  toast->loadViewIfNeeded();
  toast->startPrintJob("1", "3", bookViewModel, "Printed for Robin", nullptr, toast);
  const auto window = toast->view()->window();
  ASSERT_TRUE(window);
  capture(*window, "toast");
  if (!dark)
    places << place("icon", *toast->image()) << place("header", *toast->headerLabel());
  VirtualScheduler::current().runUntilIdle(); // the job fails without a coordinator: no message
  reader->close();
}

TEST_P(PrintScreen, APrintedPage)
{
  auto image = std::make_shared<NSImage>(NSSize{100, 130});
  image->lockFocus();
  NSColor::colorWithSRGBRed(0.2, 0.5, 0.8, 1)->setFill();
  NSRectFill({0, 0, 100, 130});
  image->unlockFocus();
  auto view = make<PrinterView>(NSRect{0, 0, 10, 10});
  view->configure({image}, "Printed for Robin Ashdown (robin.ashdown@example.org) for personal study only.");
  PrintTarget::printToImages(1);
  PrintTarget::pressPrint();
  view->print({});
  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  EXPECT_TRUE(PrintTarget::jobs()[0].pages.at(0).savePNG(file("printed-page").c_str()));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, PrintScreen, testing::Values(false, true));
