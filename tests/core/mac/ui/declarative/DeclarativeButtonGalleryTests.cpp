// The declarative buttons in their normal, hover, pressed, disabled and focused
// states, light and dark, rendered offscreen and kept under the build folder.
#include "ColorTestSupport.h"
#include "ui/GalleryCapture.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/MenuItemButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/declarative/PrimaryButtonStyle.h"
#include "core/mac/ui/declarative/TextButton.h"
#include "core/mac/ui/declarative/ToolbarButtonView.h"
#include "platform/appkit/app/DeclarativeColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace declarative_button_gallery_tests {

namespace {

constexpr CGFloat rowHeight = 80;
constexpr CGFloat column = 130;
constexpr int normal = 0, hover = 1, pressed = 2, disabled = 3, focused = 4;

struct Row {
  std::string name;
  KitWindow kit{{5 * column + 10, rowHeight}};
};

CGColor at(const FrameCapture& picture, CGFloat x, CGFloat y) { return picture.pixel(int(x), int(rowHeight - y)); }

// The colour over the window's background at an opacity.
CGColor over(const CGColor& color, CGFloat opacity, const CGColor& ground)
{
  auto mix = [&](double a, double b) { return a * opacity + b * (1 - opacity); };
  return {mix(color.red, ground.red), mix(color.green, ground.green), mix(color.blue, ground.blue), 1};
}

// How far the pixel that differs most from the ground within a window rectangle
// differs from it (summed over red, green and blue, 0 to 3).
double strongestInk(const FrameCapture& picture, NSRect rect, const CGColor& ground)
{
  double strongest = 0;
  for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
    for (int y = int(rect.minY()) + 1; y < int(rect.maxY()); ++y) {
      const CGColor c = at(picture, x, y);
      strongest = std::max(strongest, std::abs(c.red - ground.red) + std::abs(c.green - ground.green) +
                                          std::abs(c.blue - ground.blue));
    }
  return strongest;
}

bool roughly(const CGColor& a, const CGColor& b)
{
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) < 0.06;
}

// Puts the button of each column into its state; the focused one holds its window's
// keyboard focus.
template <class Button>
void showStates(Row& row, const std::vector<std::shared_ptr<Button>>& buttons)
{
  buttons[hover]->onHover(true);
  buttons[pressed]->button()->highlight(true);
  buttons[disabled]->setEnabled(false);
  ASSERT_TRUE(row.kit.window->makeFirstResponder(buttons[focused]->focusBridge()));
}

