#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/NoArrowTooltipViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace {

constexpr CGFloat preferencesPaneHeight = 250;
constexpr CGFloat preferencesInset = 16;
constexpr CGFloat switchWidth = 34;
constexpr CGFloat switchHeight = 22;
// The nudge switch's title starts after its image.
constexpr CGFloat titleStart = preferencesInset + switchWidth + 4;
constexpr CGFloat infoSide = 16;

NSAttributedString linkTitle(const std::string& text)
{
  NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, systemFont13Light()},
                                            {NSAttributedString::Key::foregroundColor, paletteLinkText()}};
  attributes[NSAttributedString::Key::link] = *URL::parse("about:blank");
  return NSAttributedString(text, attributes);
}

void announceState(const BasicButton& button)
{
  announce(NSLocalizedString(button.state() == NSControlStateValue::on ? "on" : "off"));
}

} // namespace

AskwynPreferencesViewController::AskwynPreferencesViewController(const NSCoder& coder) : NSViewController(coder) {}

AskwynPreferencesViewController::~AskwynPreferencesViewController() = default;

std::weak_ptr<AskwynPreferencesViewController> AskwynPreferencesViewController::weakSelf()
{
  return std::static_pointer_cast<AskwynPreferencesViewController>(shared_from_this());
}

void AskwynPreferencesViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, paneWidth, preferencesPaneHeight});
  const CGFloat width = paneWidth - 2 * preferencesInset;
  auto description =
      BasicTextField::label(NSRect{preferencesInset, preferencesPaneHeight - preferencesInset - 64, width, 64});
  auto learnMore =
      make<BasicButton>(NSRect{preferencesInset, preferencesPaneHeight - preferencesInset - 64 - 22, 100, 20});
  auto show =
      make<BasicButton>(NSRect{preferencesInset, preferencesPaneHeight - preferencesInset - 64 - 22 - 40, width, 30});
  auto divider = make<BasicBox>(NSRect{preferencesInset, 96, width, 1});
  auto title = BasicTextField::label(NSRect{preferencesInset, 68, width, 18});
  auto nudge =
      make<BasicButton>(NSRect{preferencesInset, 36, paneWidth - 96 + titleStart - preferencesInset, switchHeight});
  auto info = make<TintedImageButton>(NSRect{titleStart, 39, infoSide, infoSide});
  // A link and two switches, none a push button: no bezel round them, nor under the
  // info button that stands on the nudge switch's row.
  for (const auto& button : {learnMore, show, nudge})
    button->setBordered(false);
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(description), std::shared_ptr<NSView>(learnMore), std::shared_ptr<NSView>(show),
        std::shared_ptr<NSView>(divider), std::shared_ptr<NSView>(title), std::shared_ptr<NSView>(nudge),
        std::shared_ptr<NSView>(info)})
    root->addSubview(view);
  displayNudgeHeightConstraint_ = nudge->heightAnchor().constraintEqualToConstant(switchHeight);
  nudgeTooltipLeadingConstraint_ = info->leadingAnchor().constraintEqualTo(nudge->leadingAnchor(), 0);
  descriptionLabel_ = description;
  learnMoreButton_ = learnMore;
  showAskwynQuestionsButton_ = show;
  dividerLine_ = divider;
  notificationsTitle_ = title;
  displayNudgeForEachButton_ = nudge;
  nudgeTooltipButton_ = info;
  setView(root);
}

std::string AskwynPreferencesViewController::descriptionText()
{
  const bool rightToLeft = NSApplication::shared()->userInterfaceLayoutDirection() ==
                           NSUserInterfaceLayoutDirection::rightToLeft;
  return NSLocalizedString(rightToLeft ? "Libravo Askwyn embeds questions created from your textbook right into your "
                                         "reading experience. Look for the question icons in your left margin!"
                                       : "Libravo Askwyn embeds questions created from your textbook right into your "
                                         "reading experience. Look for the question icons in your right margin!");
}

