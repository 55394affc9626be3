// The question sheet and the four forms of the busy indicator, rendered offscreen in
// the light and the dark appearance and kept under the build folder for a person to
// look at; a few pixels where a palette colour should show are checked.
#include "ColorTestSupport.h"
#include "ui/dialogs/QuestionSheetTestSupport.h"
#include "ui/KitWindow.h"
#include "ui/GalleryCapture.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/OneButtonViewController.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Look {
  NSAppearance::Name appearance;
  const char* suffix;
  unsigned defaultBackground, brandPrimary, themeColor4A, allOnes;
};

const Look looks[] = {
    {NSAppearance::Name::aqua, "light", 0xF6F6F6, 0x007FAD, 0x00A7DB, 0xFFFFFF},
    {NSAppearance::Name::darkAqua, "dark", 0x262626, 0x00A7DB, 0x006C94, 0x000000},
};

// The leftmost column of a window rectangle (bottom-left origin) with a pixel that
// differs clearly from the ground, or none.
std::optional<int> firstInkColumn(const FrameCapture& picture, NSRect rect, const CGColor& ground)
{
  for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
    for (int y = int(rect.minY()) + 1; y < int(rect.maxY()); ++y) {
      const CGColor c = picture.pixel(x, picture.height() - 1 - y);
      if (std::abs(c.red - ground.red) + std::abs(c.green - ground.green) + std::abs(c.blue - ground.blue) > 0.6)
        return x;
    }
  return std::nullopt;
}

struct DialogGallery : ::testing::Test {
  DialogGallery() { registerUIKitScenes(); }
  ~DialogGallery() override { NSApp->setAppearance(nullptr); }
};

TEST_F(DialogGallery, AQuestionSheetInLightAndDark)
{
  for (const auto& look : looks) {
    SCOPED_TRACE(look.suffix);
    useAppearance(look.appearance);
    std::optional<FrameCapture> picture;
    NSRect okFrame, sheetFrame;
    inspectThen(
        [&](NSWindow& window) {
          window.layoutIfNeeded();
          auto sheet = sheetController<AskQuestionViewController>(window);
          okFrame = sheet->okButton()->convertTo(sheet->okButton()->bounds(), nullptr);
          sheetFrame = sheet->theView()->frame();
          picture = settledCapture(window);
          EXPECT_TRUE(picture->savePNG(galleryPath(std::string("question-sheet-") + look.suffix + ".png").c_str()));
        },
        [](NSWindow& window) { pressKey(window, NSKeyCode::escape); });
    (void)askQuestion("Remove from Device", "Remove \"Organic Chemistry\" from this computer? You can download it again.",
                      "Remove", "Remove the book", "Cancel", "Keep the book");
    ASSERT_TRUE(picture.has_value());
    const int height = picture->height();
    auto at = [&](CGFloat x, CGFloat y) { return picture->pixel(int(x), height - 1 - int(y)); };
    EXPECT_TRUE(near(at(sheetFrame.minX() + 5, sheetFrame.midY()), rgb(look.defaultBackground))) << "sheet";
    EXPECT_TRUE(near(at(okFrame.minX() + 4, okFrame.midY()), rgb(look.brandPrimary))) << "OK button";
  }
}

// The four forms side by side, each in its host's placeholder, caught mid-animation.
struct IndicatorRow {
  explicit IndicatorRow(NSRect dots)
  {
    const struct {
      ProgressType type;
      NSRect frame;
    } forms[] = {
        {ProgressType::FiveDots, dots},
        {ProgressType::Circle, {250, 20, 78, 78}},
        {ProgressType::Bar, {350, 50, 180, 20}},
        {ProgressType::Wheel, {550, 50, 20, 20}},
    };
    auto storyboard = make<NSStoryboard>("Common");
    for (const auto& form : forms) {
      auto parent = kit.add(make<BasicView>(form.frame));
      parent->setTranslatesAutoresizingMaskIntoConstraints(false);
      auto width = parent->widthAnchor().constraintEqualToConstant(form.frame.size.width);
      auto height = parent->heightAnchor().constraintEqualToConstant(form.frame.size.height);
      NSLayoutConstraint::activate(
          {width, height, parent->leadingAnchor().constraintEqualTo(kit.content->leadingAnchor(), form.frame.minX()),
           kit.content->bottomAnchor().constraintEqualTo(parent->bottomAnchor(), form.frame.minY())});
      auto controller = instantiateControllerOrFail<ProgressIndicatorViewController>(*storyboard);
      controller->loadViewIfNeeded();
      controller->install(parent, form.type, width, height);
      if (form.type == ProgressType::Bar)
        controller->setProgressValue(0.4);
      else
        controller->showProgress(true);
      controllers.push_back(controller);
    }
  }

  KitWindow kit{{600, 120}};
  std::vector<std::shared_ptr<ProgressIndicatorViewController>> controllers;
};

