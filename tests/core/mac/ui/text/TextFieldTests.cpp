#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/HeaderTextField.h"
#include "core/mac/ui/text/NoGrowWrappingTextField.h"
#include "core/mac/ui/text/TextFieldHiddenRule.h"
#include "core/mac/ui/text/TextFieldWithPlaceholder.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EditedField {
  EditedField()
  {
    NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
    field = kit.add(make<BasicTextField>(NSRect{20, 200, 200, 22}));
    field->text().subscribe([this](const std::string& value) { log.push_back("text " + value); });
    field->textChanged().subscribe([this] { log.push_back("changed"); });
    field->textEnterPressed().subscribe([this] { log.push_back("enter"); });
    field->editCanceled().subscribe([this] { log.push_back("cancel"); });
  }
  void type(const std::string& text)
  {
    for (char c : text)
      TestEvents::keyDown(*kit.window, 0, {}, false, std::string(1, c));
  }

  KitWindow kit;
  std::shared_ptr<BasicTextField> field;
  std::vector<std::string> log;
};

TEST(BasicTextField, AnEditPublishesTheTextBeforeTheFirstKeystrokeEachChangeAndAtTheEnd)
{
  EditedField e;
  e.field->setStringValue("ab");
  e.kit.window->makeFirstResponder(e.field);
  EXPECT_TRUE(e.log.empty());
  e.type("x");
  EXPECT_EQ(e.log, (std::vector<std::string>{"text ab", "changed", "text x", "changed"}));
  e.log.clear();
  e.kit.window->makeFirstResponder(e.kit.content);
  EXPECT_EQ(e.log, (std::vector<std::string>{"text x", "changed"}));
}

TEST(BasicTextField, ReturnAndEscapeArePublishedOnlyUnderTheirOverrides)
{
  struct Case {
    bool overrideEnter, overrideEscape;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {false, false, {}},
      {true, false, {"enter"}},
      {false, true, {"cancel"}},
      {true, true, {"enter", "cancel"}},
  };
  for (const auto& c : cases) {
    EditedField e;
    e.field->setOverrideEnterHandling(c.overrideEnter);
    e.field->setOverrideEscapeHandling(c.overrideEscape);
    e.kit.window->makeFirstResponder(e.field);
    TestEvents::pressKey(*e.kit.window, NSKeyCode::returnKey);
    if (c.overrideEnter) {
      EXPECT_TRUE(e.field->currentEditor()) << "a handled Return leaves the field editing";
    }
    TestEvents::pressKey(*e.kit.window, NSKeyCode::escape);
    std::vector<std::string> events;
    for (const auto& entry : e.log)
      if (entry == "enter" || entry == "cancel")
        events.push_back(entry);
    EXPECT_EQ(events, c.heard) << c.overrideEnter << c.overrideEscape;
  }
}

TEST(BasicTextField, ALabelOnlyShowsItsTextAndAClickPressesWithoutEditing)
{
  KitWindow kit;
  const auto label = kit.add(BasicTextField::label({10, 10, 120, 20}));
  label->setStringValue("Publisher");
  EXPECT_EQ(label->frame(), NSMakeRect(10, 10, 120, 20));
  EXPECT_FALSE(label->isEditable() || label->isSelectable() || label->isBordered() || label->isBezeled() ||
               label->drawsBackground());
  int presses = 0;
  auto counted = label->pressed().sink([&] { ++presses; });
  TestEvents::resetClickCounter();
  TestEvents::click(*label, {20, 10});
  advanceClock(NSEvent::doubleClickInterval());
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(label->currentEditor()) << "no field editor comes";
}

TEST(BasicTextField, StylingReachesTheLayerAndARadiusTurnsTheLayerOn)
{
  KitWindow kit;
  auto field = kit.add(make<BasicTextField>(NSRect{20, 20, 100, 22}));
  EXPECT_TRUE(field->acceptsFirstResponder()) << "even a label, until told otherwise";
  field->setAcceptsFirst(false);
  EXPECT_FALSE(field->acceptsFirstResponder());
  EXPECT_FALSE(field->layer());
  field->setCornerRadius(6);
  ASSERT_TRUE(field->layer());
  EXPECT_EQ(field->layer()->cornerRadius(), 6);
  EXPECT_TRUE(near(*field->layer()->borderColor(), paletteDefaultBackground()->cgColor()));
  field->setBorderColor(fromHex("#FF0000"));
  field->setBorderWidth(2);
  EXPECT_TRUE(near(*field->layer()->borderColor(), rgb(0xFF0000)));
  EXPECT_EQ(field->layer()->borderWidth(), 2);

  field->setStringValue("Chapter 1");
  EXPECT_EQ(field->rotorItemLabel(), "Chapter 1");
  EXPECT_EQ(field->rotorItemElement(), field->cell());
  auto header = make<HeaderTextField>(NSRect{});
  EXPECT_EQ(header->rotorHeadingLevel(), 1);
}

