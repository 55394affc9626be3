#include "core/mac/ui/controllers/IllustratedHintsViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <utility>

namespace {

constexpr CGFloat side = 24;
constexpr CGFloat illustration = 40;

using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

// Each hint under the one before: the icon at the left, its sentence centred beside it.
void stackHints(NSView& inner, std::shared_ptr<NSView> above,
                const std::vector<std::pair<std::shared_ptr<NSImageView>, std::shared_ptr<NSTextField>>>& hints,
                Constraints& constraints)
{
  for (const auto& [image, text] : hints) {
    for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(text)}) {
      view->setTranslatesAutoresizingMaskIntoConstraints(false);
      inner.addSubview(view);
    }
    constraints.insert(constraints.end(), {
                                              image->topAnchor().constraintEqualTo(above->bottomAnchor(), 20),
                                              image->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), side),
                                              image->widthAnchor().constraintEqualToConstant(illustration),
                                              image->heightAnchor().constraintEqualToConstant(illustration),
                                              text->centerYAnchor().constraintEqualTo(image->centerYAnchor()),
                                              text->leadingAnchor().constraintEqualTo(image->trailingAnchor(), 16),
                                              text->trailingAnchor().constraintEqualTo(inner.trailingAnchor(), -side),
                                          });
    above = image;
  }
  constraints.push_back(inner.bottomAnchor().constraintGreaterThanOrEqualTo(above->bottomAnchor(), 24));
}

} // namespace

IllustratedHintsViewController::IllustratedHintsViewController(const NSCoder& coder, std::size_t hintCount)
    : NSViewController(coder), hintCount_(hintCount)
{
}

void IllustratedHintsViewController::loadView()
{
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 340, 480});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setDrawsBackground(false);
  auto clip = make<FlippedClipped>(NSRect{0, 0, 340, 480});
  scroll->setContentView(clip);
  auto inner = make<FlippedBasicView>(NSRect{0, 0, 340, 480});
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll->setDocumentView(inner);

  auto header = NSTextField::wrappingLabelWithString("");
  auto instructions = NSTextField::wrappingLabelWithString("");
  std::vector<std::pair<std::shared_ptr<NSImageView>, std::shared_ptr<NSTextField>>> hints;
  for (std::size_t i = 0; i < hintCount_; ++i)
    hints.emplace_back(make<NSImageView>(NSRect{0, 0, illustration, illustration}),
                       NSTextField::wrappingLabelWithString(""));
  Constraints constraints{
      inner->topAnchor().constraintEqualTo(clip->topAnchor()),
      inner->leadingAnchor().constraintEqualTo(clip->leadingAnchor()),
      inner->widthAnchor().constraintEqualTo(clip->widthAnchor()),
  };
  for (const std::shared_ptr<NSView>& field : {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(instructions)}) {
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(field);
    constraints.push_back(field->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), side));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -side));
  }
  constraints.push_back(header->topAnchor().constraintEqualTo(inner->topAnchor(), 28));
  constraints.push_back(instructions->topAnchor().constraintEqualTo(header->bottomAnchor(), 16));
  stackHints(*inner, instructions, hints, constraints);
  NSLayoutConstraint::activate(constraints);

  scrollView_ = scroll;
  innerView_ = inner;
  headerTextField_ = header;
  instructionsTextField_ = instructions;
  hintImageViews_.clear();
  hintTextFields_.clear();
  for (const auto& [image, text] : hints) {
    hintImageViews_.emplace_back(image);
    hintTextFields_.emplace_back(text);
  }
  setView(scroll);
}

std::shared_ptr<NSImageView> IllustratedHintsViewController::hintImageView(std::size_t index) const
{
  return index < hintImageViews_.size() ? hintImageViews_[index].get() : nullptr;
}

std::shared_ptr<NSTextField> IllustratedHintsViewController::hintTextField(std::size_t index) const
{
  return index < hintTextFields_.size() ? hintTextFields_[index].get() : nullptr;
}

void IllustratedHintsViewController::showHints(const std::string& header, const std::string& instructions,
                                               const std::vector<Hint>& hints)
{
  scrollView()->setBackgroundColor(paletteClear());
  innerView()->setBackgroundColor(paletteClear());
  const auto heading = headerTextField();
  heading->setAttributedStringValue(styled(header, NSFont::systemFont(22, NSFont::Weight::semibold), paletteBrightText()));
  heading->setAccessibilityRole(NSLocalizedString("heading level 1"));
  heading->setAccessibilityLabel(heading->stringValue());
  instructionsTextField()->setAttributedStringValue(
      styled(instructions, NSFont::systemFont(15, NSFont::Weight::semibold), paletteBrightText()));
  for (std::size_t i = 0; i < hints.size(); ++i) {
    if (const auto field = hintTextField(i))
      field->setAttributedStringValue(styled(hints[i].text,
                                             NSFont::systemFont(13, NSFont::Weight::regular), paletteBrightText()));
    if (const auto view = hintImageView(i)) {
      view->setImage(tinted(NSImage::imageNamed(hints[i].image), paletteBrandPrimary()));
      view->setAccessibilityRole("");
    }
  }
}
