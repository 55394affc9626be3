// The print page with and without its error line, the print toast and a printed page,
// light and dark, drawn offscreen and on a virtual display that the test starts itself.
// The pictures are kept under the build folder. Waits are bounded guards against a hang,
// never timing.
#include "PrintBook.h"
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"
#include "core/mac/controllers/Reader/Print/PrinterView.h"
#include "core/mac/ui/PaletteColors.h"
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
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& a, const CGColor& b, double tolerance)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

// Pixels of the colour inside a rectangle of a view (in the view's own coordinates).
int pixelsNear(const FrameCapture& picture, const NSView& view, NSRect rect, const CGColor& colour,
               double tolerance = 24.0 / 255)
{
  const NSRect inWindow = view.convertTo(rect, nullptr);
  const NSRect area{inWindow.minX(), picture.height() - inWindow.maxY(), inWindow.width(), inWindow.height()};
  int count = 0;
  for (int x = int(area.minX()); x < int(area.maxX()); ++x)
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
      count += near(picture.pixel(x, y), colour, tolerance) ? 1 : 0;
  return count;
}

class PrintPictures : public testing::TestWithParam<int> {
protected:
  PrintPictures() : dark(GetParam() == 1)
  {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    registerUIKitScenes();
    registerPrintScenes();
  }
  ~PrintPictures() override { NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua)); }
  std::string file(const std::string& what) const
  {
    return picturePath("print-" + what + (dark ? "-dark.png" : "-light.png"));
  }

  bool dark;
};

TEST_P(PrintPictures, ThePrintPageWithAndWithoutItsErrorLine)
{
  auto storyboard = make<NSStoryboard>("Print");
  auto page = instantiateControllerOrFail<PercentBasedPrintViewController>(*storyboard);
  page->loadViewIfNeeded();
  auto window = make<NSWindow>(NSRect{100, 100, 320, 180});
  window->setContentView(page->view());
  window->makeKeyAndOrderFront({});
  auto book = std::make_shared<PrintBook>();
  auto bookViewModel = std::make_shared<BookViewModel>(book);
  auto coordinator = std::make_shared<RecordingPrintCoordinator>(bookViewModel);
  page->populate(std::nullopt, bookViewModel, coordinator, nullptr, book->labels);
  window->layoutIfNeeded();
  const auto plain = FrameCapture::of(*window);
  ASSERT_TRUE(plain.savePNG(file("page").c_str()));
  const auto red = paletteHexFF0000()->cgColor();
  EXPECT_EQ(pixelsNear(plain, *page->view(), page->view()->bounds(), red, 10.0 / 255), 0);
  EXPECT_GT(pixelsNear(plain, *page->view(), page->view()->bounds(), paletteDefaultBackground()->cgColor(), 3.0 / 255),
            1000)
      << "the page's background";

  page->toTextField()->setStringValue("xiv");
  page->toPagesChanged({});
  window->layoutIfNeeded();
  const auto failed = FrameCapture::of(*window);
  ASSERT_TRUE(failed.savePNG(file("page-error").c_str()));
  const auto error = page->errorLabel();
  EXPECT_GT(pixelsNear(failed, *error, error->bounds(), red, 60.0 / 255), 5) << "the error line in #FF0000";
}

TEST_P(PrintPictures, TheToastWithItsIcon)
{
  auto reader = make<NSWindow>(NSRect{100, 100, 800, 600});
  reader->makeKeyAndOrderFront({});
  auto book = std::make_shared<PrintBook>();
  book->printDataError = "offline";
  auto bookViewModel = std::make_shared<BookViewModel>(book);
  auto storyboard = make<NSStoryboard>("Print");
  auto toast = instantiateControllerOrFail<PrintToastViewController>(*storyboard);
  toast->loadViewIfNeeded();
  toast->startPrintJob("1", "3", bookViewModel, "Printed for Robin", nullptr, toast);
  const auto window = toast->view()->window();
  ASSERT_TRUE(window);
  window->layoutIfNeeded();
  const auto picture = FrameCapture::of(*window);
  ASSERT_TRUE(picture.savePNG(file("toast").c_str()));
  const auto icon = toast->image();
  EXPECT_GT(pixelsNear(picture, *icon, icon->bounds(), paletteBrightText()->cgColor(), 40.0 / 255), 10)
      << "the icon in the bright text colour";
  EXPECT_GT(pixelsNear(picture, *toast->headerLabel(), toast->headerLabel()->bounds(),
                       paletteBrighterText()->cgColor(), 60.0 / 255),
            5)
      << "the header";
  VirtualScheduler::current().runUntilIdle(); // the job fails without a coordinator: no message
}

