#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockView.h"

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlock.h"
#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/controllers/Home Redesign/Home/OpenAddress.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/ScaledToFillImageView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/TaskHandle.h"

namespace {

constexpr FeatureBlocks readerHelp[] = {FeatureBlocks::learnWhileYouListen, FeatureBlocks::studyYourWay,
                                        FeatureBlocks::customizeExperience};

// A picture filling the view behind the content, clipped to it.
std::shared_ptr<NSView> behind(const std::shared_ptr<NSView>& content, const std::string& image, CGFloat opacity)
{
  auto box = make<NSView>(NSRect{});
  box->setWantsLayer(true);
  box->layer()->setMasksToBounds(true);
  auto picture = make<ScaledToFillImageView>(NSRect{});
  picture->setImage(NSImage::imageNamed(image));
  picture->setAlphaValue(opacity);
  Declarative::accessibilityHidden(*picture);
  for (const auto& view : {std::static_pointer_cast<NSView>(picture), content}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->addSubview(view);
    NSLayoutConstraint::activate({view->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
                                  view->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
                                  view->topAnchor().constraintEqualTo(box->topAnchor()),
                                  view->bottomAnchor().constraintEqualTo(box->bottomAnchor())});
  }
  return box;
}

std::shared_ptr<NSView> appIcon()
{
  auto icon = make<NSImageView>(NSRect{0, 0, 22, 22});
  icon->setImage(NSImage::imageNamed("AppIcon"));
  icon->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  Declarative::accessibilityHidden(*icon);
  return HomeStacks::sized(icon);
}

} // namespace

FeatureSideBlockView::FeatureSideBlockView(std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                                           std::function<void(const UUID&)> focusMe)
    : libraryCoordinator(std::move(libraryCoordinator)), focusMe(std::move(focusMe))
{
}

std::shared_ptr<NSView> FeatureSideBlockView::makeView(HostingContext& context)
{
  using namespace HomeStacks;
  const auto copy = std::make_shared<FeatureSideBlockView>(*this);
  std::vector<std::shared_ptr<NSView>> tiles;
  for (const auto block : readerHelp)
    tiles.push_back(actingFeatureBlock(
        block, libraryCoordinator, [copy] { return copy->locations_(); }, focusMe, context));
  auto blocks = column(tiles, true);

  const auto white = fromHex("#FFFFFF");
  auto learnMore = make<BorderedButton>(NSLocalizedString("LearnMore"), 181, 40, paletteThemeColor6A(),
                                        paletteAllOnes(), [copy] {
                                          spawn(&openAddress, copy->locations_().getAskwynProductUrl,
                                                std::optional<std::string>());
                                        });
  auto panelContent = column({row({appIcon(), text(NSLocalizedString("Libravo + Askwyn"), NSFont::systemFont(20), 300, white)}),
                              flexibleSpace(),
                              text(NSLocalizedString("Studying Just Got a Whole Lot Easier with Libravo\u00AE Askwyn\u2122"),
                                   NSFont::systemFont(14), 300, white),
                              sized(learnMore)});
  auto panel = behind(padded(panelContent, panelMargin), "askwynOverlay", overlayOpacity);
  auto area = behind(row({panel, flexibleSpace()}), "askwyn", 1);
  NSLayoutConstraint::activate({area->heightAnchor().constraintGreaterThanOrEqualToConstant(minimumAreaHeight),
                                panel->widthAnchor().constraintGreaterThanOrEqualToConstant(minimumPanelWidth)});
  auto half = panel->widthAnchor().constraintEqualTo(area->widthAnchor(), 0.5, 0);
  half->setPriority(NSLayoutPriorityDefaultHigh);
  half->setActive(true);
  area->setContentHuggingPriority(1, NSLayoutConstraintOrientation::horizontal);

  auto sides = row({blocks, area});
  return padded(column({text(NSLocalizedString("Read & Study"), NSFont::systemFont(20), 800),
                        text(NSLocalizedString("Learn how to use your reader to its full potential."),
                             NSFont::systemFont(14), 800),
                        sides}),
                margin);
}