TEST(DeclarativeButtonGallery, EachStateShowsItsLookInLightAndDark)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  std::vector<Row> rows(4);
  rows[0].name = "text";
  rows[1].name = "bordered";
  rows[2].name = "circle";
  rows[3].name = "menu-toolbar-primary";

  std::vector<std::shared_ptr<TextButton>> texts;
  std::vector<std::shared_ptr<BorderedButton>> bordered;
  std::vector<std::shared_ptr<MouseCircleButton>> circles;
  const char* titles[] = {"Normal", "Hover", "Pressed", "Disabled", "Focused"};
  for (int i = 0; i < 5; ++i) {
    auto text = rows[0].kit.add(make<TextButton>(titles[i], 120, 70, paletteBrightText(), [] {}));
    text->setFrameOrigin({5 + i * column, 5});
    texts.push_back(text);
    auto shape = rows[1].kit.add(
        make<BorderedButton>(titles[i], 110, 40, paletteThemeColor7A(), paletteAllOnes(), [] {}));
    shape->setFrameOrigin({15 + i * column, 20});
    bordered.push_back(shape);
    auto circle = rows[2].kit.add(
        make<MouseCircleButton>(false, titles[i], [] {}, NSImage::imageNamed("3-dot_menu"), [] {}));
    circle->setFrameOrigin({50 + i * column, 28});
    circles.push_back(circle);
  }
  showStates(rows[0], texts);
  showStates(rows[1], bordered);
  showStates(rows[2], circles);

  auto menuRest = rows[3].kit.add(make<MenuItemButton>("Book details", "", [] {}));
  menuRest->setFrame({5, 45, 120, 25});
  auto menuHover = rows[3].kit.add(make<MenuItemButton>("Book details", "", [] {}));
  menuHover->setFrame({135, 45, 120, 25});
  menuHover->onHover(true);
  auto toolbarRest =
      rows[3].kit.add(make<ToolbarButtonView>("Library", "", NSImage::imageNamed("3-dot_menu"), [] {}, 1));
  toolbarRest->setFrameOrigin({5, 8});
  auto toolbarHover = rows[3].kit.add(make<ToolbarButtonView>("Store", "", nullptr, [] {}, 1));
  toolbarHover->setFrameOrigin({135, 10});
  toolbarHover->onHover(true);
  auto primary = rows[3].kit.add(buttonStyle(PrimaryButtonStyle{paletteAllOnes(), paletteThemeColor4A()},
                                             NSTextField::labelWithString("Visit our Store"), [] {}));
  primary->setFrameOrigin({300, 5});
  primary->highlight(true);
  VirtualScheduler::current().advance(0.6);

  struct Look {
    NSAppearance::Name appearance;
    const char* suffix;
  };
  for (const Look& look : {Look{NSAppearance::Name::aqua, "light"}, Look{NSAppearance::Name::darkAqua, "dark"}}) {
    useAppearance(look.appearance);
    std::vector<FrameCapture> pictures;
    QImage gallery(int(5 * column + 10), int(4 * rowHeight), QImage::Format_ARGB32);
    QPainter painter(&gallery);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      auto& content = *rows[r].kit.content;
      content.setWantsLayer(true);
      content.layer()->setBackgroundColor(paletteDefaultBackground()->cgColor());
      pictures.push_back(settledCapture(*rows[r].kit.window));
      const std::string path = galleryPath("declarative-" + rows[r].name + "-" + look.suffix + ".png");
      ASSERT_TRUE(pictures.back().savePNG(path.c_str()));
      painter.drawImage(0, int(r * rowHeight), QImage(QString::fromStdString(path)));
    }
    painter.end();
    gallery.save(QString::fromStdString(galleryPath(std::string("declarative-buttons-") + look.suffix + ".png")));

    CGColor ground, brand, fill, ink, blue, disc;
    NSAppearance::named(look.appearance)->performAsCurrentDrawingAppearance([&] {
      ground = paletteDefaultBackground()->cgColor();
      brand = paletteBrandSecondary()->cgColor();
      fill = paletteAllOnes()->cgColor();
      ink = paletteThemeColor7A()->cgColor();
      blue = Declarative::blue()->cgColor();
      disc = paletteCircleOver()->cgColor();
    });
    const std::string where = std::string(look.suffix) + ": ";

    // Text buttons: the focused one alone has its ring, inside the padded title.
    const NSRect ring = texts[focused]->button()->superview()->frame();
    const CGFloat ringX = 5 + focused * column + ring.minX() + 1, ringY = 5 + ring.midY();
    EXPECT_TRUE(roughly(at(pictures[0], ringX, ringY), brand)) << where << "text button's ring";
    EXPECT_TRUE(roughly(at(pictures[0], ringX - focused * column, ringY), ground)) << where << "no ring at rest";

    // Bordered buttons: fill at rest, swapped on hover, dimmed pressed and disabled,
    // the blue outline on the edge, the ring over it when focused.
    auto shapeAt = [&](int state, CGFloat dx, CGFloat dy) { return at(pictures[1], 15 + state * column + dx, 20 + dy); };
    EXPECT_TRUE(roughly(shapeAt(normal, 8, 20), fill)) << where << "bordered fill";
    EXPECT_TRUE(roughly(shapeAt(hover, 8, 20), ink)) << where << "bordered hover fill";
    EXPECT_TRUE(roughly(shapeAt(pressed, 8, 20), over(fill, PlainButton::pressedOpacity, ground)))
        << where << "bordered pressed";
    EXPECT_TRUE(roughly(shapeAt(disabled, 8, 20), over(fill, PlainButton::disabledOpacity, ground)))
        << where << "bordered disabled";
    EXPECT_TRUE(roughly(shapeAt(normal, 55, 0.5), blue)) << where << "the blue outline on the edge";
    EXPECT_TRUE(roughly(shapeAt(hover, 55, 0.5), blue)) << where << "the outline in every state";
    EXPECT_TRUE(roughly(shapeAt(focused, 55, 0.5), brand)) << where << "the ring over the outline";
    EXPECT_TRUE(roughly(shapeAt(focused, 55, 20), fill)) << where << "focus leaves the fill";

    // Circle buttons: the disc under the pointer only, the ring when focused.
    auto circleAt = [&](int state, CGFloat dx, CGFloat dy) {
      return at(pictures[2], 50 + state * column + 12 + dx, 28 + 12 + dy);
    };
    EXPECT_TRUE(roughly(circleAt(hover, 0, 10.5), disc)) << where << "hover disc";
    EXPECT_TRUE(roughly(circleAt(normal, 0, 10.5), ground)) << where << "no disc at rest";
    EXPECT_TRUE(roughly(circleAt(hover, -11.5, -11.5), ground)) << where << "the disc is round";
    EXPECT_TRUE(roughly(circleAt(focused, -12.5, -12.5), ground)) << where << "the ring is round";
    EXPECT_TRUE(roughly(circleAt(focused, 12, 0), brand)) << where << "circle ring";
    EXPECT_TRUE(roughly(circleAt(normal, 12, 0), ground)) << where << "no ring at rest";

    // Menu row and toolbar button: blue and the hover colour under the pointer.
    EXPECT_TRUE(roughly(at(pictures[3], 137, 47), blue)) << where << "menu row hover";
    EXPECT_TRUE(roughly(at(pictures[3], 7, 47), ground)) << where << "menu row at rest";
    EXPECT_GT(strongestInk(pictures[3], menuRest->titleLabel()->convertTo(menuRest->titleLabel()->bounds(), nullptr), ground), 0.5)
        << where << "the resting menu row's text stands out from the menu";
    CGColor hoverColor;
    NSAppearance::named(look.appearance)->performAsCurrentDrawingAppearance(
        [&] { hoverColor = paletteHoverBackgroundColor()->cgColor(); });
    EXPECT_TRUE(roughly(at(pictures[3], 137, 12), hoverColor)) << where << "toolbar hover";
    // The primary button looks the same held down: its fill at full strength.
    EXPECT_TRUE(roughly(at(pictures[3], 300 + 8, 5 + primary->frame().height() / 2), fill)) << where << "primary";
  }
  NSApp->setAppearance(nullptr);
}

} // namespace

}  // namespace declarative_button_gallery_tests
