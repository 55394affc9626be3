#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"
#include "core/mac/controllers/Home Redesign/Home/OpenAddress.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BackgroundImageView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat sideBlockMargin = 33;
constexpr CGFloat sideTileHeight = 150;
constexpr CGFloat sideBlockWidth = 340;

constexpr FeatureBlocks readerHelpBlocks[] = {FeatureBlocks::learnWhileYouListen, FeatureBlocks::studyYourWay,
                                        FeatureBlocks::customizeExperience};

std::shared_ptr<BasicTextField> label() { return BasicTextField::label({0, 0, 300, 24}); }

} // namespace

FeatureSideBlockViewController::FeatureSideBlockViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

FeatureSideBlockViewController::~FeatureSideBlockViewController() = default;

std::weak_ptr<FeatureSideBlockViewController> FeatureSideBlockViewController::weakSelf()
{
  return std::static_pointer_cast<FeatureSideBlockViewController>(shared_from_this());
}

// The scene: the header and line over the three tiles stacked at the leading side; at
// the trailing side the panel, its picture and overlay filling it, the logo, the two
// texts and the button above them.
void FeatureSideBlockViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 1000, 640});
  auto header = placed(root, label());
  auto description = placed(root, label());
  auto panel = placed(root, make<BasicView>(NSRect{}));
  auto picture = placed(panel, make<BackgroundImageView>(NSRect{}));
  auto overlay = placed(panel, make<BackgroundImageView>(NSRect{}));
  auto logo = placed(panel, make<BasicImageView>(NSRect{0, 0, 40, 40}));
  auto sideHeader = placed(panel, label());
  auto sideDescription = placed(panel, label());
  auto button = placed(panel, make<BigButton>(NSRect{0, 0, 160, 44}));
  // The promise wraps within the panel, growing upwards from the button.
  sideDescription->cell()->setWraps(true);
  sideDescription->setPreferredMaxLayoutWidth(sideBlockWidth - 48);
  const auto buttonWidth = button->widthAnchor().constraintGreaterThanOrEqualToConstant(160);
  const auto buttonHeight = button->heightAnchor().constraintEqualToConstant(44);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      buttonWidth, buttonHeight,
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor(), sideBlockMargin),
      header->topAnchor().constraintEqualTo(root->topAnchor(), sideBlockMargin),
      description->leadingAnchor().constraintEqualTo(header->leadingAnchor()),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 8),
      panel->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -sideBlockMargin),
      panel->topAnchor().constraintEqualTo(description->bottomAnchor(), 20),
      panel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -sideBlockMargin),
      panel->widthAnchor().constraintEqualToConstant(sideBlockWidth),
      logo->leadingAnchor().constraintEqualTo(panel->leadingAnchor(), 24),
      logo->topAnchor().constraintEqualTo(panel->topAnchor(), 24),
      logo->widthAnchor().constraintEqualToConstant(40),
      logo->heightAnchor().constraintEqualToConstant(40),
      sideHeader->leadingAnchor().constraintEqualTo(logo->trailingAnchor(), 12),
      sideHeader->centerYAnchor().constraintEqualTo(logo->centerYAnchor()),
      sideDescription->leadingAnchor().constraintEqualTo(logo->leadingAnchor()),
      sideDescription->trailingAnchor().constraintEqualTo(panel->trailingAnchor(), -24),
      sideDescription->bottomAnchor().constraintEqualTo(button->topAnchor(), -24),
      button->leadingAnchor().constraintEqualTo(logo->leadingAnchor()),
      button->bottomAnchor().constraintEqualTo(panel->bottomAnchor(), -24),
  };
  for (const auto& layer : {picture, overlay}) {
    constraints.push_back(layer->leadingAnchor().constraintEqualTo(panel->leadingAnchor()));
    constraints.push_back(layer->trailingAnchor().constraintEqualTo(panel->trailingAnchor()));
    constraints.push_back(layer->topAnchor().constraintEqualTo(panel->topAnchor()));
    constraints.push_back(layer->bottomAnchor().constraintEqualTo(panel->bottomAnchor()));
  }
  std::shared_ptr<BasicView> previous;
  for (std::size_t i = 0; i < 3; ++i) {
    auto block = placed(root, make<BasicView>(NSRect{}));
    constraints.push_back(block->leadingAnchor().constraintEqualTo(header->leadingAnchor()));
    constraints.push_back(block->trailingAnchor().constraintEqualTo(panel->leadingAnchor(), -20));
    constraints.push_back(block->heightAnchor().constraintEqualToConstant(sideTileHeight));
    constraints.push_back(previous ? block->topAnchor().constraintEqualTo(previous->bottomAnchor(), 16)
                                   : block->topAnchor().constraintEqualTo(panel->topAnchor()));
    blockViews_[i] = block;
    previous = block;
  }
  NSLayoutConstraint::activate(constraints);
  setView(root);
  theView_ = root;
  headerLabel_ = header;
  descriptionLabel_ = description;
  sideBlockView_ = panel;
  sideBlockInnerView_ = picture;
  sideBlockOverlayView_ = overlay;
  logoImageView_ = logo;
  sideHeaderLabel_ = sideHeader;
  sideDescriptionLabel_ = sideDescription;
  sideButton_ = button;
  sideButtonWidthConstraint_ = buttonWidth;
  sideButtonHeightConstraint_ = buttonHeight;
}

