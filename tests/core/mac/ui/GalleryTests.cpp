// The kit's controls side by side in one window, rendered in the light and the dark
// appearance and kept under the build folder for a person to look at. A few pixels
// where a control's palette colour should show are checked in both.
#include "ColorTestSupport.h"
#include "ui/KitWindow.h"
#include "ui/GalleryCapture.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/boxes/ColorStackView.h"
#include "core/mac/ui/boxes/SliderLeadingTrailingBoxes.h"
#include "core/mac/ui/boxes/TickMarkBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/images/PercentCircleView.h"
#include "core/mac/ui/images/TintedImageView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NoGrowWrappingTextField.h"
#include "core/mac/ui/text/TextFieldWithPlaceholder.h"
#include "core/mac/ui/text/UnderlinedTextFieldCell.h"
#include "core/mac/ui/text/VerticallyCenteredTextFieldCell.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/AnyCancellable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace gallery_tests {

namespace {

// A row's cell that restyles itself, as the application's cells do: its ground, or the
// selection colour while the table has its row selected, in the appearance in force.
class GalleryCell : public BasicTableCellView {
public:
  using BasicTableCellView::BasicTableCellView;
  void viewDidChangeEffectiveAppearance() override { restyle(isSelected().value()); }
  void restyle(bool selected) { setBackgroundColor(selected ? paletteCircleOver() : ground); }
  std::shared_ptr<NSColor> ground = paletteAllOnes();
};

// Rows of the table: each cell shows its row's text in a label.
class GalleryRows : public BasicTableViewDataSource {
public:
  std::shared_ptr<NSView> tableView(BasicTableView&, long row, const std::any& item, bool) override
  {
    auto cell = make<GalleryCell>(NSRect{0, 0, 200, 24});
    auto label = make<BasicTextField>(NSRect{8, 2, 180, 20});
    label->setStringValue(std::any_cast<std::string>(item));
    label->setBezeled(false);
    label->setBordered(false);
    label->setDrawsBackground(false);
    label->setEditable(false);
    cell->addSubview(label);
    if (row == 1)
      cell->ground = paletteHoverBackgroundColor();
    std::weak_ptr<GalleryCell> weakCell = cell;
    subscriptions.push_back(cell->isSelected().publisher().sink([weakCell](bool selected) {
      if (auto cell = weakCell.lock())
        cell->restyle(selected);
    }));
    return cell;
  }
  std::vector<AnyCancellable> subscriptions;
};

struct Gallery {
  Gallery()
  {
    kit.content->setWantsLayer(true);
    kit.content->layer()->setBackgroundColor(paletteDefaultBackground()->cgColor());
    baseViews();
    imageViews();
    rings();
    table();
    textFields();
    boxes();
    searchField();
  }

  template <class View>
  std::shared_ptr<View> add(std::shared_ptr<View> view)
  {
    return kit.add(std::move(view));
  }

  // Top row (the window is 720 × 520, origin bottom left).
  void baseViews()
  {
    auto plain = add(make<BasicView>(NSRect{20, 420, 80, 70}));
    plain->setBackgroundColor(paletteNavbarAndButtonsBackground());
    plainView = plain;
    auto bordered = add(make<BasicView>(NSRect{120, 420, 80, 70}));
    bordered->setBackgroundColor(paletteAllOnes());
    bordered->setBorderColor(paletteBrandPrimary());
    bordered->setBorderWidth(3);
    auto rounded = add(make<BasicView>(NSRect{220, 420, 80, 70}));
    rounded->setBackgroundColor(paletteBrandPrimary());
    rounded->setCornerRadius(16);
    auto shadowed = add(make<BasicView>(NSRect{320, 420, 80, 70}));
    shadowed->setBackgroundColor(paletteAllOnes());
    shadowed->setCornerRadius(8);
    shadowed->setShadowColor(paletteHex000000());
    shadowed->setShadowOpacity(0.5f);
    shadowed->setShadowOffset({0, -3});
    shadowed->setShadowRadius(6);
  }

  void imageViews()
  {
    auto icon = NSImage::imageNamed("house");
    auto tintedView = add(make<TintedImageView>(NSRect{430, 430, 50, 50}));
    tintedView->setBaseImage({icon, paletteBrandPrimary()});
    auto cover = NSImage::imageNamed("default_book_cover");
    auto roundedView = add(make<BasicImageView>(NSRect{500, 420, 60, 70}));
    roundedView->setImage(cover ? roundedCorners(resized(cover, {60, 70}), 12) : nullptr);
    auto circledView = add(make<BasicImageView>(NSRect{580, 420, 70, 70}));
    circledView->setImage(circledIcon(icon, paletteAllOnes(), paletteBrandPrimary(), 60, 30));
  }

