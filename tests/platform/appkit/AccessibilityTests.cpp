#include "KitTestSupport.h"

#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/accessibility/NSAccessibilityCustomRotor.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/AnnouncementLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<NSObject*> pointers(const std::vector<std::shared_ptr<NSObject>>& elements)
{
  std::vector<NSObject*> result;
  for (const auto& element : elements)
    result.push_back(element.get());
  return result;
}

struct AccessibilityFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({400, 300}); // content at (100, 100) on the screen
    label = NSTextField::labelWithString("Library");
    label->setFrameOrigin({10, 260});
    window->contentView()->addSubview(label);
    group = make<NSView>(NSRect{0, 0, 200, 200}); // a plain view: no element of its own
    window->contentView()->addSubview(group);
    cover = make<NSImageView>(NSRect{10, 10, 50, 80});
    group->addSubview(cover);
    open = make<NSButton>(NSRect{70, 10, 80, 24});
    open->setTitle("Open");
    group->addSubview(open);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSTextField> label;
  std::shared_ptr<NSView> group;
  std::shared_ptr<NSImageView> cover;
  std::shared_ptr<NSButton> open;
};

TEST_F(AccessibilityFixture, PlainViewsAreLeftOutAndTheirChildrenLiftedHiddenViewsAreNotInTheTree)
{
  EXPECT_EQ(pointers(window->accessibilityChildren()),
            (std::vector<NSObject*>{label.get(), cover.get(), open.get()}));
  EXPECT_EQ(open->accessibilityParent(), window) << "past the plain view, up to the window";
  EXPECT_EQ(window->accessibilityRole(), NSAccessibilityWindowRole);

  group->setAccessibilityElement(true);
  group->setAccessibilityRole(NSAccessibilityGroupRole);
  EXPECT_EQ(pointers(window->accessibilityChildren()), (std::vector<NSObject*>{label.get(), group.get()}));
  EXPECT_EQ(open->accessibilityParent(), group);
  EXPECT_EQ(pointers(group->accessibilityChildren()), (std::vector<NSObject*>{cover.get(), open.get()}));

  group->setHidden(true);
  EXPECT_EQ(pointers(window->accessibilityChildren()), (std::vector<NSObject*>{label.get()}));
  group->setHidden(false);
  open->setHidden(true);
  EXPECT_EQ(pointers(group->accessibilityChildren()), (std::vector<NSObject*>{cover.get()}));
}

TEST_F(AccessibilityFixture, AHiddenImageViewLeavesTheTreeThroughTheKitsHook)
{
  // The kit's rule for every image view: hidden leaves, shown returns, even when it
  // was no element before.
  NSImageView::setHiddenHook([](NSImageView& view, bool hidden) { view.setAccessibilityElement(!hidden); });
  cover->setAccessibilityElement(false);
  EXPECT_FALSE(cover->isAccessibilityElement());
  cover->setHidden(true);
  EXPECT_FALSE(cover->isAccessibilityElement());
  EXPECT_EQ(pointers(window->accessibilityChildren()), (std::vector<NSObject*>{label.get(), open.get()}));
  cover->setHidden(false);
  EXPECT_TRUE(cover->isAccessibilityElement());
  EXPECT_EQ(pointers(window->accessibilityChildren()),
            (std::vector<NSObject*>{label.get(), cover.get(), open.get()}));
  EXPECT_EQ(cover->accessibilityRole(), NSAccessibilityImageRole);
}

TEST_F(AccessibilityFixture, AnImageViewIsLabelledByItsImagesDescription)
{
  auto picture = std::make_shared<NSImage>(NSSize{50, 80});
  picture->setAccessibilityDescription("Cover of Middlemarch");
  cover->setImage(picture);
  EXPECT_EQ(cover->accessibilityLabel(), "Cover of Middlemarch");
  cover->setAccessibilityLabel("Book cover");
  EXPECT_EQ(cover->accessibilityLabel(), "Book cover");
  cover->setAccessibilityLabel(std::nullopt);
  EXPECT_EQ(cover->accessibilityLabel(), "Cover of Middlemarch");
}

TEST_F(AccessibilityFixture, FramesAreOnTheScreenUnlessSet)
{
  EXPECT_EQ(open->accessibilityFrame(), NSMakeRect(170, 110, 80, 24));
  EXPECT_EQ(open->cell()->accessibilityFrame(), open->accessibilityFrame()) << "the cell stands for its control";
  EXPECT_EQ(window->accessibilityFrame(), window->frame());
  open->setAccessibilityFrame(cover->accessibilityFrame());
  EXPECT_EQ(open->accessibilityFrame(), NSMakeRect(110, 110, 50, 80));
  // A frame set before the window takes its place (or is dragged) moves with it.
  window->setFrameOrigin({window->frame().minX() + 500, window->frame().minY() + 40});
  EXPECT_EQ(open->accessibilityFrame(), NSMakeRect(610, 150, 50, 80));
  EXPECT_EQ(cover->accessibilityFrame(), NSMakeRect(610, 150, 50, 80)) << "where the view it covers now is";
  open->setAccessibilityFrame(std::nullopt);
  EXPECT_EQ(open->accessibilityFrame().width(), 80);
}

