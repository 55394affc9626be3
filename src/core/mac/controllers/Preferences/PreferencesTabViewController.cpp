#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"

#include "core/mac/controllers/Preferences/PreferencesTabProtocol.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

namespace {

constexpr CGFloat tabHeight = 36;
constexpr CGFloat lineHeight = 3;
constexpr CGFloat tagHeight = 16;

} // namespace

PreferencesTabViewController::PreferencesTabViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

PreferencesTabViewController::~PreferencesTabViewController() = default;

// The scene: the button over the whole tab, the line along its foot and the tag at its
// trailing end.
void PreferencesTabViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 80, tabHeight});
  auto button = make<BasicButton>(NSRect{0, 0, 80, tabHeight});
  button->setBordered(false);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(button);
  auto buttonWidth = button->widthAnchor().constraintEqualToConstant(80);
  auto line = make<BasicBox>(NSRect{0, 0, 80, lineHeight});
  line->setWantsLayer(true);
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);
  auto tag = make<BasicView>(NSRect{0, 0, 30, tagHeight});
  tag->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tag);
  auto tagWidth = tag->widthAnchor().constraintEqualToConstant(30);
  auto tagText = make<BasicTextField>(NSRect{0, 0, 30, tagHeight});
  // A plain label on the tag's colour: a field's bezel would paint over it.
  tagText->setEditable(false);
  tagText->setBordered(false);
  tagText->setBezeled(false);
  tagText->setDrawsBackground(false);
  tagText->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  tag->addSubview(tagText);
  NSLayoutConstraint::activate({
      button->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      button->topAnchor().constraintEqualTo(root->topAnchor()),
      button->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -lineHeight),
      buttonWidth,
      line->leadingAnchor().constraintEqualTo(button->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(button->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(lineHeight),
      tag->leadingAnchor().constraintEqualTo(button->trailingAnchor()),
      tag->centerYAnchor().constraintEqualTo(button->centerYAnchor()),
      tag->heightAnchor().constraintEqualToConstant(tagHeight),
      tagWidth,
  });
  theView_ = root;
  setView(root);
  button_ = button;
  buttonWidthConstraint_ = buttonWidth;
  tagView_ = tag;
  tagViewWidthConstraint_ = tagWidth;
  tagTextField_ = tagText;
  bottomLine_ = line;
}

void PreferencesTabViewController::viewDidLoad()
{
  assertMainThread("PreferencesTabViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(NSColor::clear());
  const auto line = bottomLine();
  line->setBorderColor(NSColor::clear());
  line->setBackgroundColor(paletteLinkText());
  tagView()->setBackgroundColor(paletteThemeColor6B());
  tagTextField_->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("New"), {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphCenteredStyle_)},
                                                    {NSAttributedString::Key::font, NSFont::systemFont(8)},
                                                    {NSAttributedString::Key::foregroundColor, fromHex("#FFFFFF")}}));
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  button()->setAccessibilityRoleDescription("tab");
  line->setBorderWidth(0);
  line->setBoxType(NSBoxType::custom);
  line->setAccessibilityRole("");
  line->setAccessibilityElement(false);
  line->setAcceptsFirst(false);
  tagView()->setCornerRadius(8);
  tagTextField_->setAccessibilityRole("");
  bindButton();
}

void PreferencesTabViewController::bindButton()
{
  subscriptions_.clear();
  std::weak_ptr<PreferencesTabViewController> weakSelf =
      std::static_pointer_cast<PreferencesTabViewController>(shared_from_this());
  subscriptions_.push_back(button()->pressed().sink(weakSelf, [](PreferencesTabViewController& self) {
    self.notifyDelegate();
    if (auto window = self.view()->window())
      window->makeFirstResponder(self.button());
  }));
}

void PreferencesTabViewController::notifyDelegate()
{
  DispatchQueue::main().async([delegate = preferencesTabDelegate_, index = tabIndex_] {
    if (auto bar = delegate.lock())
      bar->handleButtonClick(index);
  });
}

std::string PreferencesTabViewController::tooltip(bool selected) const
{
  return String::format(NSLocalizedString(selected ? "Tab %d of %d, selected" : "Tab %d of %d, not selected"), tabIndex_ + 1,
                numberOfTabs_);
}