  void rings()
  {
    const int percents[] = {0, 40, 100};
    for (int i = 0; i < 3; ++i) {
      auto circle = add(make<PercentCircleView>(NSCoder{}));
      circle->setFrame({20.0 + 90 * i, 310, 80, 80});
      circle->setupLayers(circle->layer(), circle->frame(), 8, 9, -1.5708);
      circle->setPercent(percents[i]);
    }
    // Download rings on a cover: downloading 40 %, and on the device.
    auto veil = add(make<BasicView>(NSRect{300, 310, 60, 80}));
    veil->setBackgroundColor(paletteBrandSecondary());
    ring = add(make<DownloadProgressImageView>(NSRect{315, 335, 30, 30}));
    ring->configure(book, nullptr);
    book->downloadState() = DownloadState::downloading(0.4f);
    auto done = add(make<DownloadProgressImageView>(NSRect{380, 335, 30, 30}));
    done->configure(downloaded, nullptr);
    downloaded->downloadState() = DownloadState::bookOnDevice();
  }

  void table()
  {
    tableView = add(make<BasicTableView>(NSRect{440, 250, 250, 140}));
    tableView->addTableColumn(std::make_shared<NSTableColumn>("rows"));
    tableView->configure("Gallery", rows, nullptr);
    tableView->loadContent({std::string("First row"), std::string("Second row (hover colour)"),
                            std::string("Third row (selected)")});
    tableView->cellView(2, false);
  }

  void textFields()
  {
    auto framed = add(make<BasicTextField>(NSRect{20, 250, 180, 28}));
    framed->setStringValue("Bordered, rounded");
    framed->setBordered(false);
    framed->setBorderColor(paletteBrandPrimary());
    framed->setBorderWidth(1);
    framed->setCornerRadius(6);

    auto centred = add(make<BasicTextField>(NSRect{210, 250, 200, 40}));
    centred->setCell(std::make_shared<VerticallyCenteredTextFieldCell>());
    centred->setStringValue("Vertically centred");

    auto underlined = add(make<BasicTextField>(NSRect{20, 180, 180, 50}));
    auto underlinedCell = std::make_shared<UnderlinedTextFieldCell>();
    underlinedCell->setUnderlineColor(paletteSharedHighlight());
    underlined->setCell(underlinedCell);
    underlined->setStringValue("Underlined text");
    underlined->setBordered(false);
    underlined->setDrawsBackground(false);

    auto placeholder = add(make<TextFieldWithPlaceholder>(NSRect{210, 190, 200, 30}));
    placeholder->setCustomColorPlaceholderString("Deck name");
    placeholder->setPlaceholderAttributes(
        {{NSAttributedString::Key::foregroundColor, paletteUnselectedButton()},
         {NSAttributedString::Key::font, NSFont::systemFont(13)}});

    auto wrapping = add(make<NoGrowWrappingTextField>(NSRect{20, 110, 180, 50}));
    wrapping->setRealAttributedString(NSAttributedString(
        "A long book title that wraps onto a second line and is cut short at the end of it",
        {{NSAttributedString::Key::font, NSFont::systemFont(13)},
         {NSAttributedString::Key::foregroundColor, paletteNormalText()}}));
  }

  void boxes()
  {
    box = add(make<BasicBox>(NSRect{440, 110, 120, 100}));
    box->setBoxType(NSBoxType::custom);
    box->setBorderWidth(0);
    box->setWantsLayer(true);
    box->setBackgroundColor(paletteTOCBackground());

    stack = add(make<ColorStackView>(NSRect{580, 110, 110, 100}));
    stack->setWantsLayer(true);
    stack->setBackgroundColor(paletteBrandPrimary());
    for (int i = 0; i < 3; ++i) {
      auto item = make<BasicView>(NSRect{0, 0, 20, 20});
      item->setBackgroundColor(paletteAllOnes());
      item->setCornerRadius(10);
      stack->addArrangedSubview(item);
    }

    for (int i = 0; i < 5; ++i)
      add(make<TickMarkBox>(NSRect{220.0 + 30 * i, 120, 4, 16}));
    auto leading = add(make<SliderLeadingTrailingBoxes>(NSRect{210, 100, 40, 6}));
    leading->setFillColor(paletteBrandPrimary());
    auto trailing = add(make<SliderLeadingTrailingBoxes>(NSRect{360, 100, 40, 6}));
    trailing->setLeading(false);
    trailing->setFillColor(paletteSliderEmpty());
  }

