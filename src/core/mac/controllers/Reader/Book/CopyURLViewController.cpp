#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

void CopyURLViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 110});
  auto text = NSTextField::wrappingLabelWithString("");
  text->setSelectable(true);
  text->setFrame({16, 52, 388, 46});
  root->addSubview(text);
  auto cancel = make<BasicButton>(NSRect{234, 12, 80, 28});
  auto copy = make<BasicButton>(NSRect{324, 12, 80, 28});
  root->addSubview(cancel);
  root->addSubview(copy);
  setView(root);
  urlTextArea_ = text;
  cancelButton_ = cancel;
  copyButton_ = copy;
}

void CopyURLViewController::viewDidLoad()
{
  assertMainThread("CopyURLViewController::viewDidLoad");
  NSViewController::viewDidLoad();
  const auto font = NSFont::systemFont(13);
  cancelButton()->setAttributedTitle(styled(NSLocalizedString("Cancel"), font, paletteBrighterText()));
  copyButton()->setAttributedTitle(styled(NSLocalizedString("Copy"), font, paletteBrighterText()));
  const auto area = urlText();
  area->setBackgroundColor(paletteDefaultBackground());
  area->setTextColor(paletteBrighterText());
  area->setFont(font);
  area->setAccessibilityLabel(NSLocalizedString("Page URL"));
  bindButtons();
}

void CopyURLViewController::bindButtons()
{
  subscriptions_.clear();
  const std::weak_ptr<CopyURLViewController> weakThis =
      std::static_pointer_cast<CopyURLViewController>(shared_from_this());
  cancelButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (const auto delegate = self ? self->popupDelegate_.lock() : nullptr)
      delegate->dismissPopup();
  }).store(subscriptions_);
  copyButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (!self)
      return;
    if (const auto delegate = self->popupDelegate_.lock())
      delegate->dismissPopup();
    self->copyURL(self->urlText()->stringValue());
  }).store(subscriptions_);
}

void CopyURLViewController::populate(const std::optional<JQBookLocation>& location,
                                     const std::optional<std::string>& pageLabel)
{
  assertMainThread("CopyURLViewController::populate");
  loadViewIfNeeded();
  pageLabel_ = pageLabel;
  url_.reset();
  const auto model = bookViewModel.lock();
  if (location && model)
    url_ = model->url(location);
  // An empty address is not offered for copying: it would clear the pasteboard and
  // report success.
  const bool copyable = url_ && !url_->empty();
  urlText()->setStringValue(url_ ? *url_ : NSLocalizedString("Can't get book URL!"));
  copyButton()->setHidden(!copyable);
}

void CopyURLViewController::copyURL(const std::string& text)
{
  assertMainThread("CopyURLViewController::copyURL");
  if (text.empty())
    return;
  const auto pasteboard = NSPasteboard::general();
  pasteboard->clearContents();
  pasteboard->setString(text, NSPasteboardType::string);
  const auto model = bookViewModel.lock();
  std::string details;
  if (model && pageLabel_)
    details = String::format(NSLocalizedString("URL Copied (for ‘%@’, page %@)"), model->getTitle(), *pageLabel_);
  else if (model)
    details = String::format(NSLocalizedString("URL Copied (for ‘%@’)"), model->getTitle());
  else
    details = NSLocalizedString("URL Copied");
  showNotification(MyNotificationCategories::bookTextMsg, NSLocalizedString("Copy URL"), details, model);
}