TEST_P(PrintPictures, APrintedPage)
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
  const auto& printed = PrintTarget::jobs()[0].pages.at(0);
  ASSERT_TRUE(printed.savePNG(file("printed-page").c_str()));
  EXPECT_FALSE(near(printed.pixel(300, 32), {1, 1, 1, 1}, 0.02)) << "the band's outline";
  EXPECT_TRUE(near(printed.pixel(300, 400), {0.2, 0.5, 0.8, 1}, 0.05)) << "the image area";
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, PrintPictures, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return info.param ? "Dark" : "Light"; });

// Pixels of a picture inside a rectangle (top-left origin) near a colour.
int pixelsNear(const QImage& picture, QRect area, const CGColor& colour, double tolerance)
{
  int count = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const QColor pixel(picture.pixel(x, y));
      count += near({pixel.redF(), pixel.greenF(), pixel.blueF(), 1}, colour, tolerance) ? 1 : 0;
    }
  return count;
}

TEST(PrintScreens, EveryPictureOnAVirtualDisplayLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;
  std::filesystem::remove(folder / "print-screen-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_PRINT_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "print-screen-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name : {"page", "page-error-view", "error", "icon", "header"})
    ASSERT_TRUE(places.count(name)) << name;

  registerUIKitScenes();
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    SCOPED_TRACE(look);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    const auto picture = [&](const std::string& what) {
      return QImage(QString::fromStdString((folder / ("print-screen-" + what + "-" + look + ".png")).string()));
    };
    const auto page = picture("page");
    const auto failed = picture("page-error");
    const auto toast = picture("toast");
    const auto printed = picture("printed-page");
    ASSERT_FALSE(page.isNull() || failed.isNull() || toast.isNull() || printed.isNull());

    // The page: its background, no red until the error line shows.
    const auto red = paletteHexFF0000()->cgColor();
    EXPECT_EQ(pixelsNear(page, places.at("page"), red, 10.0 / 255), 0);
    EXPECT_GT(pixelsNear(page, places.at("page"), paletteDefaultBackground()->cgColor(), 3.0 / 255), 1000)
        << "the page's background";
    EXPECT_GT(pixelsNear(failed, places.at("error"), red, 60.0 / 255), 5) << "the error line in #FF0000";

    // The toast: the icon in the bright text colour, the header in the brighter one.
    EXPECT_GT(pixelsNear(toast, places.at("icon"), paletteBrightText()->cgColor(), 40.0 / 255), 10)
        << "the icon in the bright text colour";
    EXPECT_GT(pixelsNear(toast, places.at("header"), paletteBrighterText()->cgColor(), 60.0 / 255), 5)
        << "the header";

    // The printed page: white paper, the band's outline 14 points below the printable
    // top, the picture filling the image area.
    const auto at = [&](int x, int y) {
      const QColor pixel(printed.pixel(x, y));
      return CGColor{pixel.redF(), pixel.greenF(), pixel.blueF(), 1};
    };
    EXPECT_TRUE(near(at(8, 8), {1, 1, 1, 1}, 0.02)) << "the paper";
    EXPECT_FALSE(near(at(300, 32), {1, 1, 1, 1}, 0.02)) << "the band's outline";
    EXPECT_TRUE(near(at(300, 400), {0.2, 0.5, 0.8, 1}, 0.05)) << "the image area";
  }
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
}

} // namespace
