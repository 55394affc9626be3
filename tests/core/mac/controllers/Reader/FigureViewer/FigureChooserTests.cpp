#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserHeaderView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/logging/LogCapture.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void settleChooser() { VirtualScheduler::current().runUntilIdle(); }

std::shared_ptr<JQImage> thumbnail(int width)
{
  const auto png = pngOf(width, 10);
  return std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), width, 10);
}

struct Tiles {
  Tiles()
  {
    collection = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
        {"Tide table", "", "", figureAt(1, 0), "a.png"}, {"Moon phases", "", "", figureAt(2, 0), "b.png"}});
    collection->thumbnails = {{0, thumbnail(30)}, {1, thumbnail(40)}};
    for (const auto& token : collection->tokens())
      figures.push_back(std::make_shared<FigureViewModel>(collection, token));
    window = make<NSWindow>(NSRect{100, 100, 300, 300});
    tile = make<FigureChooserCollectionViewItem>();
    tile->loadViewIfNeeded();
    window->contentView()->addSubview(tile->view());
    window->makeKeyAndOrderFront({});
  }
  void configure(std::size_t figure, bool withAction = true)
  {
    tile->configure(figures.at(figure), IndexPath(figure, 3),
                    withAction ? FigureChooserCollectionViewItem::ParentAction(
                                     [this](const IndexPath& at) { chosen.push_back(at); })
                               : nullptr);
  }
  CGFloat imageWidth() const
  {
    const auto image = tile->figureButton()->image();
    return image ? image->size().width : 0;
  }

  std::shared_ptr<FakeFigureCollection> collection;
  std::vector<std::shared_ptr<FigureViewModel>> figures;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<FigureChooserCollectionViewItem> tile;
  std::vector<IndexPath> chosen;
};

} // namespace

TEST(FigureChooserTile, NamesTheFigureAndWhetherItIsChosen)
{
  Tiles run;
  run.configure(0);
  settleChooser();
  EXPECT_EQ(run.tile->figureButton()->toolTip(), "Figure: Tide table, not selected");
  EXPECT_EQ(run.tile->figureButton()->accessibilityLabel(), "Figure: Tide table, not selected");
  EXPECT_TRUE(run.tile->checkmarkImageView()->isHidden());
  EXPECT_EQ(run.imageWidth(), 30) << "the thumbnail";
  run.tile->setFigureSelected(true);
  EXPECT_FALSE(run.tile->checkmarkImageView()->isHidden());
  EXPECT_EQ(run.tile->figureButton()->accessibilityLabel(), "Figure: Tide table, selected");
  run.tile->setFigureSelected(false);
  EXPECT_TRUE(run.tile->checkmarkImageView()->isHidden());
  EXPECT_EQ(run.tile->figureButton()->toolTip(), "Figure: Tide table, not selected");
  run.tile->setFigureSelected(true);
  run.configure(1);
  EXPECT_TRUE(run.tile->checkmarkImageView()->isHidden()) << "a configured tile reads as not chosen";
  EXPECT_FALSE(run.tile->figureButton()->acceptsFirst()) << "the grid keeps the focus";
}

TEST(FigureChooserTile, AFigureWithoutACaptionTitleIsNamedByItsCaptionItsAltTextOrItsPlace)
{
  struct Case {
    FakeFigureCollection::Figure figure;
    std::size_t item;
    const char* named;
  } cases[] = {
      {{"", "Number of species counted in each zone", "Bar chart", figureAt(1, 0), "a.png"}, 0,
       "Figure: Number of species counted in each zone, not selected"},
      {{"", "", "Bar chart of species", figureAt(1, 0), "a.png"}, 1, "Figure: Bar chart of species, not selected"},
      {{"", "", "", figureAt(1, 0), "a.png"}, 2, "Figure 3, not selected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const auto collection = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{c.figure});
    const auto figure = std::make_shared<FigureViewModel>(collection, collection->tokens().at(0));
    const auto tile = make<FigureChooserCollectionViewItem>();
    tile->loadViewIfNeeded();
    tile->configure(figure, IndexPath(c.item, 0), nullptr);
    EXPECT_EQ(tile->figureButton()->accessibilityLabel(), c.named);
    EXPECT_EQ(tile->figureButton()->toolTip(), c.named);
    tile->setFigureSelected(true);
    const std::string chosen = std::string(c.named, std::string(c.named).size() - std::string(", not selected").size());
    EXPECT_EQ(tile->figureButton()->accessibilityLabel(), chosen + ", selected");
  }
  settleChooser();
}

TEST(FigureChooserTile, ChoosingByClickOrKeyCallsTheParentOnce)
{
  Tiles run;
  run.configure(1);
  settleChooser();
  const auto button = run.tile->figureButton();
  TestEvents::click(*button, {10, 10});
  settleChooser();
  EXPECT_EQ(run.chosen, std::vector<IndexPath>{IndexPath(1, 3)}) << "the thumbnail";
  run.tile->theView()->takeAction();
  settleChooser();
  EXPECT_EQ(run.chosen.size(), 2u) << "anywhere on the tile";
  EXPECT_TRUE(run.tile->performAction()) << "Return or Space while focused";
  EXPECT_EQ(run.chosen.size(), 3u);
  run.configure(0, false);
  EXPECT_FALSE(run.tile->performAction());
  run.tile->theView()->takeAction();
  settleChooser();
  EXPECT_EQ(run.chosen.size(), 3u) << "without a callback presses are ignored";
}

TEST(FigureChooserTile, FocusColoursTheFrameUntilConfiguredAgain)
{
  Tiles run;
  run.configure(0);
  run.tile->showFocus(true);
  EXPECT_EQ(run.tile->focusView()->backgroundColor(), paletteBrandPrimary());
  run.tile->showFocus(false);
  EXPECT_EQ(run.tile->focusView()->backgroundColor(), paletteDefaultBackground());
  run.tile->showFocus(true);
  run.configure(1);
  EXPECT_EQ(run.tile->focusView()->backgroundColor(), paletteDefaultBackground());
}

TEST(FigureChooserTile, ReuseClearsTheImageAndALateThumbnailIsDropped)
{
  Tiles run;
  run.configure(0);
  settleChooser();
  ASSERT_EQ(run.imageWidth(), 30);
  run.tile->prepareForReuse();
  EXPECT_EQ(run.imageWidth(), 0) << "at once";

  run.collection->delays = {{0, 1.0}, {1, 0.1}};
  run.configure(0);
  run.configure(1);
  settleChooser();
  EXPECT_EQ(run.imageWidth(), 40) << "the first figure's thumbnail came last and was dropped";

  LogCapture capture;
  run.collection->failing = {0};
  run.configure(0);
  settleChooser();
  EXPECT_EQ(run.imageWidth(), 0);
  bool logged = false;
  for (const auto& line : capture.lines())
    logged = logged || line.message == "Load figure failed";
  EXPECT_TRUE(logged);
}

TEST(FigureChooserHeader, ShowsTheChapterTitle)
{
  auto header = make<FigureChooserHeaderView>(NSRect{0, 0, 300, 28});
  header->setTitle("Chapter 2: Tides");
  EXPECT_EQ(header->sectionTitle()->stringValue(), "Chapter 2: Tides");
  EXPECT_EQ(header->sectionTitle()->textColor(), paletteBrighterText());
}
