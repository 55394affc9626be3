#include "KitTestSupport.h"

#include "platform/appkit/app/DeclarativeColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

namespace {

struct ButtonWindow {
  ButtonWindow()
  {
    window->contentView()->addSubview(button);
    button->addSubview(label);
    label->setFrameOrigin({10, 8});
    window->makeKeyAndOrderFront({});
  }
  std::shared_ptr<NSWindow> window = makeTestWindow({300, 120});
  int runs = 0;
  std::shared_ptr<PlainButton> button = make<PlainButton>(NSRect{20, 20, 120, 40}, [this] { ++runs; });
  std::shared_ptr<NSTextField> label = NSTextField::labelWithString("Open");
};

TEST(PlainButton, AReleaseOverTheLabelRunsTheActionAndHoldingDimsIt)
{
  ButtonWindow w;
  EXPECT_EQ(w.window->contentView()->hitTest({30, 30}), w.button.get()) << "the label's clicks are the button's";
  TestEvents::mouseDown(*w.label, {5, 5});
  EXPECT_TRUE(w.button->isPressed());
  EXPECT_EQ(w.button->alphaValue(), PlainButton::pressedOpacity);
  TestEvents::mouseUp(*w.button, {60, 20});
  EXPECT_EQ(w.runs, 1);
  EXPECT_FALSE(w.button->isPressed());
  EXPECT_EQ(w.button->alphaValue(), 1);

  // Dragged off before the release: nothing runs.
  TestEvents::resetClickCounter();
  TestEvents::mouseDown(*w.button, {60, 20});
  TestEvents::mouseUp(*w.button, {200, 20});
  EXPECT_EQ(w.runs, 1);
  EXPECT_FALSE(w.button->acceptsFirstResponder()) << "the framework's own focus is off";
  EXPECT_EQ(w.button->accessibilityRole(), NSAccessibilityButtonRole);
}

TEST(PlainButton, DisabledItDimsAndRunsNothingAndAStyleOfItsOwnShowsNoPress)
{
  ButtonWindow w;
  w.button->setEnabled(false);
  EXPECT_EQ(w.button->alphaValue(), PlainButton::disabledOpacity);
  TestEvents::click(*w.button, {60, 20});
  EXPECT_EQ(w.runs, 0);
  w.button->highlight(true);
  EXPECT_FALSE(w.button->isPressed());

  w.button->setEnabled(true);
  w.button->setDimsWhenPressed(false);
  w.button->highlight(true);
  EXPECT_TRUE(w.button->isPressed());
  EXPECT_EQ(w.button->alphaValue(), 1);
  w.button->highlight(false);
  TestEvents::resetClickCounter();
  TestEvents::click(*w.button, {60, 20});
  EXPECT_EQ(w.runs, 1);
}

TEST(NSAppearance, PerformAsCurrentDrawingAppearanceResolvesThenRestores)
{
  const auto dark = NSAppearance::named(NSAppearance::Name::darkAqua);
  const auto light = NSAppearance::named(NSAppearance::Name::aqua);
  CGColor seen{};
  dark->performAsCurrentDrawingAppearance([&] {
    EXPECT_EQ(NSAppearance::current(), dark);
    seen = Declarative::blue()->cgColor();
  });
  EXPECT_NEAR(seen.red, 10 / 255.0, 1e-6) << "the standard blue is lighter in the dark";
  EXPECT_EQ(NSAppearance::current(), light) << "back to following the application";
  EXPECT_NEAR(Declarative::blue()->cgColor().green, 122 / 255.0, 1e-6);

  NSAppearance::setCurrent(dark);
  light->performAsCurrentDrawingAppearance([&] { EXPECT_EQ(NSAppearance::current(), light); });
  EXPECT_EQ(NSAppearance::current(), dark) << "an appearance set before is restored";
}

} // namespace
