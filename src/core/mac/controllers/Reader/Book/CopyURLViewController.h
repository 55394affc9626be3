#pragma once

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

// The copy-link popup's content: the book's web address for a place, with a
// Copy button that puts it on the pasteboard. Without an address it says so and
// offers no Copy button.
class CopyURLViewController : public NSViewController {
public:
  explicit CopyURLViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  virtual void populate(const std::optional<JQBookLocation>& location, const std::optional<std::string>& pageLabel);

  std::weak_ptr<BookViewModel> bookViewModel;

  const std::optional<std::string>& url() const { return url_; }
  const std::optional<std::string>& pageLabel() const { return pageLabel_; }
  std::shared_ptr<NSTextField> urlText() const { return urlText_.get(); }
  std::shared_ptr<BasicButton> copyButton() const { return copyButton_.get(); }

private:
  std::optional<std::string> url_;
  std::optional<std::string> pageLabel_;
  weak<NSTextField> urlText_;
  weak<BasicButton> copyButton_;
  Cancellables subscriptions_;
};
