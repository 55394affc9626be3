#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/search/OuterBorderSearchFieldCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

template <class Field>
struct EditedSearch {
  EditedSearch()
  {
    NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
    field = kit.add(make<Field>(NSRect{20, 200, 200, 22}));
    field->textChanged().subscribe([this] { log.push_back("changed " + field->stringValue()); });
    field->editCanceled().subscribe([this] { log.push_back("cancel"); });
  }
  void type(const std::string& text)
  {
    for (char c : text)
      TestEvents::keyDown(*kit.window, 0, {}, false, std::string(1, c));
  }

  KitWindow kit;
  std::shared_ptr<Field> field;
  std::vector<std::string> log;
};

TEST(BasicSearchField, AnEditSendsTextChangedAtItsStartOnEachChangeAndAtItsEnd)
{
  EditedSearch<BasicSearchField> e;
  e.field->setStringValue("ab");
  e.kit.window->makeFirstResponder(e.field);
  e.type("x");
  EXPECT_EQ(e.log, (std::vector<std::string>{"changed ab", "changed x"}));
  e.log.clear();
  e.kit.window->makeFirstResponder(e.kit.content);
  EXPECT_EQ(e.log, (std::vector<std::string>{"changed x"})) << "also when the text did not change";
}

TEST(BasicSearchField, EscapeIsConsumedAsACancelAndOtherCommandsArePerformed)
{
  EditedSearch<BasicSearchField> e;
  e.kit.window->makeFirstResponder(e.field);
  e.type("moby");
  e.log.clear();
  TestEvents::pressKey(*e.kit.window, NSKeyCode::escape);
  EXPECT_EQ(e.log, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(e.field->stringValue(), "moby") << "the text is kept";
  EXPECT_TRUE(e.field->currentEditor()) << "editing goes on";
  EXPECT_EQ(std::count(e.kit.content->passed.begin(), e.kit.content->passed.end(), "down 53"), 0)
      << "the Escape goes no further";

  e.log.clear();
  TestEvents::pressKey(*e.kit.window, NSKeyCode::returnKey);
  EXPECT_EQ(std::count(e.log.begin(), e.log.end(), "cancel"), 0);
  EXPECT_EQ(e.field->stringValue(), "moby");
}

TEST(BasicSearchField, AnotherDelegateSilencesTheEvents)
{
  EditedSearch<BasicSearchField> e;
  auto other = std::make_shared<NSSearchFieldDelegate>();
  e.field->setDelegate(other);
  e.kit.window->makeFirstResponder(e.field);
  e.type("a");
  TestEvents::pressKey(*e.kit.window, NSKeyCode::escape);
  EXPECT_TRUE(e.log.empty());
}

TEST(BasicSearchField, ColoursWaitForALayerWhileRadiusAndWidthMakeOne)
{
  KitWindow kit;
  auto field = kit.add(make<BasicSearchField>(NSRect{20, 20, 160, 22}));
  EXPECT_TRUE(near(field->borderColor()->cgColor(), paletteBrighterText()->cgColor()));
  EXPECT_TRUE(near(field->myBackgroundColor()->cgColor(), paletteAllOnes()->cgColor()));
  field->setBorderColor(fromHex("#FF0000"));
  field->setMyBackgroundColor(fromHex("#00FF00"));
  EXPECT_FALSE(field->layer()) << "colours alone make no layer";

  field->setCornerRadius(5);
  ASSERT_TRUE(field->layer());
  EXPECT_EQ(field->layer()->cornerRadius(), 5);
  field->setBorderWidth(2);
  EXPECT_EQ(field->layer()->borderWidth(), 2);
  field->updateLayer();
  EXPECT_TRUE(near(*field->layer()->borderColor(), rgb(0xFF0000)));
  EXPECT_TRUE(near(*field->layer()->backgroundColor(), rgb(0x00FF00)));
  field->setMyBackgroundColor(fromHex("#0000FF"));
  EXPECT_TRUE(near(*field->layer()->backgroundColor(), rgb(0x0000FF))) << "at once once there is a layer";
}

TEST(BasicSearchField, TheRotorLabelIsTheHelpThenThePlaceholderThenTheText)
{
  auto field = make<BasicSearchField>(NSRect{0, 0, 160, 22});
  EXPECT_EQ(field->rotorItemLabel(), "");
  field->setStringValue("whale");
  EXPECT_EQ(field->rotorItemLabel(), "whale");
  field->setPlaceholderString("Search");
  EXPECT_EQ(field->rotorItemLabel(), "Search");
  field->setAccessibilityHelp("Search the library");
  EXPECT_EQ(field->rotorItemLabel(), "Search the library");
  EXPECT_EQ(field->rotorItemElement(), field->cell());
}

// Refuses first-responder status, to show that the focus event goes out anyway.
class RefusingField : public FocusEventSearchField {
public:
  using FocusEventSearchField::FocusEventSearchField;
  bool acceptsFirstResponder() const override { return false; }
};

TEST(FocusEventSearchField, FocusIsOnlyEverTrueAndSentBeforeThePlatformDecides)
{
  KitWindow kit;
  auto field = kit.add(make<FocusEventSearchField>(NSRect{20, 20, 160, 22}));
  std::vector<bool> heard;
  field->focusChange().subscribe([&](bool focused) { heard.push_back(focused); });
  TestEvents::click(*field, {80, 11});
  EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "from becoming first responder and from the press";
  heard.clear();
  kit.window->makeFirstResponder(kit.content);
  EXPECT_TRUE(heard.empty()) << "losing focus sends nothing";

  auto refusing = kit.add(make<RefusingField>(NSRect{20, 60, 160, 22}));
  bool sent = false;
  refusing->focusChange().subscribe([&](bool focused) { sent = focused; });
  kit.window->makeFirstResponder(refusing);
  EXPECT_FALSE(sent) << "not asked";
  refusing->becomeFirstResponder();
  EXPECT_TRUE(sent);
}

TEST(ClosePanelSearchField, BecomingFirstResponderIsSentEachTime)
{
  KitWindow kit;
  auto field = kit.add(make<ClosePanelSearchField>(NSRect{20, 20, 160, 22}));
  int heard = 0;
  field->becameFirst().subscribe([&] { ++heard; });
  kit.window->makeFirstResponder(field);
  kit.window->makeFirstResponder(kit.content);
  kit.window->makeFirstResponder(field);
  EXPECT_EQ(heard, 2);
}

TEST(OuterBorderSearchFieldCell, TheRingCoversTheWholeCellOnlyUnderFullKeyboardAccess)
{
  KitWindow kit;
  auto field = kit.add(make<BasicSearchField>(NSRect{10, 10, 120, 24}));
  auto cell = std::make_shared<OuterBorderSearchFieldCell>();
  field->setCell(cell);
  const NSRect frame{0, 0, 120, 24};
  auto mask = [&] {
    auto image = std::make_shared<NSImage>(NSSize{120, 24});
    image->lockFocus();
    NSColor::black()->set();
    cell->drawFocusRingMask(frame, *field);
    image->unlockFocus();
    return pixelsOf(*image);
  };
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  EXPECT_EQ(cell->focusRingMaskBounds(frame, *field), frame);
  const auto on = mask();
  EXPECT_EQ(on.pixel(0, 0).alpha, 1) << "the corners too: no radius";
  EXPECT_EQ(on.pixel(119, 23).alpha, 1);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  EXPECT_EQ(cell->focusRingMaskBounds(frame, *field), NSZeroRect);
  EXPECT_EQ(mask().pixel(60, 12).alpha, 0);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
}

} // namespace
