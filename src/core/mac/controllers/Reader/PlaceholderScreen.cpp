#include "core/mac/controllers/Reader/PlaceholderScreen.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

namespace {

std::shared_ptr<NSTextField> centredLabel(BasicView& root, const std::shared_ptr<NSFont>& font)
{
  auto label = NSTextField::labelWithString("");
  label->setFont(font);
  label->setAlignment(NSTextAlignment::center);
  label->setTextColor(NSColor::colorNamed("PaletteNormalText"));
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  root.addSubview(label);
  return label;
}

} // namespace

PlaceholderScreen makePlaceholderScreen(double width, double height)
{
  PlaceholderScreen screen;
  screen.root = make<BasicView>(NSRect{0, 0, width, height});
  screen.root->setBackgroundColor(NSColor::colorNamed("PaletteDefaultBackground"));
  screen.title = centredLabel(*screen.root, NSFont::boldSystemFont(22));
  screen.detail = centredLabel(*screen.root, NSFont::systemFont(14));
  NSLayoutConstraint::activate({
      screen.title->centerXAnchor().constraintEqualTo(screen.root->centerXAnchor()),
      screen.title->centerYAnchor().constraintEqualTo(screen.root->centerYAnchor(), -16),
      screen.detail->centerXAnchor().constraintEqualTo(screen.root->centerXAnchor()),
      screen.detail->topAnchor().constraintEqualTo(screen.title->bottomAnchor(), 12),
  });
  return screen;
}
