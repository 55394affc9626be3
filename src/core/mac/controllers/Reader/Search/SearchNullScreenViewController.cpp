#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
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
#include <vector>

namespace {
constexpr CGFloat nullIconSide = 24;
constexpr CGFloat nullIllustration = 40;
} // namespace

SearchNullScreenViewController::SearchNullScreenViewController(const NSCoder& coder) : NSViewController(coder) {}

void SearchNullScreenViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 340, 480});
  auto header = NSTextField::wrappingLabelWithString("");
  auto instructions = NSTextField::wrappingLabelWithString("");
  std::vector<std::pair<std::shared_ptr<NSImageView>, std::shared_ptr<NSTextField>>> lines;
  for (int i = 0; i < 3; ++i)
    lines.emplace_back(make<NSImageView>(NSRect{0, 0, nullIllustration, nullIllustration}),
                       NSTextField::wrappingLabelWithString(""));
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  for (const std::shared_ptr<NSView>& field : {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(instructions)}) {
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(field);
    constraints.push_back(field->leadingAnchor().constraintEqualTo(root->leadingAnchor(), nullIconSide));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -nullIconSide));
  }
  constraints.push_back(header->topAnchor().constraintEqualTo(root->topAnchor(), 28));
  constraints.push_back(instructions->topAnchor().constraintEqualTo(header->bottomAnchor(), 16));
  std::shared_ptr<NSView> above = instructions;
  for (const auto& [image, text] : lines) {
    for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(text)}) {
      view->setTranslatesAutoresizingMaskIntoConstraints(false);
      root->addSubview(view);
    }
    constraints.insert(constraints.end(),
                       {
                           image->topAnchor().constraintEqualTo(above->bottomAnchor(), 20),
                           image->leadingAnchor().constraintEqualTo(root->leadingAnchor(), nullIconSide),
                           image->widthAnchor().constraintEqualToConstant(nullIllustration),
                           image->heightAnchor().constraintEqualToConstant(nullIllustration),
                           text->centerYAnchor().constraintEqualTo(image->centerYAnchor()),
                           text->leadingAnchor().constraintEqualTo(image->trailingAnchor(), 16),
                           text->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -nullIconSide),
                       });
    above = image;
  }
  NSLayoutConstraint::activate(constraints);
  theView_ = root;
  headerTextField_ = header;
  instructionsTextField_ = instructions;
  keywordImageView_ = lines[0].first;
  keywordTextField_ = lines[0].second;
  figureImageView_ = lines[1].first;
  figureTextField_ = lines[1].second;
  workbookImageView_ = lines[2].first;
  workbookTextField_ = lines[2].second;
  setView(root);
}

void SearchNullScreenViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const std::pair<std::shared_ptr<NSImageView>, const char*> images[] = {
      {keywordImageView(), "search_keyword"},
      {figureImageView(), "search_figure"},
      {workbookImageView(), "search_workbook"},
  };
  for (const auto& [view, name] : images) {
    view->setImage(tinted(NSImage::imageNamed(name), paletteBrandPrimary()));
    view->setAccessibilityRole("");
  }
  const auto header = headerTextField();
  header->setAttributedStringValue(styled(NSLocalizedString("Start your book search by entering a term."),
                                          NSFont::systemFont(22, NSFont::Weight::semibold), paletteBrightText()));
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  instructionsTextField()->setAttributedStringValue(styled(
      NSLocalizedString("With book search you can:"), NSFont::systemFont(15, NSFont::Weight::semibold), paletteBrightText()));
  const std::pair<std::shared_ptr<NSTextField>, const char*> texts[] = {
      {keywordTextField(), "Find keywords across the entire book"},
      {figureTextField(), "Search for important figures"},
      {workbookTextField(), "Locate a saved note, highlight, or bookmark from your workbook"},
  };
  for (const auto& [field, text] : texts)
    field->setAttributedStringValue(
        styled(NSLocalizedString(text), NSFont::systemFont(13, NSFont::Weight::regular), paletteBrightText()));
}
