// The Figures tab's hit row: which caption it shows and how, its thumbnail (raster,
// vector, failing) landing only on the row that still shows the figure, its marks;
// and the tab's figure button heights.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/FigureMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/MainScheduler.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

std::shared_ptr<JQImage> pictureOf(int width)
{
  const auto png = pngOf(width, 10);
  return std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), width, 10);
}

std::shared_ptr<JQImage> vector(const std::string& markup)
{
  return std::make_shared<JQImage>(true, Data{}, Data(markup.begin(), markup.end()), 0, 0);
}

std::string longText(int words)
{
  std::string text;
  for (int i = 0; i < words; ++i)
    text += (i ? " " : "") + std::string("word") + std::to_string(i);
  return text;
}

struct Figures {
  explicit Figures(std::vector<FakeFigureCollection::Figure> list)
      : collection(std::make_shared<FakeFigureCollection>(std::move(list)))
  {
  }
  std::shared_ptr<FigureViewModel> figure(int index)
  {
    return std::make_shared<FigureViewModel>(collection, JQFigureToken{index});
  }
  std::shared_ptr<FakeFigureCollection> collection;
};

struct FigureRow : ::testing::Test {
  FigureRow()
  {
    window = make<NSWindow>(NSRect{{100, 100}, {340, 200}});
    cell = FigureMatchItemCellView::makeWithViews();
    cell->setFrame({0, 0, 340, 104});
    window->contentView()->addSubview(cell);
    window->makeKeyAndOrderFront({});
  }
  void configure(const std::shared_ptr<FigureViewModel>& figure, const std::string& term, bool current = false,
                 const std::string& page = "")
  {
    cell->configure(figure, page, current, term, 80, nullptr, nullptr, nullptr, nullptr);
  }
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<FigureMatchItemCellView> cell;
};

std::shared_ptr<NSFont> fontAt(const NSAttributedString& text, std::size_t at)
{
  return std::any_cast<std::shared_ptr<NSFont>>(text.attribute(NSAttributedString::Key::font, at));
}

} // namespace

TEST_F(FigureRow, TheCaptionShowsTheBodyUnlessOnlyTheAlternativeTextHoldsTheTerm)
{
  Figures figures({{"Heart valves", "The heart pumps", "A heart drawing", figureAt(1, 0), ""},
                   {"Valves", "The valves close", "A HEART drawing", figureAt(1, 5), ""},
                   {"Lungs", "The lungs breathe", "Airways", figureAt(1, 9), ""}});
  struct Case {
    int figure;
    const char* term;
    bool alt;
    const char* caption;
  };
  const Case cases[] = {
      {0, "heart", false, "The heart pumps"},
      {1, "Heart", true, "Alt Text: [A HEART drawing]"},
      {2, "heart", false, "The lungs breathe"},
  };
  for (const auto& c : cases) {
    configure(figures.figure(c.figure), c.term);
    const auto button = cell->figureButton();
    EXPECT_EQ(cell->useAltText(), c.alt) << c.caption;
    ASSERT_TRUE(button->caption());
    EXPECT_EQ(button->caption()->string(), c.caption);
    EXPECT_EQ(button->maxLinesForCaption(), c.alt ? 0 : 5);
    if (c.alt) {
      const auto plain = fontAt(*button->caption(), 0);
      EXPECT_EQ(plain, helveticaItalic13() ? helveticaItalic13() : systemFont13());
      EXPECT_NE(fontAt(*button->caption(), std::string(c.caption).find("HEART")), plain) << "the term stands out";
    }
  }
  // The title marks the term too.
  configure(figures.figure(0), "VALVES");
  configure(figures.figure(0), "valves");
  EXPECT_EQ(fontAt(*cell->figureButton()->figureTitle(), 6), boldSystemFont13());
  EXPECT_EQ(fontAt(*cell->figureButton()->figureTitle(), 0), systemFont13());

  // A long body with the term far in starts with "..." and keeps the term.
  Figures longOne({{"Long", longText(120) + " heart " + longText(10), "", figureAt(1, 0), ""}});
  configure(longOne.figure(0), "heart");
  const std::string shown = cell->figureButton()->caption()->string();
  EXPECT_EQ(shown.rfind("...", 0), 0u);
  EXPECT_NE(shown.find("heart"), std::string::npos);
}

TEST_F(FigureRow, ALongCaptionIsMadeForTheRowsWidthAndTheRowToldOnlyWhenItChanges)
{
  const std::string body = longText(120) + " heart " + longText(10);
  Figures longOne({{"Long", body, "", figureAt(1, 0), ""}});
  int resized = 0;
  cell->configure(longOne.figure(0), "", false, "heart", 80, nullptr, nullptr, nullptr, [&] { ++resized; });
  // The text beside the thumbnail in the row's button.
  const auto excerptAt = [&](CGFloat rowWidth) {
    const CGFloat textWidth = rowWidth - FigureMatchItemCellView::horizontalRoom -
                              SearchResultsFigureButton::titleLeadingOffset -
                              SearchResultsFigureButton::imageFrame.maxX();
    return searchTermExcerpt("heart", body, FigureMatchItemCellView::maxLinesForCaption, systemFont13(), textWidth,
                             paletteBrightText(), boldSystemFont13(), paletteBrandPrimary())
        .string();
  };
  const auto button = cell->figureButton();
  EXPECT_EQ(button->caption()->string(), excerptAt(340));
  resized = 0;
  cell->setFrame({0, 0, 220, 104});
  ASSERT_NE(excerptAt(220), excerptAt(340));
  EXPECT_EQ(button->caption()->string(), excerptAt(220)) << "made again at the new width";
  EXPECT_EQ(resized, 1);
  cell->setFrame({0, 0, 220, 130});
  EXPECT_EQ(resized, 1) << "the same width changes nothing";
  cell->setFrame({0, 0, 340, 104});
  EXPECT_EQ(button->caption()->string(), excerptAt(340));
  EXPECT_EQ(resized, 2);
}

