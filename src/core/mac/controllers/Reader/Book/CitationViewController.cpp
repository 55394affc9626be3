#include "core/mac/controllers/Reader/Book/CitationViewController.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"

#include <algorithm>

namespace {

constexpr int tabCount = 4;
constexpr CGFloat minimumTabWidth = 85;

std::string replacingAll(std::string text, const std::string& from, const std::string& to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

NSAttributedString centred(const std::string& text, CGFloat size, const std::shared_ptr<NSColor>& color)
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(NSTextAlignment::center);
  return NSAttributedString(text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)},
                                   {NSAttributedString::Key::font, NSFont::systemFont(size)},
                                   {NSAttributedString::Key::foregroundColor, color}});
}

NSAttributedString body(const std::string& text)
{
  return styled(text, NSFont::systemFont(13), paletteBrighterText());
}

std::string tabTip(int number, bool selected)
{
  return String::format(NSLocalizedString(selected ? "Tab %d of %d, selected" : "Tab %d of %d, not selected"), number,
                        tabCount);
}

const std::string& formatDescription(JQAttributionFormatEnum format)
{
  static const std::string mla = NSLocalizedString(
      "Last Name, First Name. Title of Book, Edition. City of Publication: Publisher, Year of Publication. Medium of "
      "Publication");
  static const std::string apa = NSLocalizedString("apa_citation_format");
  static const std::string harvard = NSLocalizedString("harvard_citation_format");
  static const std::string vancouver = NSLocalizedString("vancouver_citation_format");
  switch (format) {
  case JQAttributionFormatEnum::apa:
    return apa;
  case JQAttributionFormatEnum::harvard:
    return harvard;
  case JQAttributionFormatEnum::vancouver:
    return vancouver;
  default:
    return mla;
  }
}

} // namespace

CitationViewController::CitationViewController(const NSCoder& coder)
    : NSViewController(coder), selectedButtonImage_(NSImage::imageNamed("bluebar"))
{
}

void CitationViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 440, 300});
  theView_ = root;
  auto tabs = make<NSBox>(NSRect{20, 250, 400, 36});
  tabs->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tabs);
  NSLayoutConstraint::activate({tabs->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
                                tabs->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
                                tabs->topAnchor().constraintEqualTo(root->topAnchor(), 14),
                                tabs->heightAnchor().constraintEqualToConstant(36)});
  std::shared_ptr<NSView> previous;
  std::vector<std::pair<std::shared_ptr<BasicButton>, std::shared_ptr<NSLayoutConstraint>>> made;
  for (int i = 0; i < tabCount; ++i) {
    auto tab = make<BasicButton>(NSRect{CGFloat(i * 95), 0, 85, 36});
    // A plain tab: its title across its width, the chosen tab's bar under the title.
    tab->setBordered(false);
    tab->setImagePosition(NSCellImagePosition::imageBelow);
    tab->setImageScaling(NSImageScaling::scaleAxesIndependently);
    tab->setTranslatesAutoresizingMaskIntoConstraints(false);
    tabs->addSubview(tab);
    auto width = tab->widthAnchor().constraintEqualToConstant(85);
    NSLayoutConstraint::activate(
        {width, tab->topAnchor().constraintEqualTo(tabs->topAnchor()),
         tab->bottomAnchor().constraintEqualTo(tabs->bottomAnchor()),
         previous ? tab->leadingAnchor().constraintEqualTo(previous->trailingAnchor(), 4)
                  : tab->leadingAnchor().constraintEqualTo(tabs->leadingAnchor())});
    made.emplace_back(tab, width);
    previous = tab;
  }
  mlaButton_ = made[0].first;
  mlaButtonWidthConstraint_ = made[0].second;
  apaButton_ = made[1].first;
  apaButtonWidthConstraint_ = made[1].second;
  harvardButton_ = made[2].first;
  harvardButtonWidthConstraint_ = made[2].second;
  vancouverButton_ = made[3].first;
  vancouverButtonWidthConstraint_ = made[3].second;

  auto citation = NSTextField::wrappingLabelWithString("");
  citation->setSelectable(true);
  citation->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(citation);
  auto height = citation->heightAnchor().constraintEqualToConstant(120);
  NSLayoutConstraint::activate({citation->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
                                citation->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
                                citation->topAnchor().constraintEqualTo(tabs->bottomAnchor(), 12), height});
  auto format = NSTextField::wrappingLabelWithString("");
  auto check = NSTextField::labelWithString("");
  for (const auto& label : {format, check}) {
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(label);
    NSLayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
                                  label->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20)});
  }
  NSLayoutConstraint::activate({format->topAnchor().constraintEqualTo(citation->bottomAnchor(), 8),
                                check->topAnchor().constraintEqualTo(format->bottomAnchor(), 8)});
  auto cancel = make<BasicButton>(NSRect{230, 14, 90, 28});
  auto copy = make<BasicButton>(NSRect{330, 14, 90, 28});
  root->addSubview(cancel);
  root->addSubview(copy);
  tabContainerBox_ = tabs;
  citationText_ = citation;
  citationTextHeightConstraint_ = height;
  citationFormatText_ = format;
  checkForAccuracyText_ = check;
  cancelButton_ = cancel;
  copyButton_ = copy;
  setView(root);
}