std::optional<URL> AskwynPreferencesViewController::learnMoreLocation(const std::optional<URL>& given)
{
  if (given)
    return given;
  const auto site = UserDefaults::standard().string(learnMoreSiteKey).value_or(learnMoreSite);
  return URL::parse(site + learnMorePath);
}

std::shared_ptr<NSImage> AskwynPreferencesViewController::switchImage(const std::shared_ptr<NSImage>& image)
{
  if (!image || !image->isValid())
    return image;
  auto drawn = std::make_shared<NSImage>(NSSize{switchWidth, switchHeight});
  drawn->lockFocus();
  image->draw(NSRect{0, 0, switchWidth, switchHeight}, NSRect{}, NSCompositingOperation::copy, 1.0);
  drawn->unlockFocus();
  return drawn;
}

void AskwynPreferencesViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto description = descriptionText();
  descriptionLabel()->setTextColor(paletteBrightText());
  descriptionLabel()->setAttributedStringValue(styled(description, systemFont13(), paletteBrightText()));
  descriptionLabel()->setToolTip(description);
  learnMoreButton()->setAttributedTitle(linkTitle(NSLocalizedString("LearnMore")));
  learnMoreButton()->setToolTip(description);
  learnMoreButton()->setBackgroundColor(NSColor::clear());

  const auto showTitle = NSLocalizedString("Show Askwyn questions in reader");
  const auto show = showAskwynQuestionsButton();
  show->setButtonType(NSButtonType::toggle);
  show->setAttributedTitle(styled(showTitle, systemFont13(), paletteBrightText()));
  show->setToolTip(showTitle);
  show->setAccessibilitySubrole(NSAccessibilitySwitchSubrole);
  show->setAccessibilityLabel(showTitle);
  show->setAccessibilityHelp(std::nullopt);
  show->setImage(NSImage::imageNamed("toggle_off"));
  show->setAlternateImage(NSImage::imageNamed("toggle_on"));
  show->setImagePosition(NSCellImagePosition::imageLeading);

  notificationsTitle()->setAttributedStringValue(
      styled(NSLocalizedString("Notification Settings"), boldSystemFont12(), paletteLightText()));
  notificationsTitle()->setToolTip(NSLocalizedString("Notification Settings"));

  const auto nudgeTitle = NSLocalizedString("Display nudge for each question");
  const auto nudge = displayNudgeForEachButton();
  nudge->setButtonType(NSButtonType::toggle);
  nudge->setAttributedTitle(styled(nudgeTitle, systemFont13(), paletteBrightText()));
  nudge->setToolTip(NSLocalizedString("A nudge shows up at the bottom of your screen whenever a question appears."));
  nudge->setAccessibilitySubrole(NSAccessibilitySwitchSubrole);
  nudge->setAccessibilityLabel(nudgeTitle);
  nudge->setAccessibilityHelp(std::nullopt);
  nudge->setImage(switchImage(NSImage::imageNamed("toggle_off")));
  nudge->setAlternateImage(switchImage(NSImage::imageNamed("toggle_on")));
  nudge->setImagePosition(NSCellImagePosition::imageLeading);

  const auto info = nudgeTooltipButton();
  info->setBaseImage({NSImage::imageNamed("info.circle"), paletteBrighterText(), std::nullopt});
  info->setBackgroundColor(NSColor::clear());
  info->setToolTip(NSLocalizedString("Show Tooltip"));
  info->setAccessibilityLabel(NSLocalizedString("Show Tooltip"));
  info->setAccessibilityHelp(std::nullopt);
  dividerLine()->setAcceptsFirst(false);
  layoutNudgeRow();
}

