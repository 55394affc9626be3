#include "KitTestSupport.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Name = NSAppearance::Name;

struct Delivery {
  std::string view;
  Name effective;
  Name current; // what dynamic colours resolve against during the call
  friend bool operator==(const Delivery&, const Delivery&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Delivery& d)
  {
    return out << d.view << ": " << d.effective.rawValue << " / " << d.current.rawValue;
  }
};

class RecordingView : public NSView {
public:
  RecordingView(std::string name, std::vector<Delivery>& log)
      : NSView(NSRect{0, 0, 10, 10}), name_(std::move(name)), log_(log)
  {
  }
  void viewDidChangeEffectiveAppearance() override
  {
    log_.push_back({name_, effectiveAppearance()->name(), NSAppearance::current()->name()});
  }

private:
  std::string name_;
  std::vector<Delivery>& log_;
};

class AppearanceDelivery : public ::testing::Test {
protected:
  std::shared_ptr<RecordingView> view(const std::string& name, NSView& parent)
  {
    auto made = make<RecordingView>(name, log);
    parent.addSubview(made);
    return made;
  }

  std::vector<Delivery> log;
};

TEST_F(AppearanceDelivery, SystemAndApplicationChangesReachEveryViewWhoseAppearanceChanges)
{
  // Window one: a chain of three following the application, and a subtree pinned to aqua.
  auto one = makeTestWindow();
  auto outer = view("outer", *one->contentView());
  auto middle = view("middle", *outer);
  view("inner", *middle);
  auto pinned = view("pinned", *one->contentView());
  pinned->setAppearance(NSAppearance::named(Name::aqua));
  view("pinnedChild", *pinned);
  // Window two follows the application; window three is dark of its own.
  auto two = makeTestWindow();
  view("second", *two->contentView());
  auto three = makeTestWindow();
  three->setAppearance(NSAppearance::named(Name::darkAqua));
  view("third", *three->contentView());
  ASSERT_TRUE(log.empty());

  NSPlatformSettings::shared().setSystemAppearanceIsDark(true);
  const std::vector<Delivery> dark{{"outer", Name::darkAqua, Name::darkAqua},
                                   {"middle", Name::darkAqua, Name::darkAqua},
                                   {"inner", Name::darkAqua, Name::darkAqua},
                                   {"second", Name::darkAqua, Name::darkAqua}};
  EXPECT_EQ(log, dark) << "parents first; pinned views and the dark window keep theirs";

  log.clear();
  ApplicationAppearance::setAppearance(NSAppearance::named(Name::darkAqua));
  EXPECT_TRUE(log.empty()) << "the effective appearance stayed dark";

  ApplicationAppearance::setAppearance(NSAppearance::named(Name::aqua));
  const std::vector<Delivery> light{{"outer", Name::aqua, Name::aqua},
                                    {"middle", Name::aqua, Name::aqua},
                                    {"inner", Name::aqua, Name::aqua},
                                    {"second", Name::aqua, Name::aqua}};
  EXPECT_EQ(log, light);
}

TEST_F(AppearanceDelivery, ViewsResolveAgainstTheirOwnAppearanceDuringTheCall)
{
  auto window = makeTestWindow();
  auto pinned = view("pinned", *window->contentView());
  view("child", *pinned);
  ApplicationAppearance::setSystemIsDark(true);
  log.clear();

  pinned->setAppearance(NSAppearance::named(Name::aqua));
  const std::vector<Delivery> expected{{"pinned", Name::aqua, Name::aqua}, {"child", Name::aqua, Name::aqua}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(NSAppearance::current()->name(), Name::darkAqua) << "the application's appearance is current again";
}

TEST_F(AppearanceDelivery, AViewOutsideAnyWindowHearsOfTheChangeWhenItJoinsOne)
{
  auto window = makeTestWindow();
  auto detached = view("detached", *window->contentView());
  detached->removeFromSuperview();
  ApplicationAppearance::setSystemIsDark(true);
  EXPECT_TRUE(log.empty());

  window->contentView()->addSubview(detached);
  const std::vector<Delivery> expected{{"detached", Name::darkAqua, Name::darkAqua}};
  EXPECT_EQ(log, expected);
}

} // namespace

namespace {

// Sets its layer's background while it draws, from a colour that follows the
// appearance, as the kit's base views do.
class LayerColouringView : public NSView {
public:
  using NSView::NSView;
  void draw(NSRect) override
  {
    layer()->setBackgroundColor(
        NSColor::colorWithName("test", [](const NSAppearance& appearance) {
          return appearance.isDark() ? NSColor::black() : NSColor::white();
        })->cgColor());
  }
};

TEST(LayerBackgroundFromDrawing, ABackgroundThatDrawingChangesIsShownAgain)
{
  auto window = makeTestWindow();
  auto view = make<LayerColouringView>(NSRect{10, 10, 50, 50});
  window->contentView()->addSubview(view);
  view->setWantsLayer(true);
  FrameCapture::of(*view);
  EXPECT_TRUE(view->needsDisplay()) << "the first drawing set the background";
  FrameCapture::of(*view);
  EXPECT_FALSE(view->needsDisplay()) << "the same background again: done";

  ApplicationAppearance::setSystemIsDark(true);
  FrameCapture::of(*view);
  EXPECT_TRUE(view->needsDisplay());
  const auto shown = FrameCapture::of(*view);
  EXPECT_EQ(shown.pixel(25, 25), (CGColor{0, 0, 0, 1}));
  EXPECT_FALSE(view->needsDisplay());
  ApplicationAppearance::setSystemIsDark(false);
}

} // namespace
