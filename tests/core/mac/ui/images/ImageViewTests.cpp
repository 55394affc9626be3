#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/DragSourceImageView.h"
#include "core/mac/ui/images/ImageViewHiddenRule.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/images/TintedImageView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestDrag.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSDraggingSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BasicImageView, StartsWithOneSharedPaletteColourAndNoLayer)
{
  auto view = make<BasicImageView>(NSRect{0, 0, 40, 40});
  EXPECT_EQ(view->borderColor(), paletteDefaultBackground());
  EXPECT_EQ(view->backgroundColor(), view->borderColor());
  EXPECT_EQ(view->cornerRadius(), 0);
  EXPECT_EQ(view->borderWidth(), 0);
  EXPECT_FALSE(view->isReceivingDrag() || view->haveKeyDown());
  EXPECT_EQ(view->layer(), nullptr);
}

TEST(BasicImageView, ColoursWaitForALayerWhileRadiusAndWidthTurnItOn)
{
  auto view = make<BasicImageView>(NSRect{0, 0, 40, 40});
  view->setBorderColor(paletteHexE65E15());
  view->setBackgroundColor(paletteHex000000());
  EXPECT_EQ(view->layer(), nullptr) << "colours only store";
  view->setCornerRadius(20);
  ASSERT_TRUE(view->layer());
  EXPECT_EQ(view->layer()->cornerRadius(), 20);
  EXPECT_TRUE(near(*view->layer()->borderColor(), rgb(0xE65E15))) << "turning the layer on applies all four";
  EXPECT_TRUE(near(*view->layer()->backgroundColor(), rgb(0x000000)));
  view->setBorderColor(paletteHexFFFFFF());
  EXPECT_TRUE(near(*view->layer()->borderColor(), rgb(0xFFFFFF)));
  view->setBorderWidth(2);
  EXPECT_EQ(view->layer()->borderWidth(), 2);
}

TEST(BasicImageView, FocusIsPublishedOnFirstResponderChangesAndOnEveryAccessibilityQuery)
{
  KitWindow kit;
  auto view = kit.add(make<BasicImageView>(NSRect{0, 0, 40, 40}));
  std::vector<bool> focus;
  view->focusChange().subscribe([&](bool value) { focus.push_back(value); });
  EXPECT_FALSE(view->isAccessibilityFocused());
  view->becomeFirstResponder();
  view->resignFirstResponder();
  EXPECT_EQ(focus, (std::vector<bool>{true, true, false}));
  view->setAccessibilityLabel("Cover");
  EXPECT_EQ(view->rotorItemLabel(), "Cover");
  EXPECT_EQ(view->rotorItemElement(), view->cell());
}

TEST(ImageViewHiddenRule, AnyImageViewLeavesTheAccessibilityTreeWhileHidden)
{
  installImageViewHiddenRule();
  auto platformView = make<NSImageView>(NSRect{0, 0, 10, 10});
  auto kitView = make<BasicImageView>(NSRect{0, 0, 10, 10});
  for (auto view : {platformView, std::static_pointer_cast<NSImageView>(kitView)}) {
    view->setAccessibilityElement(false);
    view->setHidden(true);
    EXPECT_FALSE(view->isAccessibilityElement());
    view->setHidden(false);
    EXPECT_TRUE(view->isAccessibilityElement()) << "back, even though it was not an element before";
    EXPECT_EQ(view->accessibilityRole(), NSAccessibilityImageRole);
  }
}

TEST(TintedImageView, ShowsItsBaseImageTintedAndKeepsThePreviousImageForAPairWithoutOne)
{
  auto icon = imageWithPatch({10, 10}, {0, 0, 10, 10}, fromHex("#000000"));
  auto view = make<TintedImageView>(NSRect{0, 0, 10, 10});
  view->setBaseImage({icon, paletteHexE65E15()});
  ASSERT_TRUE(view->image());
  EXPECT_EQ(view->image(), view->handledBaseImage());
  EXPECT_EQ(view->image(), tinted(icon, paletteHexE65E15()));
  EXPECT_TRUE(near(pixelsOf(*view->image()).pixel(5, 5), rgb(0xE65E15)));

  const auto shown = view->image();
  view->setBaseImage({nullptr, paletteHex000000()});
  EXPECT_EQ(view->image(), shown);

  view->setBaseImage({icon, nullptr});
  EXPECT_EQ(view->image(), icon) << "without a colour the image itself";
  view->refreshTint();
  EXPECT_EQ(view->image(), icon);
}

