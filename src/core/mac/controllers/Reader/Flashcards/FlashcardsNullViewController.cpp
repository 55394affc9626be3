#include "core/mac/controllers/Reader/Flashcards/FlashcardsNullViewController.h"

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
#include <vector>

namespace {
constexpr CGFloat side = 24;
constexpr CGFloat illustration = 40;
} // namespace

FlashcardsNullViewController::FlashcardsNullViewController(const NSCoder& coder) : NSViewController(coder) {}

void FlashcardsNullViewController::loadView()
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
  std::vector<std::shared_ptr<NSView>> column{header, instructions};
  std::vector<std::pair<std::shared_ptr<NSImageView>, std::shared_ptr<NSTextField>>> hints;
  for (int i = 0; i < 3; ++i)
    hints.emplace_back(make<NSImageView>(NSRect{0, 0, illustration, illustration}),
                       NSTextField::wrappingLabelWithString(""));
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      inner->topAnchor().constraintEqualTo(clip->topAnchor()),
      inner->leadingAnchor().constraintEqualTo(clip->leadingAnchor()),
      inner->widthAnchor().constraintEqualTo(clip->widthAnchor()),
  };
  for (const auto& field : column) {
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(field);
    constraints.push_back(field->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), side));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -side));
  }
  constraints.push_back(header->topAnchor().constraintEqualTo(inner->topAnchor(), 28));
  constraints.push_back(instructions->topAnchor().constraintEqualTo(header->bottomAnchor(), 16));
  std::shared_ptr<NSView> above = instructions;
  for (const auto& [image, text] : hints) {
    for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(text)}) {
      view->setTranslatesAutoresizingMaskIntoConstraints(false);
      inner->addSubview(view);
    }
    constraints.insert(constraints.end(), {
                                              image->topAnchor().constraintEqualTo(above->bottomAnchor(), 20),
                                              image->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), side),
                                              image->widthAnchor().constraintEqualToConstant(illustration),
                                              image->heightAnchor().constraintEqualToConstant(illustration),
                                              text->centerYAnchor().constraintEqualTo(image->centerYAnchor()),
                                              text->leadingAnchor().constraintEqualTo(image->trailingAnchor(), 16),
                                              text->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -side),
                                          });
    above = image;
  }
  constraints.push_back(inner->bottomAnchor().constraintGreaterThanOrEqualTo(above->bottomAnchor(), 24));
  NSLayoutConstraint::activate(constraints);

  scrollView_ = scroll;
  innerView_ = inner;
  headerTextField_ = header;
  instructionsTextField_ = instructions;
  copyImageView_ = hints[0].first;
  copyTextField_ = hints[0].second;
  hoverImageView_ = hints[1].first;
  hoverTextField_ = hints[1].second;
  selectImageView_ = hints[2].first;
  selectTextField_ = hints[2].second;
  setView(scroll);
}

void FlashcardsNullViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  scrollView()->setBackgroundColor(paletteClear());
  innerView()->setBackgroundColor(paletteClear());

  const std::pair<std::shared_ptr<NSImageView>, const char*> images[] = {
      {copyImageView(), "search_copy"},
      {hoverImageView(), "search_figure"},
      {selectImageView(), "workbook-empty-highlight"},
  };
  for (const auto& [view, name] : images) {
    view->setImage(tinted(NSImage::imageNamed(name), paletteBrandPrimary()));
    view->setAccessibilityRole("");
  }

  const auto header = headerTextField();
  header->setAttributedStringValue(
      styled(NSLocalizedString("Create a new deck and add cards with key terms and images right from the book."),
             NSFont::systemFont(22, NSFont::Weight::semibold), paletteBrightText()));
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  instructionsTextField()->setAttributedStringValue(styled(NSLocalizedString("Some ways to create a flashcard:"),
                                                           NSFont::systemFont(15, NSFont::Weight::semibold),
                                                           paletteBrightText()));
  const std::pair<std::shared_ptr<NSTextField>, const char*> texts[] = {
      {copyTextField(), "Copy and paste text from the book right into a flashcard"},
      {hoverTextField(), "Hover over any image to add it directly to a card"},
      {selectTextField(), "Select a created highlight in the book to send it right to a card"},
  };
  for (const auto& [field, text] : texts)
    field->setAttributedStringValue(
        styled(NSLocalizedString(text), NSFont::systemFont(13, NSFont::Weight::regular), paletteBrightText()));
}
