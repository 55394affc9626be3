// Disclosure, tinted, dimmable, two-line, radio and pop-up buttons and an outline with
// disclosure buttons, in their normal, mouse-over, pressed, disabled and focused
// states, rendered in the light and the dark appearance and kept under the build
// folder.
#include "ColorTestSupport.h"
#include "ui/KitWindow.h"
#include "ui/GalleryCapture.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/buttons/BasicRadioButton.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/buttons/TwoLineButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace disclosure_and_popup_gallery_tests {

namespace {

constexpr CGFloat width = 760;
constexpr CGFloat height = 520;
enum State { normal, over, pressed, disabled, focused };
constexpr CGFloat columnX(int state) { return 140 + state * 120; }

CGColor at(const FrameCapture& picture, CGFloat x, CGFloat y) { return picture.pixel(int(x), int(height - y)); }

// The mouse-over look, delivered as the platform does: an entered event for the look's
// tracking area.
void enter(BasicButton& button, const std::shared_ptr<NSWindow>& window)
{
  for (const auto& area : button.trackingAreas())
    button.mouseEntered(NSEvent::enterExitEvent(NSEventType::mouseEntered, {}, 0, window, area));
}

class Node : public NSObject {
public:
  Node(std::string name, std::vector<std::shared_ptr<Node>> children = {})
      : name(std::move(name)), children(std::move(children))
  {
  }
  std::string name;
  std::vector<std::shared_ptr<Node>> children;
};

class ChapterRow : public BasicTableCellView, public BasicOutlineChapterProtocol {
public:
  using BasicTableCellView::BasicTableCellView;
  void setDisclosureState(bool expanded) override
  {
    if (button->isHidden())
      return;
    button->setState(expanded ? NSControlStateValue::on : NSControlStateValue::off);
    button->setAngle(expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  }
  std::shared_ptr<DisclosureButton> button;
};

class Tree : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  const std::vector<std::shared_ptr<Node>>& of(const NSOutlineItem& item) const
  {
    auto node = std::dynamic_pointer_cast<Node>(item);
    return node ? node->children : roots;
  }
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override { return long(of(item).size()); }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& item) override
  {
    return of(item)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override { return !of(item).empty(); }
  std::shared_ptr<NSView> outlineView(NSOutlineView& outline, NSTableColumn*, const NSOutlineItem& item) override
  {
    auto row = make<ChapterRow>(NSRect{0, 0, 300, 26});
    row->button = make<DisclosureButton>(NSRect{0, 0, 26, 26});
    row->button->setupAnimation();
    row->button->rebuildImages();
    row->button->setHidden(of(item).empty());
    row->addSubview(row->button);
    auto label = make<BasicButton>(NSRect{30, 3, 200, 20});
    label->setupPlainTextButton(std::dynamic_pointer_cast<Node>(item)->name, paletteBrightText(), systemFont13(),
                                paletteClear());
    label->setFrameSize({200, 20});
    row->addSubview(label);
    row->setDisclosureState(outline.isItemExpanded(item));
    return row;
  }
  std::vector<std::shared_ptr<Node>> roots;
};

struct Gallery {
  Gallery()
  {
    kit.content->setWantsLayer(true);
    const char* kinds[] = {"small", "large", "tinted", "dimmable", "twoLine", "radio", "popup"};
    (void)kinds;
    for (int state = normal; state <= focused; ++state) {
      const CGFloat x = columnX(state);
      auto small = kit.add(make<DisclosureButton>(NSRect{x, 470, 26, 26}));
      small->setupAnimation();
      small->rebuildImages();
      small->trackMouseForDelegate();
      small->enteredTrackingArea().subscribe([b = small.get()] { b->setHovered(true, b->angle()); });
      // As the margin toggle: set up when its view loads, made large by the split view.
      auto large = kit.add(make<DisclosureButton>(NSRect{x, 415, 40, 40}));
      large->setupAnimation();
      large->setLargeDisclosure(true, paletteHexFFFFFF());
      large->rebuildImages();
      large->setImageScaling(NSImageScaling::scaleNone);
      large->setAngle(DisclosureButton::expandedAngle);
      auto tintedButton = kit.add(make<TintedImageButton>(NSRect{x, 370, 32, 32}));
      tintedButton->setBordered(false);
      tintedButton->setBaseImage({NSImage::imageNamed("bookmark"), paletteBrandPrimary(), true});
      tintedButton->setAltImage({NSImage::imageNamed("bookmark"), paletteLightText()});
      tintedButton->trackMouseForDelegate();
      tintedButton->enteredTrackingArea().subscribe([b = tintedButton.get()] { b->setUsingBaseImage(false); });
      auto dimmable = kit.add(make<DimmableButton>(NSRect{x, 335, 100, 22}));
      dimmable->setup("Expand", paletteBrandPrimary(), systemFont14(), paletteLightText());
      auto twoLine = kit.add(make<TwoLineButton>(NSRect{x, 275, 110, 48}));
      twoLine->setupMouseOverBackground(paletteDeleteBackground(), paletteHoverBackgroundColor());
      twoLine->setAttributedTitle(NSAttributedString(
          "My Library and Favorites", {{NSAttributedString::Key::font, systemFont13()},
                                       {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
      auto radioOn = kit.add(make<BasicRadioButton>(NSRect{x, 245, 110, 18}));
      radioOn->setTitle("Serif");
      radioOn->setIsOn(true);
      auto radioOff = kit.add(make<BasicRadioButton>(NSRect{x, 222, 110, 18}));
      radioOff->setTitle("Sans");
      auto popup = kit.add(make<BasicPopupButton>(NSRect{x, 180, 110, 28}));
      popup->addItems({"Georgia", "Helvetica"});
      popup->setBackgroundColor(paletteDefaultBackground());
      popups.push_back(popup);

      std::vector<std::shared_ptr<BasicButton>> buttons{small, large, tintedButton, dimmable, twoLine, radioOn, radioOff};
      switch (state) {
      case over:
        for (auto& button : buttons)
          enter(*button, kit.window);
        break;
      case pressed:
        for (auto& button : buttons)
          button->highlight(true);
        popup->highlight(true);
        break;
      case disabled:
        for (auto& button : buttons)
          button->setEnabled(false);
        popup->setEnabled(false);
        break;
      case focused:
        for (auto& button : buttons)
          button->showFocusBorder(true, true);
        break;
      default:
        break;
      }
      rows.push_back(buttons);
    }

    auto outlineScroll = kit.add(make<NSScrollView>(NSRect{140, 20, 300, 140}));
    outline = make<BasicOutlineView>(NSRect{0, 0, 300, 140});
    outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
    tree = make<Tree>();
    tree->roots = {std::make_shared<Node>("Cells", std::vector{std::make_shared<Node>("Membranes"),
                                                               std::make_shared<Node>("Organelles")}),
                   std::make_shared<Node>("Genes", std::vector{std::make_shared<Node>("Mutation")}),
                   std::make_shared<Node>("Evolution")};
    outline->setDataSource(tree);
    outline->setDelegate(tree);
    outlineScroll->setDocumentView(outline);
    outline->expandItem(tree->roots[0], nullptr);
  }

  KitWindow kit{{width, height}};
  std::vector<std::vector<std::shared_ptr<BasicButton>>> rows;
  std::vector<std::shared_ptr<BasicPopupButton>> popups;
  std::shared_ptr<BasicOutlineView> outline;
  std::shared_ptr<Tree> tree;
};

TEST(DisclosureAndPopupGallery, EachControlShowsItsStatesInLightAndDark)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  Gallery gallery;
  ASSERT_TRUE(gallery.kit.window->makeFirstResponder(gallery.popups[focused]));

  struct Look {
    NSAppearance::Name appearance;
    const char* file;
    unsigned tint;
  };
  for (const Look& look : {Look{NSAppearance::Name::aqua, "disclosure-popup-gallery-light.png", 0x007FAD},
                           Look{NSAppearance::Name::darkAqua, "disclosure-popup-gallery-dark.png", 0x0093C4}}) {
    useAppearance(look.appearance);
    // An appearance change shows the plain look until the pointer next enters.
    for (auto& button : gallery.rows[over])
      enter(*button, gallery.kit.window);
    auto picture = captureOnDefaultBackground(gallery.kit);
    picture.savePNG(galleryPath(look.file).c_str());

    // Small disclosure: the hover disc only under the pointer.
    const auto disc = paletteHoverBackgroundColor()->cgColor();
    EXPECT_TRUE(near(at(picture, columnX(over) + 3, 483), disc)) << look.file;
    EXPECT_FALSE(near(at(picture, columnX(normal) + 3, 483), disc)) << look.file;
    // The chevron shows on the disc, in the colour that reads on it (white on the light
    // look's accent, black on the dark look's lighter one).
    bool chevronShows = false;
    for (int x = 8; x < 18; ++x)
      for (int y = 10; y < 16; ++y)
        chevronShows = chevronShows || near(at(picture, columnX(over) + x, 470 + y), paletteAllOnes()->cgColor());
    EXPECT_TRUE(chevronShows) << look.file << ": the chevron on the hover disc";
    EXPECT_GE(contrast(paletteAllOnes()->cgColor(), disc), 4.5) << look.file << ": the chevron's colour on the disc";
    // Large disclosure: the white disc.
    EXPECT_TRUE(near(at(picture, columnX(normal) + 10, 435), rgb(0xFFFFFF))) << look.file;
    // Tinted: the badge behind the brand-tinted picture; the mouse-over column shows the alternate.
    EXPECT_TRUE(near(at(picture, columnX(normal) + 4, 386), paletteCircleOver()->cgColor())) << look.file;
    EXPECT_FALSE(near(at(picture, columnX(over) + 4, 386), paletteCircleOver()->cgColor())) << look.file;
    // Two-line: its background, the mouse-over colour under the pointer.
    EXPECT_TRUE(near(at(picture, columnX(normal) + 3, 278), paletteDeleteBackground()->cgColor())) << look.file;
    EXPECT_TRUE(near(at(picture, columnX(over) + 3, 278), paletteHoverBackgroundColor()->cgColor())) << look.file;
    // Radio: the brand disc when on, white when off.
    EXPECT_TRUE(near(at(picture, columnX(normal) + 2, 245 + 9), paletteBrandPrimary()->cgColor())) << look.file;
    EXPECT_TRUE(near(at(picture, columnX(normal) + 4, 222 + 9), rgb(0xFFFFFF))) << look.file;
    // Pop-up: the badge in the brand colour, also disabled.
    for (int state : {normal, disabled})
      EXPECT_TRUE(near(at(picture, columnX(state) + 110 - 26 + 2, 180 + 14 + 6), paletteBrandPrimary()->cgColor()))
          << look.file << " popup " << state;
    // Focused: the border outside the button.
    EXPECT_FALSE(near(at(picture, columnX(focused) - 3, 335 + 11), paletteDefaultBackground()->cgColor()))
        << look.file << ": focus border beside the dimmable button";
    EXPECT_TRUE(near(at(picture, columnX(focused) + 95, 338), paletteDefaultBackground()->cgColor()))
        << look.file << ": a focused title-only button's layer follows the appearance";
  }
  NSApp->setAppearance(nullptr);
  VirtualScheduler::current().runUntilIdle();
}

} // namespace

}  // namespace disclosure_and_popup_gallery_tests
