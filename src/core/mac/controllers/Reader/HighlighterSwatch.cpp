#include "core/mac/controllers/Reader/HighlighterSwatch.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/JQHighlighter.h"

std::shared_ptr<NSImage> makeHighlighterSwatchImage(const std::shared_ptr<NSColor>& ring,
                                                    const std::shared_ptr<NSColor>& outerFill,
                                                    const std::shared_ptr<NSColor>& innerFill, bool showCross,
                                                    bool showShare, const std::shared_ptr<NSColor>& shareTint,
                                                    CGFloat width, CGFloat height)
{
  assertMainThread("makeHighlighterSwatchImage");
  auto image = std::make_shared<NSImage>(NSSize{width, height});
  image->lockFocus();
  if (ring) {
    auto path = NSBezierPath::bezierPathWithOvalInRect({{1, 1}, {width - 2, height - 2}});
    path.setLineWidth(1);
    ring->setStroke();
    path.stroke();
  }
  if (outerFill) {
    outerFill->setFill();
    NSBezierPath::bezierPathWithOvalInRect({{3, 3}, {width - 6, height - 6}}).fill();
  }
  if (innerFill) {
    innerFill->setFill();
    NSBezierPath::bezierPathWithOvalInRect({{4, 4}, {width - 8, height - 8}}).fill();
  }
  if (showShare)
    if (auto icon = NSImage::imageNamed("sharing_icon")) {
      const auto drawn = shareTint ? tinted(icon, shareTint) : icon;
      drawn->draw({{(width - 17) / 2, (height - 12) / 2}, {17, 12}});
    }
  if (showCross)
    if (auto cross = NSImage::imageNamed("x_medium_icon"))
      cross->draw({{(width - 21) / 2, (height - 21) / 2}, {21, 21}});
  image->unlockFocus();
  return image;
}

std::shared_ptr<NSImage> highlighterSwatchImage(const JQHighlighter& highlighter,
                                                const std::shared_ptr<NSColor>& shareTint, CGFloat width,
                                                CGFloat height)
{
  return makeHighlighterSwatchImage(nullptr, fromHex(highlighter.getDarkHexColor()), fromHex(highlighter.getHexColor()),
                                    false, highlighter.isShared(), shareTint, width, height);
}

std::shared_ptr<NSImage> highlighterFilterSwatchImage(const JQHighlighter& highlighter, bool selected, CGFloat side)
{
  const auto outer = fromHex(highlighter.getDarkHexColor());
  return makeHighlighterSwatchImage(selected ? outer : nullptr, outer, fromHex(highlighter.getHexColor()), false,
                                    highlighter.isSubscribed() || highlighter.isShared(), paletteSharedHighlight(),
                                    side, side);
}