NSStoryboard& FeatureSideBlockViewController::homeStoryboard()
{
  if (!homeStoryboard_)
    homeStoryboard_ = make<NSStoryboard>("Home");
  return *homeStoryboard_;
}

BlockViewController& FeatureSideBlockViewController::blockVC(std::size_t index)
{
  auto& tile = blockVCs_.at(index);
  if (!tile) {
    tile = instantiateControllerOrFail<BlockViewController>(homeStoryboard());
    tile->loadViewIfNeeded();
  }
  return *tile;
}

void FeatureSideBlockViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  sideBlockView()->setBackgroundColor(paletteTOCBackground());
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  auto text = [&](const std::string& string, CGFloat size, std::shared_ptr<NSColor> color) {
    return NSAttributedString(
        string, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                 {NSAttributedString::Key::foregroundColor, std::move(color)},
                 {NSAttributedString::Key::font, systemFontStatic(size)}});
  };
  const auto header = headerLabel();
  header->setAttributedStringValue(text(NSLocalizedString("Read & Study"), 32, paletteBrightText()));
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  header->setAcceptsFirst(false);
  const auto description = descriptionLabel();
  description->setAttributedStringValue(
      text(NSLocalizedString("Learn how to use your reader to its full potential."), 14, paletteBrightText()));
  description->setAcceptsFirst(false);
  for (std::size_t i = 0; i < 3; ++i) {
    auto& tile = blockVC(i);
    tile.configure(readerHelpBlocks[i]);
    const auto container = blockViews_[i].get();
    container->addSubview(tile.view());
    addFullViewConstraints(tile.view(), container);
  }
  const auto picture = sideBlockInnerView();
  picture->setImage(keptRoundedCorners(NSImage::imageNamed("askwyn"), 4));
  picture->setRespectAspectRatio(false);
  const auto overlay = sideBlockOverlayView();
  overlay->setImage(keptRoundedCorners(
      tinted(NSImage::imageNamed("askwynOverlay"), fromHex("#002244")->withAlphaComponent(0.9)), 4));
  overlay->setAlphaValue(0.9);
  overlay->setBackgroundColor(NSColor::clear());
  const auto logo = logoImageView();
  logo->setImage(NSImage::imageNamed("LibravoLogo"));
  logo->setAccessibilityRole("");
  sideDescriptionLabel()->setAccessibilityRole("");
  sideHeaderLabel()->setAccessibilityRole("");
  const auto white = fromHex("#FFFFFF");
  const auto sideHeader = sideHeaderLabel();
  sideHeader->setFont(systemFontStatic(17));
  sideHeader->setAttributedStringValue(text(NSLocalizedString("Libravo + Askwyn"), 17, white));
  sideHeader->setAcceptsFirst(false);
  const auto promise = sideDescriptionLabel();
  promise->setFont(systemFontStatic(20));
  promise->setAttributedStringValue(
      text(NSLocalizedString("Studying Just Got a Whole Lot Easier with Libravo\u00AE Askwyn\u2122"), 20, white));
  promise->setAcceptsFirst(false);
}

void FeatureSideBlockViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  updateAccessibilityFrames();
}

void FeatureSideBlockViewController::configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("FeatureSideBlockViewController.configure");
  loadViewIfNeeded();
  libraryCoordinator_ = libraryCoordinator;
  buttonLabel_ = NSLocalizedString("LearnMore");
  const auto button = sideButton();
  button->setup(buttonLabel_, false, nullptr, sideButtonWidthConstraint_.get(), sideButtonHeightConstraint_.get());
  button->setAccessibilityHelp(NSLocalizedString("Libravo + Askwyn") + ", " +
                               NSLocalizedString("Studying Just Got a Whole Lot Easier with Libravo\u00AE Askwyn\u2122"));
  bindViews();
}

void FeatureSideBlockViewController::bindViews()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  Observable<std::optional<FeatureBlocks>>::merge(blockVC(0).pressed(), blockVC(1).pressed(), blockVC(2).pressed())
      .sink(weak,
            [](FeatureSideBlockViewController& self, const std::optional<FeatureBlocks>& block) {
              if (block)
                spawn(&performAction, *block, self.libraryCoordinator_.lock(), self.locations_());
            })
      .store(subscriptions_);
  Observable<void>::merge(sideBlockView()->pressed(), sideBlockInnerView()->pressed(),
                          sideBlockOverlayView()->pressed(), sideHeaderLabel()->pressed(),
                          sideDescriptionLabel()->pressed(), sideButton()->pressed())
      .sink(weak,
            [](FeatureSideBlockViewController& self) {
              spawn(&openAddress, self.locations_().getAskwynProductUrl, std::optional<std::string>());
            })
      .store(subscriptions_);
  Observable<bool>::merge(blockVC(0).focusChange(), theView_->focusChange())
      .sink(weak, [](FeatureSideBlockViewController& self, bool focused) { self.focusChange_.send(focused); })
      .store(subscriptions_);
}

void FeatureSideBlockViewController::updateAccessibilityFrames()
{
  const auto panel = sideBlockView();
  const auto window = panel->window();
  if (!window)
    return;
  sideButton()->setAccessibilityFrame(window->convertToScreen(panel->convertTo(panel->bounds(), nullptr)));
}