TEST_F(FigureRow, MarksLabelsAndToolTip)
{
  Figures figures({{"Heart valves", "The heart pumps", "", figureAt(1, 0), ""}});
  configure(figures.figure(0), "heart", true);
  EXPECT_FALSE(cell->currentPageLine()->isHidden());
  EXPECT_EQ(cell->accessibilityLabel(), "Heart valves - Current Page");
  EXPECT_EQ(cell->figureButton()->toolTip(), "Go to Page , Heart valves");
  cell->clearCurrentPage();
  EXPECT_TRUE(cell->currentPageLine()->isHidden());
  EXPECT_EQ(cell->accessibilityLabel(), "Heart valves");
  configure(figures.figure(0), "heart", false, "ix");
  EXPECT_EQ(cell->figureButton()->toolTip(), "Go to Page ix, Heart valves");
  EXPECT_EQ(cell->bottomLine()->frame().height(), 1);
}

TEST_F(FigureRow, AThumbnailLandsOnlyOnTheRowThatStillShowsItsFigure)
{
  const auto missing = NSImage::imageNamed("missing_image");
  Figures figures({{"A", "", "", figureAt(1, 0), ""},
                   {"B", "", "", figureAt(1, 1), ""},
                   {"C", "", "", figureAt(1, 2), ""},
                   {"D", "", "", figureAt(1, 3), ""},
                   {"E", "", "", figureAt(1, 4), ""}});
  auto& fake = *figures.collection;
  fake.images = {{0, pictureOf(40)},
                 {1, pictureOf(50)},
                 {3, vector(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 30"><rect width="60" height="30"/></svg>)")},
                 {4, vector("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")}};
  fake.failing = {2};
  fake.delays = {{0, 1.0}, {1, 0.2}};

  // Scrolled fast: the row shows A, then B; A's slower image never lands.
  configure(figures.figure(0), "x");
  configure(figures.figure(1), "x");
  advance(2.0);
  ASSERT_TRUE(cell->figureButton()->figureImage());
  EXPECT_EQ(cell->figureButton()->figureImage()->size().width, 50);

  struct Case {
    int figure;
    const char* what;
  };
  for (const auto& c : {Case{2, "failing"}, Case{3, "vector"}, Case{4, "vector that does not render"}}) {
    configure(figures.figure(c.figure), "x");
    EXPECT_FALSE(cell->figureButton()->figureImage()) << c.what << ": cleared at once";
    advance(1.0);
    const auto image = cell->figureButton()->figureImage();
    if (c.figure == 2) {
      EXPECT_FALSE(image) << c.what;
    } else if (c.figure == 3) {
      ASSERT_TRUE(image) << c.what;
      EXPECT_NE(image, missing);
      EXPECT_EQ(cell->figureButton()->scaledImageFrame().width(), 70) << "landscape: 70 wide";
    } else {
      EXPECT_EQ(image, missing) << c.what;
    }
  }

  // A row gone before its image arrives is no trouble.
  configure(figures.figure(0), "x");
  cell->removeFromSuperview();
  cell.reset();
  advance(2.0);
}

TEST(FigureResultsTab, AFigureButtonIsAtLeast80PointsAndItsCaptionFiveLinesAtMost)
{
  registerUIKitScenes();
  registerReaderScenes();
  auto tab = instantiateControllerOrFail<FigureResultsViewController>(*make<NSStoryboard>("Search"));
  tab->loadViewIfNeeded();
  Figures figures({{"Short", "Tiny", "", figureAt(1, 0), ""},
                   {"Long", longText(300), "", figureAt(1, 1), ""},
                   {"Longer", longText(600), "", figureAt(1, 2), ""},
                   {"Alt", "Body", longText(300) + " heart", figureAt(1, 3), ""}});
  tab->configure(nullptr, "heart", nullptr, {});
  EXPECT_EQ(tab->figureButtonHeight(*figures.figure(0), 340), 80);
  const CGFloat five = tab->figureButtonHeight(*figures.figure(1), 340);
  EXPECT_GT(five, 80);
  EXPECT_EQ(tab->figureButtonHeight(*figures.figure(2), 340), five) << "five lines at most";
  EXPECT_GT(tab->figureButtonHeight(*figures.figure(3), 340), five) << "the alternative text is never cut";
  EXPECT_GT(tab->figureButtonHeight(*figures.figure(1), 240), tab->figureButtonHeight(*figures.figure(0), 240));
}