TEST_F(AccessibilityFixture, FocusFollowsFirstResponder)
{
  auto field = make<NSTextField>(NSRect{200, 200, 120, 22});
  window->contentView()->addSubview(field);
  EXPECT_FALSE(field->isAccessibilityFocused());
  field->setAccessibilityFocused(true);
  EXPECT_EQ(window->firstResponder(), field);
  EXPECT_TRUE(field->isAccessibilityFocused());
  EXPECT_TRUE(field->cell()->isAccessibilityFocused());
  field->setAccessibilityFocused(false);
  EXPECT_FALSE(field->isAccessibilityFocused());
}

TEST_F(AccessibilityFixture, PostedNotificationsReachTheAnnouncementLogInOrder)
{
  NSAccessibilityPostNotificationWithUserInfo(
      window, NSAccessibilityAnnouncementRequestedNotification,
      {{NSAccessibilityAnnouncementKey, std::string("Download finished")},
       {NSAccessibilityPriorityKey, long(NSAccessibilityPriorityLevel::high)}});
  NSAccessibilityPostNotification(open, NSAccessibilityLayoutChangedNotification);
  NSAccessibility::post(window, NSAccessibilityAnnouncementRequestedNotification,
                        {{NSAccessibilityAnnouncementKey, std::string("Page 12")}});

  const auto& entries = AnnouncementLog::entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].element.lock(), window);
  EXPECT_EQ(entries[0].name, "AXAnnouncementRequested");
  EXPECT_EQ(std::any_cast<long>(entries[0].userInfo.at(NSAccessibilityPriorityKey)), 90);
  EXPECT_EQ(entries[1].element.lock(), open);
  EXPECT_EQ(entries[1].name, NSAccessibilityLayoutChangedNotification);
  EXPECT_TRUE(entries[1].userInfo.empty());
  EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"Download finished", "Page 12"}));
}

TEST_F(AccessibilityFixture, TheLogStartsEmptyInEveryTest)
{
  EXPECT_TRUE(AnnouncementLog::entries().empty());
}

// Answers the next or previous of a fixed list of elements, as the kit's handler does.
class Stepper : public NSAccessibilityCustomRotorItemSearchDelegate, public NSObject {
public:
  std::shared_ptr<NSAccessibilityCustomRotorItemResult>
  rotor(NSAccessibilityCustomRotor& rotor, const NSAccessibilityCustomRotorSearchParameters& parameters) override
  {
    searched.push_back(rotor.label());
    long at = parameters.searchDirection == NSAccessibilityCustomRotorSearchDirectionNext ? -1 : long(items.size());
    if (parameters.currentItem)
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == parameters.currentItem->targetElement())
          at = long(i);
    at += parameters.searchDirection == NSAccessibilityCustomRotorSearchDirectionNext ? 1 : -1;
    if (at < 0 || at >= long(items.size()))
      return nullptr;
    return make<NSAccessibilityCustomRotorItemResult>(items[std::size_t(at)]);
  }
  std::vector<std::shared_ptr<NSObject>> items;
  std::vector<std::string> searched;
};

TEST_F(AccessibilityFixture, CustomRotorsOnAWindowAreSearchedThroughTheirDelegate)
{
  auto stepper = make<Stepper>();
  stepper->items = {open->cell(), label->cell()};
  auto headings = make<NSAccessibilityCustomRotor>(NSAccessibilityCustomRotorTypeHeading, stepper);
  auto buttons = make<NSAccessibilityCustomRotor>(std::string("Buttons"), stepper);
  window->setAccessibilityCustomRotors({headings, buttons});

  ASSERT_EQ(window->accessibilityCustomRotors().size(), 2u);
  EXPECT_EQ(headings->type(), NSAccessibilityCustomRotorType::heading);
  EXPECT_EQ(long(headings->type()), 4);
  EXPECT_EQ(buttons->type(), NSAccessibilityCustomRotorTypeCustom);
  EXPECT_EQ(buttons->label(), "Buttons");

  auto& rotor = *window->accessibilityCustomRotors()[1];
  NSAccessibilityCustomRotorSearchParameters next;
  auto first = rotor.itemSearchDelegate()->rotor(rotor, next);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->targetElement(), open->cell());
  next.currentItem = first;
  auto second = rotor.itemSearchDelegate()->rotor(rotor, next);
  ASSERT_TRUE(second);
  EXPECT_EQ(asAccessibilityElement(second->targetElement().get())->accessibilityRole(), NSAccessibilityStaticTextRole)
      << "a cell result speaks for its control";
  next.currentItem = second;
  EXPECT_FALSE(rotor.itemSearchDelegate()->rotor(rotor, next)) << "no wrapping";

  // The delegate is held weakly.
  stepper.reset();
  EXPECT_FALSE(rotor.itemSearchDelegate());
}

TEST_F(AccessibilityFixture, ABoxIsAGroupNamedByItsTitle)
{
  auto box = make<NSBox>(NSRect{210, 10, 180, 120});
  box->setTitle("Reading");
  window->contentView()->addSubview(box);
  auto inside = make<NSButton>(NSRect{5, 5, 60, 24});
  box->contentView()->addSubview(inside);
  EXPECT_EQ(box->accessibilityRole(), NSAccessibilityGroupRole);
  EXPECT_EQ(box->accessibilityLabel(), "Reading");
  EXPECT_EQ(inside->accessibilityParent(), box);
  box->setAccessibilityRole("");
  EXPECT_EQ(box->accessibilityRole(), "") << "the kit clears group roles while an overlay covers them";
}

} // namespace
