#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"

#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/URL.h"

#include <utility>
#include <vector>

namespace {
constexpr CGFloat tipsInset = 24;
constexpr CGFloat illustration = 24;
constexpr const char* headingFormat = "We couldn’t find a match for “%@”";
} // namespace

SearchNoResultsViewController::SearchNoResultsViewController(const NSCoder& coder) : NSViewController(coder) {}

void SearchNoResultsViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 340, 480});
  auto header = NSTextField::wrappingLabelWithString("");
  auto instructions = NSTextField::wrappingLabelWithString("");
  std::vector<std::pair<std::shared_ptr<NSImageView>, std::shared_ptr<NSTextField>>> tips;
  for (int i = 0; i < 4; ++i)
    tips.emplace_back(make<NSImageView>(NSRect{0, 0, illustration, illustration}),
                      NSTextField::wrappingLabelWithString(""));
  auto button = make<BasicButton>(NSRect{0, 0, 120, 20});
  button->setBordered(false);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  for (const std::shared_ptr<NSView>& field : {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(instructions)}) {
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(field);
    constraints.push_back(field->leadingAnchor().constraintEqualTo(root->leadingAnchor(), tipsInset));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -tipsInset));
  }
  constraints.push_back(header->topAnchor().constraintEqualTo(root->topAnchor(), 28));
  constraints.push_back(instructions->topAnchor().constraintEqualTo(header->bottomAnchor(), 20));
  std::shared_ptr<NSView> above = instructions;
  for (const auto& [image, text] : tips) {
    for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(text)}) {
      view->setTranslatesAutoresizingMaskIntoConstraints(false);
      root->addSubview(view);
    }
    constraints.insert(constraints.end(), {
                                              text->topAnchor().constraintEqualTo(above->bottomAnchor(), 16),
                                              image->topAnchor().constraintEqualTo(text->topAnchor()),
                                              image->leadingAnchor().constraintEqualTo(root->leadingAnchor(), tipsInset),
                                              image->widthAnchor().constraintEqualToConstant(illustration),
                                              image->heightAnchor().constraintEqualToConstant(illustration),
                                              text->leadingAnchor().constraintEqualTo(image->trailingAnchor(), 12),
                                              text->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -tipsInset),
                                          });
    above = text;
  }
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(button);
  constraints.insert(constraints.end(), {
                                            button->topAnchor().constraintEqualTo(above->bottomAnchor(), 6),
                                            button->leadingAnchor().constraintEqualTo(above->leadingAnchor()),
                                        });
  NSLayoutConstraint::activate(constraints);
  theView_ = root;
  headerTextField_ = header;
  instructionsTextField_ = instructions;
  spellingImageView_ = tips[0].first;
  spellingTextField_ = tips[0].second;
  termImageView_ = tips[1].first;
  termTextField_ = tips[1].second;
  copyImageView_ = tips[2].first;
  copyTextField_ = tips[2].second;
  homeImageView_ = tips[3].first;
  homeTextField_ = tips[3].second;
  homeButton_ = button;
  setView(root);
}

void SearchNoResultsViewController::setHeading(const std::string& term)
{
  auto header = headerTextField();
  header->setAttributedStringValue(styled(String::format(NSLocalizedString(headingFormat), term),
                                          systemFont22Semibold(), paletteBrightText()));
  header->setAccessibilityLabel(header->stringValue());
}

void SearchNoResultsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  setHeading("");
  instructionsTextField()->setAttributedStringValue(
      styled(NSLocalizedString("A few search tips:"), systemFont17Semibold(), paletteBrightText()));
  const std::pair<std::shared_ptr<NSTextField>, const char*> texts[] = {
      {spellingTextField(), "Check spelling"},
      {termTextField(), "Try a more general term"},
      {copyTextField(), "Copy and paste term from the book into the search field"},
      {homeTextField(), "Try searching the term in your other books with our library content search."},
  };
  for (const auto& [field, text] : texts)
    field->setAttributedStringValue(styled(NSLocalizedString(text), systemFont13(), paletteBrightText()));

  const auto title = NSLocalizedString("Go to Library");
  NSMutableAttributedString link(styled(title, systemFont13Light(), paletteLinkText()));
  const NSRange whole = link.rangeOf(NSLocalizedString("Go to Library"));
  if (whole.location != NSNotFound)
    link.addAttribute(NSAttributedString::Key::link, *URL::parse("about:blank"), whole);
  auto button = homeButton();
  button->setAttributedTitle(link);
  button->setToolTip(title);
  button->setAccessibilityRole(NSAccessibilityLinkRole);

  const std::pair<std::shared_ptr<NSImageView>, const char*> images[] = {
      {spellingImageView(), "search_spelling"},
      {termImageView(), "search_term"},
      {copyImageView(), "search_copy"},
      {homeImageView(), "search_home"},
  };
  for (const auto& [view, name] : images) {
    view->setImage(tinted(NSImage::imageNamed(name), paletteBrandPrimary()));
    view->setAccessibilityRole("");
  }
  headerTextField()->setAccessibilityRole(NSLocalizedString("heading level 1"));
}

void SearchNoResultsViewController::configure(const std::string& searchTerm,
                                              const std::shared_ptr<SearchCoordinator>& coordinator)
{
  subscriptions_.clear();
  searchCoordinator_ = coordinator;
  setHeading(searchTerm);
  std::weak_ptr<SearchNoResultsViewController> weakSelf =
      std::static_pointer_cast<SearchNoResultsViewController>(shared_from_this());
  subscriptions_.push_back(homeButton()->pressed().sink(weakSelf, [searchTerm](SearchNoResultsViewController& self) {
    if (auto search = self.searchCoordinator())
      search->openInLibrary(searchTerm);
  }));
}
