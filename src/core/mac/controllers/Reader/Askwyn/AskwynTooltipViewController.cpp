#include "core/mac/controllers/Reader/Askwyn/AskwynTooltipViewController.h"

#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/Popovers.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/URL.h"

namespace {
constexpr CGFloat tooltipCloseSide = 24;
constexpr CGFloat tryItRow = 28;
} // namespace

AskwynTooltipViewController::AskwynTooltipViewController(const NSCoder& coder)
    : AskwynPowerFeaturePopoverViewController(coder)
{
}

void AskwynTooltipViewController::loadView()
{
  auto close = make<BasicButton>(NSRect{0, 0, tooltipCloseSide, tooltipCloseSide});
  buildView(close, tryItRow);
  closeButton_ = close;
  auto tryIt = make<BasicButton>(NSRect{16, 12, 120, 20});
  // A link: its text alone, with no bezel round it.
  tryIt->setBordered(false);
  view()->addSubview(tryIt);
  tryItButton_ = tryIt;
}

void AskwynTooltipViewController::viewDidLoad()
{
  AskwynPowerFeaturePopoverViewController::viewDidLoad();
  const auto title = NSLocalizedString("Try it Out!");
  const auto tryIt = tryItButton();
  tryIt->setToolTip(title);
  tryIt->setBackgroundColor(NSColor::clear());
  NSAttributedString::Attributes link{{NSAttributedString::Key::font, systemFont13Light()},
                                      {NSAttributedString::Key::foregroundColor, paletteLinkText()}};
  link[NSAttributedString::Key::link] = *URL::parse("about:blank");
  tryIt->setAttributedTitle(NSAttributedString(title, link));
}

std::string AskwynTooltipViewController::descriptionText() const
{
  const bool rightToLeft = NSApplication::shared()->userInterfaceLayoutDirection() ==
                           NSUserInterfaceLayoutDirection::rightToLeft;
  return NSLocalizedString(rightToLeft ? "Answer Askwyn questions while you read by clicking on the popup nudge "
                                         "(below) or the icon in your margin (left)!"
                                       : "Answer Askwyn questions while you read by clicking on the popup nudge "
                                         "(below) or the icon in your margin (right)!");
}

void AskwynTooltipViewController::styleCloseButton()
{
  const auto close = closeButton();
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  close->setImage(tinted(NSImage::imageNamed("x"), paletteUnselectedButton()));
  close->setBackgroundColor(NSColor::clear());
}

void AskwynTooltipViewController::bindActions()
{
  subscriptions_.clear();
  const std::weak_ptr<NSObject> weak = shared_from_this();
  closeButton()->pressed().sink(weak, [](NSObject& self) {
    static_cast<AskwynTooltipViewController&>(self).hide();
  }).store(subscriptions_);
  tryItButton()->pressed().sink(weak, [](NSObject& object) {
    auto& self = static_cast<AskwynTooltipViewController&>(object);
    self.hide();
    const auto delegate = self.askwynCoordinatorDelegate_.lock();
    if (self.token_ && delegate)
      delegate->openPanel(self.token_);
  }).store(subscriptions_);
}

void AskwynTooltipViewController::show(const std::shared_ptr<NSView>& at,
                                       const std::shared_ptr<AskwynCoordinator>& delegate,
                                       std::optional<JQAskwynEnrichmentToken> token)
{
  loadViewIfNeeded();
  token_ = token;
  askwynCoordinatorDelegate_ = delegate;
  bindActions();
  present(at, NSRectEdge::maxY);
}
