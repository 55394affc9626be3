#include "core/mac/controllers/Reader/OnBoarding/HelpViewController.h"

#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/ImageAndTextButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <array>

HelpViewController::HelpViewController(std::optional<std::string> nibName, const Bundle* bundle)
    : NSViewController(std::move(nibName), bundle)
{
}

HelpViewController::HelpViewController(const NSCoder& coder) : NSViewController(coder) {}

HelpViewController::~HelpViewController() = default;

// The three buttons in a row, left to right, so that Tab walks them in that order; the
// screen's height follows theirs (see viewDidLoad).
void HelpViewController::loadView()
{
  const CGFloat width = 2 * margin + 3 * buttonWidth + 2 * buttonGap;
  auto root = make<BasicView>(NSRect{0, 0, width, 2 * margin + minButtonHeight});
  const std::array<std::pair<weak<ImageAndTextButton>*, weak<NSLayoutConstraint>*>, 3> rows{{
      {&whatsNewButton_, &whatsNewHeightConstraint_},
      {&readerOverviewButton_, &readerOverviewHeightConstraint_},
      {&contactSupportButton_, &contactSupportHeightConstraint_},
  }};
  CGFloat x = margin;
  for (const auto& [button, height] : rows) {
    auto made = placed(root, make<ImageAndTextButton>(NSRect{x, margin, buttonWidth, minButtonHeight}));
    // The tile draws its picture and caption itself, over the screen's background.
    made->setBordered(false);
    const auto heightConstraint = made->heightAnchor().constraintEqualToConstant(minButtonHeight);
    NSLayoutConstraint::activate({
        made->topAnchor().constraintEqualTo(root->topAnchor(), margin),
        made->leadingAnchor().constraintEqualTo(root->leadingAnchor(), x),
        made->widthAnchor().constraintEqualToConstant(buttonWidth),
        heightConstraint,
    });
    *button = made;
    *height = heightConstraint;
    x += buttonWidth + buttonGap;
  }
  theView_ = root;
  setView(root);
}

void HelpViewController::viewDidLoad()
{
  assertMainThread("HelpViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto whatsNew = whatsNewButton();
  const auto readerOverview = readerOverviewButton();
  const auto contactSupport = contactSupportButton();
  const std::string whatsNewCaption = NSLocalizedString("What's New");
  const std::string readerOverviewCaption = NSLocalizedString("Reader Overview");
  const std::string contactSupportCaption = NSLocalizedString("Contact Support");
  const std::array<std::pair<std::shared_ptr<ImageAndTextButton>, std::string>, 3> rows{{
      {whatsNew, whatsNewCaption},
      {readerOverview, readerOverviewCaption},
      {contactSupport, contactSupportCaption},
  }};
  for (const auto& [button, caption] : rows) {
    button->setToolTip(caption);
    button->setAccessibilityLabel(caption);
    button->setAccessibilityHelp(std::nullopt);
    button->setCornerRadius(10);
  }
  theView_->setBackgroundColor(paletteDefaultBackground());

  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::center);
  paragraph->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(calibratedGrayStatic(1.0, 0.5));
  shadow->setShadowOffset({0, 1});
  shadow->setShadowBlurRadius(3);
  const NSAttributedString::Attributes captionAttributes{
      {NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraph)},
      {NSAttributedString::Key::font, NSFont::systemFont(13)},
      {NSAttributedString::Key::foregroundColor, paletteBrightText()}};

  // One width for all three, so that equal captions measure alike.
  const CGFloat measuringWidth = whatsNew->frame().width();
  CGFloat tallest = 0;
  for (const auto& [button, caption] : rows)
    tallest = std::max(tallest, height(NSAttributedString(caption, captionAttributes), measuringWidth, 0));
  const CGFloat buttonHeight = std::max(tallest + textBorderHeight, minButtonHeight);
  for (const auto& constraint :
       {whatsNewHeightConstraint(), readerOverviewHeightConstraint(), contactSupportHeightConstraint()})
    constraint->setConstant(buttonHeight);
  theView_->setFrameSize({theView_->frame().width(), 2 * margin + buttonHeight});

  readerOverview->setShadow(shadow);
  whatsNew->setShadow(shadow);
  whatsNew->setBackgroundColor(NSColor::clear());
  whatsNew->setContent(NSImage::imageNamed("graphichelp-whats-new"), whatsNewCaption, captionAttributes);
  readerOverview->setContent(NSImage::imageNamed("graphichelp-reader-overview"), readerOverviewCaption,
                             captionAttributes);
  readerOverview->setBackgroundColor(NSColor::clear());
  contactSupport->setShadow(shadow);
  contactSupport->setContent(NSImage::imageNamed("graphichelp-contact-support"), contactSupportCaption,
                             captionAttributes);
  contactSupport->setBackgroundColor(NSColor::clear());
  bindButtons();
}

void HelpViewController::bindButtons()
{
  subscriptions_.clear();
  const std::weak_ptr<HelpViewController> self = std::static_pointer_cast<HelpViewController>(shared_from_this());
  using Action = void (HelpAndOnboardingCoordinator::*)();
  const std::array<std::pair<std::shared_ptr<ImageAndTextButton>, Action>, 3> rows{{
      {whatsNewButton(), &HelpAndOnboardingCoordinator::showWhatsNewFromHelp},
      {readerOverviewButton(), &HelpAndOnboardingCoordinator::dismissOnboardingAndShowReaderOverview},
      {contactSupportButton(), &HelpAndOnboardingCoordinator::openSupportPage},
  }};
  // A structured binding named in a capture needs clang 16; the fuzz build has 14.
  for (const auto& row : rows)
    row.first->pressed()
        .sink(self,
              [action = row.second](HelpViewController& screen) {
                if (const auto coordinator = screen.helpAndOnboardingCoordinator.lock())
                  ((*coordinator).*action)();
              })
        .store(subscriptions_);
}