TEST(BasicTextField, FocusIsPublishedWheneverAccessibilityAsks)
{
  KitWindow kit;
  auto field = kit.add(make<BasicTextField>(NSRect{20, 20, 100, 22}));
  std::vector<bool> heard;
  field->focusChange().subscribe([&](bool focused) { heard.push_back(focused); });
  EXPECT_FALSE(field->isAccessibilityFocused());
  kit.window->makeFirstResponder(field);
  EXPECT_TRUE(field->isAccessibilityFocused());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(TextFieldHiddenRule, AnyHiddenTextFieldLeavesAccessibilityAndGetsItsRoleBack)
{
  installTextFieldHiddenRule();
  auto editable = make<NSTextField>(NSRect{0, 0, 100, 22});
  auto label = make<BasicTextField>(NSRect{0, 0, 100, 22});
  label->setEditable(false);
  editable->setHidden(true);
  label->setHidden(true);
  EXPECT_EQ(editable->accessibilityRole(), "");
  EXPECT_EQ(label->accessibilityRole(), "");
  editable->setHidden(false);
  label->setHidden(false);
  EXPECT_EQ(editable->accessibilityRole(), NSAccessibilityTextFieldRole);
  EXPECT_EQ(label->accessibilityRole(), NSAccessibilityStaticTextRole);
}

TEST(TextFieldWithPlaceholder, ThePlaceholderIsCentredWhileTheFieldIsEmptyAndNotEmptyItself)
{
  KitWindow kit;
  auto field = kit.add(make<TextFieldWithPlaceholder>(NSRect{20, 20, 200, 30}));
  field->setBezeled(false);
  field->setDrawsBackground(false);
  field->setPlaceholderAttributes({{NSAttributedString::Key::foregroundColor, fromHex("#FF0000")},
                                   {NSAttributedString::Key::font, NSFont::boldSystemFont(20)}});
  auto redPixels = [&] {
    const auto picture = FrameCapture::of(*field);
    int red = 0, left = 200, right = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (near(picture.pixel(x, y), rgb(0xFF0000))) {
          ++red;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::tuple{red, left, right};
  };
  EXPECT_EQ(std::get<0>(redPixels()), 0) << "no placeholder text";
  field->setCustomColorPlaceholderString("");
  EXPECT_EQ(std::get<0>(redPixels()), 0) << "an empty placeholder";
  field->setCustomColorPlaceholderString("Deck");
  const auto [red, left, right] = redPixels();
  EXPECT_GT(red, 10);
  EXPECT_NEAR((left + right) / 2.0, 100, 3) << "centred across";
  kit.window->makeFirstResponder(field);
  TestEvents::keyDown(*kit.window, 0, {}, false, "M");
  EXPECT_EQ(field->stringValue(), "M");
  EXPECT_EQ(std::get<0>(redPixels()), 0) << "gone with the first character typed";
  TestEvents::pressKey(*kit.window, NSKeyCode::deleteKey);
  EXPECT_GT(std::get<0>(redPixels()), 10) << "back when the text is cleared";
}

TEST(NoGrowWrappingTextField, ShowsOnlyItsOwnStringWithinTwoLines)
{
  KitWindow kit;
  auto field = kit.add(make<NoGrowWrappingTextField>(NSRect{20, 20, 120, 60}));
  field->setStringValue("never shown");
  const NSAttributedString title(
      "A very long book title that needs far more than two lines in a narrow column",
      {{NSAttributedString::Key::font, NSFont::systemFont(13)},
       {NSAttributedString::Key::foregroundColor, fromHex("#0000FF")}});
  field->setRealAttributedString(title);
  EXPECT_DOUBLE_EQ(field->heightForWidth(120), height(title, 120, 2));
  EXPECT_LT(field->heightForWidth(120), height(title, 120, 0));
  const auto picture = FrameCapture::of(*field);
  bool blue = false;
  for (int y = 0; y < picture.height() && !blue; ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y).blue > 0.8 && picture.pixel(x, y).red < 0.3) {
        blue = true;
        break;
      }
  EXPECT_TRUE(blue) << "the string is drawn";
}

} // namespace
