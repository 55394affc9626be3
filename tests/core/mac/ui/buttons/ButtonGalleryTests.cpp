// The base button in its normal, mouse-over, pressed, disabled and focused states,
// rendered in the light and the dark appearance and kept under the build folder.
#include "ColorTestSupport.h"
#include "ui/KitWindow.h"
#include "ui/GalleryCapture.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace button_gallery_tests {

namespace {

constexpr CGFloat galleryHeight = 200;

// A window point (x, y) is pixel (x, galleryHeight - y).
CGColor at(const FrameCapture& picture, int x, int y) { return picture.pixel(x, int(galleryHeight) - y); }

TEST(ButtonGallery, EachStateShowsItsColoursInLightAndDark)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  KitWindow kit{{640, galleryHeight}};
  kit.content->setWantsLayer(true);
  std::vector<std::shared_ptr<BasicButton>> buttons;
  const char* titles[] = {"Normal", "Over", "Pressed", "Disabled", "Focused"};
  for (int i = 0; i < 5; ++i) {
    auto button = kit.add(make<BasicButton>(NSRect{20.0 + i * 120, 80, 100, 32}));
    button->setupTextButton(titles[i], NSTextAlignment::center, paletteBrighterText(), paletteDeleteBackground(),
                            paletteAllOnes(), paletteBrandSecondary(), 6, systemFont14());
    buttons.push_back(button);
  }
  buttons[3]->setEnabled(false);
  buttons[4]->setUseBasicFocusMe(true);
  ASSERT_TRUE(kit.window->makeFirstResponder(buttons[4]));
  // The pointer rests on "Over" while "Pressed" shows its highlight: a real press would
  // take the pointer with it, and no tracking area reports while a button is held.
  TestEvents::moveMouse(*kit.window, {190, 96});
  buttons[2]->highlight(true);

  struct Look {
    NSAppearance::Name appearance;
    const char* file;
  };
  for (const Look& look : {Look{NSAppearance::Name::aqua, "button-gallery-light.png"},
                           Look{NSAppearance::Name::darkAqua, "button-gallery-dark.png"}}) {
    useAppearance(look.appearance);
    auto picture = captureOnDefaultBackground(kit);
    EXPECT_TRUE(picture.savePNG(galleryPath(look.file).c_str()));

    const auto normal = paletteDeleteBackground()->cgColor();
    EXPECT_TRUE(near(at(picture, 24, 84), normal)) << look.file << ": normal";
    // The mouse-over look outlives the appearance changes that came after the move.
    EXPECT_TRUE(near(at(picture, 144, 84), paletteBrandSecondary()->cgColor())) << look.file << ": mouse-over";
    EXPECT_TRUE(near(at(picture, 384, 84), normal)) << look.file << ": disabled keeps its background";
    EXPECT_FALSE(near(at(picture, 496, 96), paletteDefaultBackground()->cgColor()))
        << look.file << ": the focus border 4 points outside the focused button";
    EXPECT_TRUE(near(at(picture, 488, 150), paletteDefaultBackground()->cgColor())) << look.file << ": window";
  }
  NSApp->setAppearance(nullptr);
}

} // namespace

}  // namespace button_gallery_tests
