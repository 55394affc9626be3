#include "demo/ReaderDemo.h"

#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSSplitView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"

#include <array>
#include <string>

namespace {

class FlippedPane : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

constexpr long pageCount = 320;

// Turns the page when the slider moves.
class Pager : public NSObject {
public:
  explicit Pager(std::weak_ptr<NSTextField> label) : label_(std::move(label))
  {
    addAction("pageSliderMoved:", [this](const std::any& sender) {
      auto slider = std::dynamic_pointer_cast<NSSlider>(std::any_cast<std::shared_ptr<NSObject>>(sender));
      if (slider)
        show(long(slider->doubleValue()));
    });
  }
  void show(long page)
  {
    if (auto label = label_.lock())
      label->setStringValue("Page " + std::to_string(page) + " of " + std::to_string(pageCount));
  }

private:
  std::weak_ptr<NSTextField> label_;
};

std::shared_ptr<NSView> pane(NSRect frame, const std::shared_ptr<NSColor>& background)
{
  auto view = make<FlippedPane>(frame);
  view->setWantsLayer(true);
  view->layer()->setBackgroundColor(background->cgColor());
  return view;
}

} // namespace

ReaderDemo makeReaderDemo(const std::string& title)
{
  ReaderDemo demo;
  demo.window = make<NSWindow>(NSRect{0, 0, 480, 524});
  demo.window->setTitle(title);
  auto root = demo.window->contentView();

  demo.split = make<NSSplitView>(NSRect{0, 0, 480, 524});
  demo.split->setVertical(true);
  demo.split->setDividerStyle(NSSplitViewDividerStyle::thin);
  demo.split->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  root->addSubview(demo.split);

  demo.contents = pane({0, 0, 150, 524}, NSColor::colorWithSRGBRed(0.96, 0.97, 0.99, 1));
  auto heading = NSTextField::labelWithString("Contents");
  heading->setFont(NSFont::boldSystemFont(13));
  heading->sizeToFit();
  heading->setFrameOrigin({14, 16});
  demo.contents->addSubview(heading);
  const std::array<const char*, 5> chapters = {"Prelude", "Book One", "Book Two", "Book Three", "Finale"};
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    auto chapter = NSTextField::labelWithString(chapters[i]);
    chapter->setFrameOrigin({14, 44 + 24 * CGFloat(i)});
    demo.contents->addSubview(chapter);
  }
  demo.contents->setAccessibilityElement(true);
  demo.contents->setAccessibilityRole(NSAccessibilityGroupRole);
  demo.contents->setAccessibilityLabel("Contents");

  demo.page = pane({0, 0, 329, 524}, NSColor::white());
  auto name = NSTextField::labelWithString(title);
  name->setFont(NSFont::boldSystemFont(17));
  name->sizeToFit();
  name->setFrameOrigin({24, 16});
  demo.page->addSubview(name);
  auto text = NSTextField::wrappingLabelWithString(
      "Who that cares much to know the history of man, and how the mysterious mixture behaves under the "
      "varying experiments of Time, has not dwelt, at least briefly, on the life of Saint Theresa?");
  text->setFrame({24, 52, 280, 120});
  demo.page->addSubview(text);

  demo.slider = make<NSSlider>(NSRect{24, 456, 280, 24});
  demo.slider->setMinValue(1);
  demo.slider->setMaxValue(pageCount);
  demo.slider->setDoubleValue(96);
  demo.slider->setContinuous(true);
  demo.slider->setAccessibilityLabel("Page");
  demo.page->addSubview(demo.slider);
  demo.pageLabel = NSTextField::labelWithString("Page 96 of 320");
  demo.pageLabel->setTextColor(NSColor::systemGray());
  demo.pageLabel->setFrame({24, 486, 280, 18});
  demo.pageLabel->setAlignment(NSTextAlignment::center);
  demo.page->addSubview(demo.pageLabel);
  auto pager = make<Pager>(demo.pageLabel);
  demo.pager = pager;
  demo.slider->setTarget(pager);
  demo.slider->setAction("pageSliderMoved:");

  demo.split->addSubview(demo.contents);
  demo.split->addSubview(demo.page);
  demo.split->adjustSubviews();
  return demo;
}