TEST(TintedImageView, TintsAgainATurnAfterTheAppearanceChanged)
{
  KitWindow kit;
  auto icon = imageWithPatch({10, 10}, {0, 0, 10, 10}, fromHex("#000000"));
  auto view = kit.add(make<TintedImageView>(NSRect{0, 0, 10, 10}));
  // A catalogue colour: its hex text, and so its tint, differ between appearances.
  view->setBaseImage({icon, paletteBrandHomeIconColor()});
  const auto light = view->image();
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  EXPECT_EQ(view->image(), light) << "not during the change";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_NE(view->image(), light);
  EXPECT_TRUE(near(pixelsOf(*view->image()).pixel(5, 5), paletteBrandHomeIconColor()->cgColor()));
  NSApp->setAppearance(nullptr);
}

TEST(TintedImageView, TintsInItsNewLookWhileTheDrawingLookStillLags)
{
  KitWindow kit;
  auto icon = imageWithPatch({10, 10}, {0, 0, 10, 10}, fromHex("#000000"));
  auto view = kit.add(make<TintedImageView>(NSRect{0, 0, 10, 10}));
  view->setBaseImage({icon, paletteBrandHomeIconColor()});
  const auto in = [](NSAppearance::Name name) {
    CGColor colour{};
    NSAppearance::named(name)->performAsCurrentDrawingAppearance([&] { colour = paletteBrandHomeIconColor()->cgColor(); });
    return colour;
  };
  // The drawing look is set to the application's a turn after each change, after the
  // view's own turn was asked for.
  for (const auto& name : {NSAppearance::Name::darkAqua, NSAppearance::Name::aqua}) {
    NSAppearance::setCurrent(NSApp->effectiveAppearance());
    NSApp->setAppearance(NSAppearance::named(name));
    VirtualScheduler::current().runUntilIdle();
    NSAppearance::setCurrent(NSApp->effectiveAppearance());
    EXPECT_TRUE(near(pixelsOf(*view->image()).pixel(5, 5), in(name))) << name.rawValue;
  }
  NSAppearance::setCurrent(nullptr);
  NSApp->setAppearance(nullptr);
}

TEST(DragSourceImageView, DragsItsImageOutOnlyWhenAllowed)
{
  KitWindow kit;
  auto picture = imageWithPatch({40, 30}, {0, 0, 40, 30}, fromHex("#0000FF"));
  auto view = kit.add(make<DragSourceImageView>(NSRect{10, 10, 80, 60}));
  TestEvents::drag(*view, {10, 10}, {60, 50});
  EXPECT_FALSE(TestDrag::lastSession()) << "no image";
  view->setImage(picture);
  TestEvents::drag(*view, {10, 10}, {60, 50});
  EXPECT_FALSE(TestDrag::lastSession()) << "copying not allowed";

  view->setAllowImageCopy(true);
  TestEvents::drag(*view, {10, 10}, {60, 50});
  const auto session = TestDrag::lastSession();
  ASSERT_TRUE(session);
  ASSERT_EQ(session->draggingItems().size(), 1u);
  EXPECT_EQ(session->draggingItems()[0].item().image(), picture);
  EXPECT_EQ(session->draggingItems()[0].contents(), picture);
  EXPECT_TRUE(session->draggingPasteboard()->data(NSPasteboardType::png)) << "the image is on the drag's pasteboard";
  EXPECT_EQ(session->draggingItems()[0].draggingFrame(), view->bounds());
  EXPECT_EQ(session->source(), view);
  EXPECT_EQ(view->draggingSession(*session, NSDraggingContext::outsideApplication), NSDragOperation::generic);
  EXPECT_EQ(view->draggingSession(*session, NSDraggingContext::withinApplication), NSDragOperation::generic);
}

} // namespace
