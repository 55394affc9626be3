#include "core/mac/ui/controllers/OneButtonViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {

// Where the texts of a menu's rows start.
constexpr CGFloat menuTextInset = 32;

// The chevron follows the title's colour.
std::shared_ptr<NSColor> titleColor(const NSAttributedString& title)
{
  if (title.length() == 0)
    return nullptr;
  const auto value = title.attribute(NSAttributedString::Key::foregroundColor, 0);
  const auto* color = std::any_cast<std::shared_ptr<NSColor>>(&value);
  return color ? *color : nullptr;
}

} // namespace

void OneButtonViewController::loadView()
{
  auto row = make<BasicView>(NSCoder{});
  row->setFrame({0, 0, 193, 30});
  auto button = make<BasicButton>(NSCoder{});
  button->setBordered(false);
  // The submenu's chevron at the trailing end, so that the title starts where the
  // other rows of a menu start theirs.
  button->setImagePosition(NSCellImagePosition::imageTrailing);
  button->setImageHugsTitle(false);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  row->addSubview(button);
  NSLayoutConstraint::activate({button->leadingAnchor().constraintEqualTo(row->leadingAnchor(), menuTextInset),
                                row->trailingAnchor().constraintEqualTo(button->trailingAnchor(), 16),
                                button->topAnchor().constraintEqualTo(row->topAnchor()),
                                row->bottomAnchor().constraintEqualTo(button->bottomAnchor()),
                                button->heightAnchor().constraintEqualToConstant(30)});
  setView(row);
  theView_ = row;
  menuButton_ = button;
}

void OneButtonViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  menuButton()->setBackgroundColor(NSColor::clear());
}

void OneButtonViewController::configure(const NSAttributedString& attributedTitle,
                                        const std::string& accessibilityLabel, const std::shared_ptr<NSImage>& image,
                                        const std::string& toolTip, std::function<void()> action)
{
  assertMainThread("OneButtonViewController.configure");
  auto button = menuButton();
  restingTitle_ = std::make_shared<NSAttributedString>(attributedTitle);
  button->setAttributedTitle(attributedTitle);
  button->setContentTintColor(titleColor(attributedTitle));
  button->setAccessibilityRole(NSAccessibilityMenuButtonRole);
  button->setImage(image);
  button->setToolTip(toolTip);
  button->setAccessibilityLabel(accessibilityLabel);
  actionMethod_ = std::move(action);
  theView_->addOwnTrackingArea();
  bindEvents();
}

void OneButtonViewController::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<OneButtonViewController> weakSelf =
      std::static_pointer_cast<OneButtonViewController>(shared_from_this());
  subscriptions_.push_back(menuButton()->pressed().sink(weakSelf, [](OneButtonViewController& self) {
    if (self.actionMethod_)
      self.actionMethod_();
  }));
  auto paint = [](OneButtonViewController& self, bool highlighted) {
    const auto color = highlighted ? paletteHoverBackgroundColor() : paletteAllOnes();
    self.theView_->setBackgroundColor(color);
    auto button = self.menuButton();
    button->setBackgroundColor(color);
    if (!self.restingTitle_)
      return;
    NSMutableAttributedString title(*self.restingTitle_);
    if (highlighted)
      title.addAttribute(NSAttributedString::Key::foregroundColor, NSColor::selectedMenuItemTextColor(),
                         NSRange{0, title.length()});
    button->setAttributedTitle(title);
    button->setContentTintColor(titleColor(title));
  };
  subscriptions_.push_back(theView_->enteredTrackingArea().sink(
      weakSelf, [paint](OneButtonViewController& self) { paint(self, true); }));
  subscriptions_.push_back(theView_->leftTrackingArea().sink(
      weakSelf, [paint](OneButtonViewController& self) { paint(self, false); }));
}
