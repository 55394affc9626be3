#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

class BasicButton;
class BasicView;
class NSImageView;
class NSTextField;
class SearchCoordinator;

// What the Search panel shows when a search of the book found nothing: the term in the
// heading, four search tips, and "Go to Library", which searches the library for the
// term. The term is always an argument of the heading's format. Main thread.
class SearchNoResultsViewController : public NSViewController {
public:
  explicit SearchNoResultsViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  // Before every showing; the button then searches the library for this term only.
  virtual void configure(const std::string& searchTerm, const std::shared_ptr<SearchCoordinator>& coordinator);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<NSImageView> spellingImageView() const { return spellingImageView_.get(); }
  std::shared_ptr<NSTextField> spellingTextField() const { return spellingTextField_.get(); }
  std::shared_ptr<NSImageView> termImageView() const { return termImageView_.get(); }
  std::shared_ptr<NSTextField> termTextField() const { return termTextField_.get(); }
  std::shared_ptr<NSImageView> copyImageView() const { return copyImageView_.get(); }
  std::shared_ptr<NSTextField> copyTextField() const { return copyTextField_.get(); }
  std::shared_ptr<NSImageView> homeImageView() const { return homeImageView_.get(); }
  std::shared_ptr<NSTextField> homeTextField() const { return homeTextField_.get(); }
  std::shared_ptr<BasicButton> homeButton() const { return homeButton_.get(); }
  std::shared_ptr<SearchCoordinator> searchCoordinator() const { return searchCoordinator_.lock(); }

private:
  void setHeading(const std::string& term);

  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> headerTextField_;
  weak<NSTextField> instructionsTextField_;
  weak<NSImageView> spellingImageView_;
  weak<NSTextField> spellingTextField_;
  weak<NSImageView> termImageView_;
  weak<NSTextField> termTextField_;
  weak<NSImageView> copyImageView_;
  weak<NSTextField> copyTextField_;
  weak<NSImageView> homeImageView_;
  weak<NSTextField> homeTextField_;
  weak<BasicButton> homeButton_;
  std::weak_ptr<SearchCoordinator> searchCoordinator_;
  Cancellables subscriptions_;
};