TEST_F(DialogGallery, TheFourProgressFormsInLightAndDark)
{
  for (const auto& look : looks) {
    SCOPED_TRACE(look.suffix);
    useAppearance(look.appearance);
    IndicatorRow row({20, 31, 210, 58});
    row.kit.content->setWantsLayer(true);
    row.kit.content->layer()->setBackgroundColor(rgb(look.defaultBackground));
    // Dot 1 at its largest, dot 3 just starting; the circle turned by 90 degrees.
    advanceClock(0.75);
    row.kit.window->layoutIfNeeded();
    const auto picture = settledCapture(*row.kit.window);
    EXPECT_TRUE(picture.savePNG(galleryPath(std::string("progress-forms-") + look.suffix + ".png").c_str()));
    auto at = [&](int x, int y) { return picture.pixel(x, 120 - 1 - y); };
    // Dot 3 sits at the middle of the five-dot placeholder, in theme colour 4A.
    EXPECT_TRUE(near(at(125, 60), rgb(look.themeColor4A))) << "the middle dot";
    EXPECT_FALSE(near(at(357, 60), at(520, 60))) << "the bar is filled at its start, not at its end";
    EXPECT_TRUE(firstInkColumn(picture, {250, 20, 78, 78}, rgb(look.defaultBackground)))
        << "the turning circle stands out from the background";
    for (const auto& controller : row.controllers)
      controller->showProgress(false);
  }
}

// A popup menu as the reader builds one: plain rows, one with an image, a submenu row
// under the pointer and a lone text button, stacked without scrolling.
TEST_F(DialogGallery, AMenuOfRowsInLightAndDark)
{
  for (const auto& look : looks) {
    SCOPED_TRACE(look.suffix);
    useAppearance(look.appearance);
    KitWindow kit{{240, 260}};
    auto storyboard = make<NSStoryboard>("Common");
    auto menu = instantiateControllerOrFail<NoScrollStackViewController>(*storyboard);
    menu->view()->setFrame({20, 20, 200, 220});
    kit.add(menu->view());
    const std::pair<const char*, const char*> items[] = {{"Copy", "copy-icon"}, {"Define", nullptr}, {"Search the Web", nullptr}};
    for (const auto& [title, image] : items) {
      auto row = instantiateControllerOrFail<SingleButtonViewController>(*storyboard);
      row->loadViewIfNeeded();
      row->configure(title, std::nullopt, image ? NSImage::imageNamed(image) : nullptr, paletteBrighterText(), 16,
                     paletteAllOnes(), systemFont14(), {}, NSSize{200, 30});
      menu->addItem(row);
    }
    auto submenu = instantiateControllerOrFail<OneButtonViewController>(*storyboard);
    submenu->loadViewIfNeeded();
    submenu->configure(NSAttributedString("Add to Flashcard", {{NSAttributedString::Key::font, systemFont14()},
                                                               {NSAttributedString::Key::foregroundColor, paletteBrighterText()}}),
                       "Add to Flashcard", NSImage::imageNamed("chevron_right_small"), "Add to a deck", nullptr);
    menu->addItem(submenu);
    auto simple = instantiateControllerOrFail<SimpleButtonViewController>(*storyboard);
    simple->loadViewIfNeeded();
    simple->configure("Create a new deck", nullptr);
    menu->addItem(simple);
    kit.window->layoutIfNeeded();
    TestEvents::moveMouse(*submenu->theView(), {5, 5});
    kit.window->layoutIfNeeded();
    const auto picture = settledCapture(*kit.window);
    EXPECT_TRUE(picture.savePNG(galleryPath(std::string("menu-rows-") + look.suffix + ".png").c_str()));
    const NSRect hovered = submenu->theView()->convertTo(submenu->theView()->bounds(), nullptr);
    const NSRect plain = menu->itemVCs()[1]->view()->convertTo(menu->itemVCs()[1]->view()->bounds(), nullptr);
    auto at = [&](CGFloat x, CGFloat y) { return picture.pixel(int(x), 260 - 1 - int(y)); };
    EXPECT_TRUE(near(at(hovered.maxX() - 4, hovered.midY()), rgb(look.brandPrimary)))
        << "the submenu row under the pointer, in the hover colour";
    EXPECT_TRUE(near(at(plain.maxX() - 4, plain.midY()), rgb(look.allOnes))) << "a plain row";

    // The texts of the rows without a leading image start at one edge, and so does the
    // leading image of the row that has one.
    auto rowRect = [](const std::shared_ptr<NSViewController>& row) {
      return row->view()->convertTo(row->view()->bounds(), nullptr);
    };
    const auto edge = firstInkColumn(picture, rowRect(menu->itemVCs()[1]), rgb(look.allOnes));
    ASSERT_TRUE(edge);
    for (const auto& row : {menu->itemVCs()[0], menu->itemVCs()[2], std::shared_ptr<NSViewController>(simple)}) {
      const auto column = firstInkColumn(picture, rowRect(row), rgb(look.allOnes));
      ASSERT_TRUE(column);
      EXPECT_NEAR(*column, *edge, 4) << "a row's text or image starts at the menu's edge";
    }
    // The highlighted row's title, white on the hover colour, also starts there.
    const auto highlightedEdge = firstInkColumn(picture, hovered, rgb(look.brandPrimary));
    ASSERT_TRUE(highlightedEdge);
    EXPECT_NEAR(*highlightedEdge, *edge, 1) << "the submenu row's title";
    bool white = false;
    for (int y = int(hovered.minY()); y < int(hovered.maxY()); ++y)
      white = white || near(at(*highlightedEdge + 1, y), rgb(0xFFFFFF)) || near(at(*highlightedEdge + 2, y), rgb(0xFFFFFF));
    EXPECT_TRUE(white) << "the highlighted row's title in the highlighted-row text colour";
  }
}

} // namespace