void PreferencesTabViewController::configure(const std::shared_ptr<PreferencesTabProtocol>& delegate, int tabIndex,
                                             int numberOfTabs, const std::string& title,
                                             const std::shared_ptr<NSImage>& image,
                                             const std::shared_ptr<NSViewController>& viewController,
                                             std::function<void()> haveClickedNewItem, bool useBackgroundColor)
{
  assertMainThread("PreferencesTabViewController.configure");
  preferencesTabDelegate_ = delegate;
  viewController_ = viewController;
  haveClickedNewItem_ = std::move(haveClickedNewItem);
  numberOfTabs_ = numberOfTabs;
  tabIndex_ = tabIndex;
  if (viewController)
    viewController->setTitle(title);
  const auto button = this->button();
  button->setImagePosition(NSCellImagePosition::noImage);
  button->setImage(nullptr);
  button->setState(NSControlStateValue::off);
  button->setAccessibilityLabel(haveClickedNewItem_ ? String::format("%@ - %@", title, NSLocalizedString("New")) : title);
  button->setToolTip(tooltip(false));
  if (useBackgroundColor)
    button->setBackgroundColor(paletteAllOnes());
  focusedImage_ = image ? tinted(image, paletteLinkText()) : nullptr;
  nonFocusedImage_ = image ? tinted(image, paletteUnselectedButton()) : nullptr;
  const auto font = NSFont::systemFont(13, NSFont::Weight::medium);
  auto attributes = [&](const std::shared_ptr<NSColor>& color) {
    return NSAttributedString::Attributes{{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphCenteredStyle_)},
                                          {NSAttributedString::Key::font, font},
                                          {NSAttributedString::Key::foregroundColor, color}};
  };
  focusedAttrStr_ = NSAttributedString(title, attributes(paletteLinkText()));
  nonFocusedAttrStr_ = NSAttributedString(title, attributes(paletteBrightText()));
}

void PreferencesTabViewController::setSelected(bool selected)
{
  const auto button = this->button();
  if (!selected)
    button->setState(NSControlStateValue::off);
  button->setToolTip(tooltip(selected));
  bottomLine()->setHidden(!selected);
  const auto& image = selected ? focusedImage_ : nonFocusedImage_;
  if (usingIcons_ && image) {
    button->setImage(image);
    button->setImagePosition(NSCellImagePosition::imageOnly);
    button->setImageScaling(NSImageScaling::scaleProportionallyDown);
  } else {
    button->setAttributedTitle(selected ? focusedAttrStr_ : nonFocusedAttrStr_);
    button->setImagePosition(NSCellImagePosition::noImage);
  }
  if (!selected)
    return;
  button->setState(NSControlStateValue::on);
  if (haveClickedNewItem_) {
    const auto newItem = std::move(haveClickedNewItem_);
    haveClickedNewItem_ = nullptr;
    newItem();
    if (const auto pane = viewController())
      button->setAccessibilityLabel(pane->title());
  }
}

CGFloat PreferencesTabViewController::updateTagWidth()
{
  const CGFloat width = tagTextField_->fittingSize().width + tagPadding;
  if (auto constraint = tagViewWidthConstraint_.get())
    constraint->setConstant(width);
  return width;
}

CGFloat PreferencesTabViewController::requiredWidth(bool icons)
{
  CGFloat width = icons ? iconWidth : focusedAttrStr_.size().width + titlePadding;
  if (haveClickedNewItem_)
    width += updateTagWidth();
  return width + spacing;
}

void PreferencesTabViewController::setUsingIcons(bool icons)
{
  usingIcons_ = icons && focusedImage_ && nonFocusedImage_;
  const auto button = this->button();
  if (icons) {
    button->setImagePosition(NSCellImagePosition::imageOnly);
    button->setImageScaling(NSImageScaling::scaleProportionallyDown);
    button->setTitle("");
    buttonWidthConstraint()->setConstant(iconWidth);
  } else {
    button->setImagePosition(NSCellImagePosition::noImage);
    button->setAttributedTitle(button->state() == NSControlStateValue::on ? focusedAttrStr_ : nonFocusedAttrStr_);
    buttonWidthConstraint()->setConstant(focusedAttrStr_.size().width + titlePadding);
  }
  tagView()->setHidden(!haveClickedNewItem_);
  if (haveClickedNewItem_)
    updateTagWidth();
}
