#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BookViewModel;
class NSTextField;

// The copy-link popup's content: the book's web address for a place, with a Copy
// button that puts it on the pasteboard. Without an address it says so and offers no
// Copy button. Main thread.
class CopyURLViewController : public NSViewController, public PopupsViewController {
public:
  explicit CopyURLViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { popupDelegate_ = delegate; }

  virtual void populate(const std::optional<JQBookLocation>& location, const std::optional<std::string>& pageLabel);
  void copyURL(const std::string& text);

  std::weak_ptr<BookViewModel> bookViewModel;

  const std::optional<std::string>& url() const { return url_; }
  const std::optional<std::string>& pageLabel() const { return pageLabel_; }
  std::shared_ptr<NSTextField> urlText() const { return urlTextArea_.get(); }
  std::shared_ptr<BasicButton> copyButton() const { return copyButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }

private:
  void bindButtons();

  weak<BasicButton> cancelButton_;
  weak<BasicButton> copyButton_;
  weak<NSTextField> urlTextArea_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  Cancellables subscriptions_;
  std::optional<std::string> pageLabel_;
  std::optional<std::string> url_;
};