  // Bottom left, below the text fields.
  void searchField()
  {
    search = add(make<FocusEventSearchField>(NSRect{20, 30, 240, 30}));
    search->setPlaceholderString("Search the library");
    search->setCornerRadius(8);
    search->setBorderWidth(3);
    search->setBorderColor(paletteBrandPrimary());
  }

  // Renders the window in the appearance and keeps the picture.
  FrameCapture render(const NSAppearance::Name& appearance, const char* file)
  {
    useAppearance(appearance);
    auto picture = captureOnDefaultBackground(kit);
    EXPECT_TRUE(picture.savePNG(galleryPath(file).c_str()));
    return picture;
  }

  KitWindow kit{{720, 520}};
  std::shared_ptr<BookViewModel> book = bookViewModelOf("gallery-book");
  std::shared_ptr<BookViewModel> downloaded = bookViewModelOf("gallery-book-2");
  std::shared_ptr<GalleryRows> rows = std::make_shared<GalleryRows>();
  std::shared_ptr<BasicView> plainView;
  std::shared_ptr<DownloadProgressImageView> ring;
  std::shared_ptr<BasicTableView> tableView;
  std::shared_ptr<BasicBox> box;
  std::shared_ptr<ColorStackView> stack;
  std::shared_ptr<FocusEventSearchField> search;
};

// Capture rows run top to bottom: a window point (x, y) is pixel (x, 520 - y).
CGColor at(const FrameCapture& picture, int x, int y) { return picture.pixel(x, 520 - y); }

TEST(Gallery, TheKitsControlsDrawTheirPaletteColoursInLightAndDark)
{
  Gallery gallery;
  struct Look {
    NSAppearance::Name appearance;
    const char* file;
    unsigned navbar, allOnes, tocBackground, brandPrimary;
  };
  const Look looks[] = {
      {NSAppearance::Name::aqua, "kit-gallery-light.png", 0xECECEC, 0xFFFFFF, 0xF6F8FC, 0x007FAD},
      {NSAppearance::Name::darkAqua, "kit-gallery-dark.png", 0x2E2E2E, 0x000000, 0x202226, 0x00A7DB},
  };
  for (const auto& look : looks) {
    const auto picture = gallery.render(look.appearance, look.file);
    EXPECT_TRUE(near(at(picture, 60, 455), rgb(look.navbar))) << look.file << ": base view background";
    EXPECT_TRUE(near(at(picture, 650, 380), rgb(look.allOnes))) << look.file << ": table background";
    EXPECT_TRUE(near(at(picture, 650, 326), paletteCircleOver()->cgColor())) << look.file << ": the selected row";
    // The vertically centred field: a rounded corner, and its text in the middle of its
    // 40 points, none in the top quarter.
    EXPECT_TRUE(near(at(picture, 210, 290), paletteDefaultBackground()->cgColor())) << look.file << ": a rounded corner";
    auto inkBetween = [&](int fromY, int toY) {
      const CGColor ground = at(picture, 300, 286);
      double strongest = 0;
      for (int x = 216; x < 300; ++x)
        for (int y = fromY; y < toY; ++y) {
          const CGColor c = at(picture, x, y);
          strongest = std::max(strongest, std::abs(c.red - ground.red) + std::abs(c.green - ground.green) +
                                              std::abs(c.blue - ground.blue));
        }
      return strongest;
    };
    EXPECT_LT(inkBetween(281, 288), 0.3) << look.file << ": no text at the top of the centred field";
    EXPECT_GT(inkBetween(266, 274), 1.0) << look.file << ": the text at its middle";
    EXPECT_TRUE(near(at(picture, 260, 455), rgb(look.brandPrimary))) << look.file << ": rounded base view";
    EXPECT_TRUE(near(at(picture, 500, 160), rgb(look.tocBackground))) << look.file << ": box";
    EXPECT_TRUE(near(at(picture, 274, 350), rgb(0xE06107))) << look.file << ": full percent circle";
    EXPECT_TRUE(near(at(picture, 184, 350), rgb(0xE06107))) << look.file << ": 40 per cent reaches the right";
    EXPECT_FALSE(near(at(picture, 114, 350), rgb(0xE06107))) << look.file << ": but not the left";
    EXPECT_TRUE(near(at(picture, 21, 45), rgb(look.brandPrimary))) << look.file << ": search field border";
  }
  NSApp->setAppearance(nullptr);
}

} // namespace

}  // namespace gallery_tests