void CitationViewController::viewDidLoad()
{
  assertMainThread("CitationViewController::viewDidLoad");
  NSViewController::viewDidLoad();
  const auto tabs = tabContainerBox();
  tabs->setAccessibilityRole(NSAccessibilityTabGroupRole);
  tabs->setBorderWidth(0);
  tabs->setAccessibilityLabel(String::format(NSLocalizedString("Tab bar, %d tabs"), tabCount));
  const std::vector<std::pair<std::shared_ptr<BasicButton>, const char*>> titled = {
      {mlaButton(), "MLA"}, {apaButton(), "APA"}, {harvardButton(), "HARVARD"}, {vancouverButton(), "VANCOUVER"}};
  for (const auto& [tab, title] : titled) {
    tab->setAccessibilityRoleDescription("tab");
    tab->setBackgroundColor(NSColor::clear());
    tab->setToolTip(tabTip(tabNumber(tab), tab == mlaButton()));
  }
  theView_->setBackgroundColor(paletteDefaultBackground());
  tabs->setBorderColor(NSColor::clear());
  for (const auto& [tab, title] : titled)
    tab->setAttributedTitle(centred(NSLocalizedString(title), 16, paletteBrighterText()));
  const std::vector<std::pair<std::shared_ptr<BasicButton>, std::shared_ptr<NSLayoutConstraint>>> widths = {
      {mlaButton(), mlaButtonWidthConstraint_.get()},
      {apaButton(), apaButtonWidthConstraint_.get()},
      {harvardButton(), harvardButtonWidthConstraint_.get()},
      {vancouverButton(), vancouverButtonWidthConstraint_.get()}};
  for (const auto& [tab, width] : widths)
    width->setConstant(std::max(minimumTabWidth, tab->attributedTitle().size().width + 10));
  if (selectedButtonImage_)
    selectedButtonImage_ = tinted(selectedButtonImage_, paletteLinkText());
  showCitation(mlaAttrib_);
  checkForAccuracyText_.get()->setAttributedStringValue(body(NSLocalizedString("Check for accuracy before use.")));
  citationFormatText()->setAttributedStringValue(body(formatDescription(JQAttributionFormatEnum::mla)));
  cancelButton()->setAttributedTitle(centred(NSLocalizedString("Cancel"), 13, paletteBrighterText()));
  copyButton()->setAttributedTitle(centred(NSLocalizedString("Copy"), 13, paletteBrighterText()));
  selectTab(mlaButton());
  citationTextHeightConstraint_.get()->setConstant(120);
  bindButtons();
}

int CitationViewController::tabNumber(const std::shared_ptr<NSButton>& button) const
{
  if (button == apaButton())
    return 2;
  if (button == harvardButton())
    return 3;
  if (button == vancouverButton())
    return 4;
  return 1;
}

void CitationViewController::selectTab(const std::shared_ptr<BasicButton>& button)
{
  if (lastButton_) {
    lastButton_->setAttributedTitle(centred(lastButton_->title(), 16, paletteBrighterText()));
    lastButton_->setImage(nullptr);
    lastButton_->setState(NSControlStateValue::off);
    lastButton_->setToolTip(tabTip(tabNumber(lastButton_), false));
  }
  button->setImage(selectedButtonImage_);
  button->setAttributedTitle(centred(button->title(), 16, paletteLinkText()));
  button->setState(NSControlStateValue::on);
  lastButton_ = button;
  button->setToolTip(tabTip(tabNumber(button), true));
}