// Done once, for the pane's width then: the switch's title may wrap to two lines, and
// the info button follows the title, or stands at the row's end when it wraps.
void AskwynPreferencesViewController::layoutNudgeRow()
{
  const CGFloat width = view()->frame().width();
  const auto title = displayNudgeForEachButton()->attributedTitle();
  const CGFloat measured = std::max<CGFloat>(height(title, width - 96, 2), switchHeight);
  displayNudgeHeightConstraint_->setConstant(measured);
  nudgeTooltipLeadingConstraint_->setConstant(measured > switchHeight ? width - 72 : title.size().width + 28);
  const auto nudge = displayNudgeForEachButton();
  const auto frame = nudge->frame();
  nudge->setFrame({frame.origin.x, frame.maxY() - measured, frame.width(), measured});
  const CGFloat infoX = std::min(titleStart + nudgeTooltipLeadingConstraint_->constant(), width - infoSide);
  nudgeTooltipButton()->setFrameOrigin({infoX, frame.maxY() - measured / 2 - infoSide / 2 - (measured - switchHeight) / 2});
}

const std::shared_ptr<NSStoryboard>& AskwynPreferencesViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return commonStoryboard_;
}

const std::shared_ptr<NoArrowTooltipViewController>& AskwynPreferencesViewController::noArrowTooltipVC()
{
  if (!noArrowTooltipVC_) {
    noArrowTooltipVC_ = instantiateControllerOrFail<NoArrowTooltipViewController>(*commonStoryboard());
    noArrowTooltipVC_->loadViewIfNeeded();
  }
  return noArrowTooltipVC_;
}

void AskwynPreferencesViewController::populate(const std::shared_ptr<AskwynCoordinator>& coordinator,
                                               std::optional<URL> learnMoreUrl)
{
  loadViewIfNeeded();
  askwynCoordinator_ = coordinator;
  askwynLearnMoreUrl_ = std::move(learnMoreUrl);
  const bool showOn = coordinator && coordinator->isNudgeForEachQuestionOn();
  showAskwynQuestionsButton()->setState(showOn ? NSControlStateValue::on : NSControlStateValue::off);
  const bool nudgeOn = coordinator && coordinator->isShowInReaderOn();
  displayNudgeForEachButton()->setState(nudgeOn ? NSControlStateValue::on : NSControlStateValue::off);
  subscriptions_.clear();
  bindActions();
  updateEnabledState();
}

void AskwynPreferencesViewController::updateEnabledState()
{
  const auto coordinator = askwynCoordinator_.lock();
  const bool active = !coordinator || coordinator->isNudgeForEachQuestionOn();
  notificationsTitle()->setAlphaValue(active ? 1.0 : 0.5);
  displayNudgeForEachButton()->setEnabled(active);
  nudgeTooltipButton()->setEnabled(active);
}

void AskwynPreferencesViewController::bindActions()
{
  const auto weak = weakSelf();
  showAskwynQuestionsButton()->pressed().sink(weak, [](AskwynPreferencesViewController& self) {
    const auto button = self.showAskwynQuestionsButton();
    announceState(*button);
    if (const auto coordinator = self.askwynCoordinator_.lock())
      coordinator->setNudgeForEachQuestion(button->state() == NSControlStateValue::on);
    self.updateEnabledState();
  }).store(subscriptions_);
  displayNudgeForEachButton()->pressed().sink(weak, [](AskwynPreferencesViewController& self) {
    const auto button = self.displayNudgeForEachButton();
    announceState(*button);
    if (const auto coordinator = self.askwynCoordinator_.lock())
      coordinator->setShowInReader(button->state() == NSControlStateValue::on);
  }).store(subscriptions_);
  nudgeTooltipButton()->pressed().sink(weak, [](AskwynPreferencesViewController& self) {
    self.noArrowTooltipVC()->showTooltip(
        NSLocalizedString("A nudge shows up at the bottom of your screen whenever a question appears."),
        self.nudgeTooltipButton());
  }).store(subscriptions_);
  learnMoreButton()->pressed().sink(weak, [](AskwynPreferencesViewController& self) {
    if (const auto url = learnMoreLocation(self.askwynLearnMoreUrl_))
      NSWorkspace::shared().open(*url);
  }).store(subscriptions_);
}
