#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <map>
#include <string>

namespace {

constexpr CGFloat chipHeight = 30;
constexpr CGFloat hiddenRowWidth = 10;

std::shared_ptr<NSFont> chipFont() { return NSFont::systemFont(14); }

// A chip's width by its title: every card shows the same few titles, so each is laid
// out once (main thread only).
CGFloat chipWidth(const std::string& title)
{
  static std::map<std::string, CGFloat> storage;
  static auto& widths = TestHooks::clearedBeforeEachTest(storage);
  if (const auto found = widths.find(title); found != widths.end())
    return found->second;
  const NSAttributedString measured(title, {{NSAttributedString::Key::font, chipFont()}});
  return widths.emplace(title, measured.size().width + 18).first->second;
}

} // namespace

std::string resourceKindTitle(ResourceKind kind)
{
  switch (kind) {
  case ResourceKind::eBook:
    return NSLocalizedString("eBook");
  }
  return {};
}

void ResourceKindViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 200, chipHeight});
  auto first = make<ResourceButton>(NSRect{0, 0, 80, chipHeight});
  auto second = make<ResourceButton>(NSRect{80, 0, 80, chipHeight});
  for (const auto& chip : {first, second}) {
    chip->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(chip);
  }
  auto firstWidth = first->widthAnchor().constraintEqualToConstant(80);
  auto firstHeight = first->heightAnchor().constraintEqualToConstant(chipHeight);
  auto secondWidth = second->widthAnchor().constraintEqualToConstant(80);
  NSLayoutConstraint::activate({
      first->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      first->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      firstWidth,
      firstHeight,
      second->leadingAnchor().constraintEqualTo(first->trailingAnchor()),
      second->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      secondWidth,
      second->heightAnchor().constraintEqualTo(first->heightAnchor()),
  });
  setView(root);
  theView_ = root;
  button1_ = first;
  button2_ = second;
  button1WidthConstraint_ = firstWidth;
  button1HeightConstraint_ = firstHeight;
  button2WidthConstraint_ = secondWidth;
}

void ResourceKindViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(NSColor::clear());
  for (const auto& chip : {button1(), button2()}) {
    chip->setAcceptsFirst(false);
    chip->setAccessibilityRole(NSAccessibilityStaticTextRole);
  }
}

void ResourceKindViewController::configure(ResourceButton& button, NSLayoutConstraint& widthConstraint,
                                           ResourceKind kind)
{
  const auto title = resourceKindTitle(kind);
  button.setupPlainTextButton(title, paletteHex000000(), chipFont(), paletteThemeColor1A());
  button.setToolTip(title);
  button.setAccessibilityLabel(title);
  button.resourceKind = kind;
  button.setBorderColor(paletteThemeColor3A());
  button.setBorderWidth(1.15);
  button.setCornerRadius(15);
  widthConstraint.setConstant(chipWidth(title));
}

void ResourceKindViewController::configureButtons(const std::shared_ptr<BasicView>& container,
                                                  const std::vector<ResourceKind>& kinds,
                                                  const std::shared_ptr<NSLayoutConstraint>& widthConstraint,
                                                  const std::shared_ptr<NSLayoutConstraint>& heightConstraint)
{
  assertMainThread("ResourceKindViewController.configureButtons");
  loadViewIfNeeded();
  const auto first = button1();
  const auto second = button2();
  // Pinned once per container: a reused card would otherwise pile up constraints.
  if (container && theView_->superview() != container) {
    theView_->removeFromSuperview();
    container->addSubview(theView_);
    theView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addFullViewConstraints(theView_, container);
  }
  if (container)
    container->setBackgroundColor(NSColor::clear());

  CGFloat rowWidth = hiddenRowWidth;
  if (kinds.size() == 2) {
    configure(*first, *button1WidthConstraint(), kinds[0]);
    configure(*second, *button2WidthConstraint(), kinds[1]);
    first->setHidden(false);
    second->setHidden(false);
    if (container)
      container->setHidden(false);
    rowWidth = button1WidthConstraint()->constant() + button2WidthConstraint()->constant();
  } else if (kinds.size() == 1) {
    configure(*first, *button1WidthConstraint(), kinds[0]);
    second->resourceKind.reset();
    first->setHidden(false);
    second->setHidden(true);
    if (container)
      container->setHidden(false);
    rowWidth = button1WidthConstraint()->constant();
  } else {
    first->resourceKind.reset();
    second->resourceKind.reset();
    first->setHidden(true);
    second->setHidden(true);
    if (container)
      container->setHidden(true);
  }
  if (widthConstraint && heightConstraint) {
    widthConstraint->setConstant(rowWidth);
    heightConstraint->setConstant(button1HeightConstraint()->constant());
  }
}
