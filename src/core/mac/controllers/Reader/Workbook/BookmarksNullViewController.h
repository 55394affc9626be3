#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicScrollView;
class BasicView;
class NSImageView;
class NSTextField;

// What the bookmarks tab shows while the book has no bookmarks: a heading, one line of
// instructions and four illustrated hints of what bookmarks are good for. Fixed
// content, set once when the view loads.
class BookmarksNullViewController : public NSViewController {
public:
  explicit BookmarksNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<NSImageView> visitedImageView() const { return visitedImageView_.get(); }
  std::shared_ptr<NSTextField> visitedTextField() const { return visitedTextField_.get(); }
  std::shared_ptr<NSImageView> termsImageView() const { return termsImageView_.get(); }
  std::shared_ptr<NSTextField> termsTextField() const { return termsTextField_.get(); }
  std::shared_ptr<NSImageView> questionsImageView() const { return questionsImageView_.get(); }
  std::shared_ptr<NSTextField> questionsTextField() const { return questionsTextField_.get(); }
  std::shared_ptr<NSImageView> whateverImageView() const { return whateverImageView_.get(); }
  std::shared_ptr<NSTextField> whateverTextField() const { return whateverTextField_.get(); }

private:
  weak<BasicScrollView> scrollView_;
  weak<BasicView> innerView_;
  weak<NSTextField> headerTextField_;
  weak<NSTextField> instructionsTextField_;
  weak<NSImageView> visitedImageView_;
  weak<NSTextField> visitedTextField_;
  weak<NSImageView> termsImageView_;
  weak<NSTextField> termsTextField_;
  weak<NSImageView> questionsImageView_;
  weak<NSTextField> questionsTextField_;
  weak<NSImageView> whateverImageView_;
  weak<NSTextField> whateverTextField_;
};