const std::string& CitationViewController::attribution(JQAttributionFormatEnum format) const
{
  switch (format) {
  case JQAttributionFormatEnum::apa:
    return apaAttrib_;
  case JQAttributionFormatEnum::harvard:
    return harvardAttrib_;
  case JQAttributionFormatEnum::vancouver:
    return vancouverAttrib_;
  default:
    return mlaAttrib_;
  }
}

std::shared_ptr<NSLayoutConstraint> CitationViewController::widthConstraint(JQAttributionFormatEnum format) const
{
  switch (format) {
  case JQAttributionFormatEnum::apa:
    return apaButtonWidthConstraint_.get();
  case JQAttributionFormatEnum::harvard:
    return harvardButtonWidthConstraint_.get();
  case JQAttributionFormatEnum::vancouver:
    return vancouverButtonWidthConstraint_.get();
  default:
    return mlaButtonWidthConstraint_.get();
  }
}

void CitationViewController::showCitation(const std::string& text)
{
  citationText()->setAttributedStringValue(body(text));
  citationText()->setToolTip(text);
  // Copying nothing would clear the user's pasteboard and report success.
  copyButton()->setHidden(text.empty());
}

void CitationViewController::showTab(const std::shared_ptr<BasicButton>& tab)
{
  const auto format = static_cast<JQAttributionFormatEnum>(tabNumber(tab));
  selectTab(tab);
  showCitation(attribution(format));
  citationFormatText()->setAttributedStringValue(body(formatDescription(format)));
}

void CitationViewController::bindButtons()
{
  subscriptions_.clear();
  const std::weak_ptr<CitationViewController> weakThis =
      std::static_pointer_cast<CitationViewController>(shared_from_this());
  for (const auto& tab : {mlaButton(), apaButton(), harvardButton(), vancouverButton()}) {
    const std::weak_ptr<BasicButton> weakTab = tab;
    tab->pressed().sink([weakThis, weakTab] {
      const auto self = weakThis.lock();
      const auto pressed = weakTab.lock();
      if (self && pressed)
        self->showTab(pressed);
    }).store(subscriptions_);
  }
  cancelButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (const auto delegate = self ? self->delegate_.lock() : nullptr)
      delegate->dismissPopup();
  }).store(subscriptions_);
  copyButton()->pressed().sink([weakThis] {
    if (const auto self = weakThis.lock())
      self->copyCitation(self->citationText()->stringValue());
  }).store(subscriptions_);
}

void CitationViewController::copyCitation(const std::string& text)
{
  assertMainThread("CitationViewController::copyCitation");
  if (text.empty())
    return;
  const auto pasteboard = NSPasteboard::general();
  pasteboard->clearContents();
  pasteboard->setString(text, NSPasteboardType::string);
  showNotification(MyNotificationCategories::bookTextMsg, NSLocalizedString("Copy Citation"),
                   String::format(NSLocalizedString("Copied citation “%@” to clipboard"), text), bookViewModel.lock());
  if (const auto delegate = delegate_.lock())
    delegate->dismissPopup();
}

void CitationViewController::populate(const std::optional<JQBookLocation>& location)
{
  assertMainThread("CitationViewController::populate");
  loadViewIfNeeded();
  const auto model = bookViewModel.lock();
  if (!model)
    return;
  apaAttrib_.clear();
  mlaAttrib_.clear();
  harvardAttrib_.clear();
  vancouverAttrib_.clear();
  if (location && model->book()) {
    const auto& book = *model->book();
    const std::string retrieved = NSLocalizedString("Retrieved from");
    apaAttrib_ = replacingAll(replacingAll(book.attribution(location, JQAttributionFormatEnum::apa), versionPlaceholder,
                                           appTitleAndVersion),
                              "Retrieved from", retrieved);
    mlaAttrib_ = book.attribution(location, JQAttributionFormatEnum::mla);
    harvardAttrib_ = replacingAll(book.attribution(location, JQAttributionFormatEnum::harvard), "Available from:",
                                  NSLocalizedString("Available from:"));
    vancouverAttrib_ =
        replacingAll(book.attribution(location, JQAttributionFormatEnum::vancouver), "Retrieved from", retrieved);
  }
  const auto last = lastButton_;
  if (last == mlaButton())
    showCitation(mlaAttrib_);
  else if (last == harvardButton())
    showCitation(harvardAttrib_);
  else if (last == vancouverButton())
    showCitation(vancouverAttrib_);
  else
    showCitation(apaAttrib_);
}
