#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

void CopyURLViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 96});
  auto text = NSTextField::wrappingLabelWithString("");
  text->setSelectable(true);
  text->setFrame({16, 44, 388, 40});
  root->addSubview(text);
  auto copy = make<BasicButton>(NSRect{324, 8, 80, 28});
  copy->setTitle(NSLocalizedString("Copy"));
  root->addSubview(copy);
  setView(root);
  urlText_ = text;
  copyButton_ = copy;
}

void CopyURLViewController::populate(const std::optional<JQBookLocation>& location,
                                     const std::optional<std::string>& pageLabel)
{
  assertMainThread("CopyURLViewController.populate");
  loadViewIfNeeded();
  pageLabel_ = pageLabel;
  url_.reset();
  if (auto model = bookViewModel.lock()) {
    if (auto address = model->url(location); !address.empty())
      url_ = address;
  }
  auto copy = copyButton();
  copy->setHidden(!url_);
  urlText()->setStringValue(url_ ? *url_ : NSLocalizedString("Can't get book URL!"));
  subscriptions_.clear();
  std::weak_ptr<CopyURLViewController> weakSelf = std::static_pointer_cast<CopyURLViewController>(shared_from_this());
  subscriptions_.push_back(copy->pressed().sink(weakSelf, [](CopyURLViewController& self) {
    if (!self.url_)
      return;
    auto pasteboard = NSPasteboard::general();
    pasteboard->clearContents();
    pasteboard->setString(*self.url_, NSPasteboardType::string);
  }));
}
