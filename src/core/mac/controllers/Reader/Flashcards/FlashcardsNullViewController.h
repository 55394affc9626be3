#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicScrollView;
class BasicView;
class NSImageView;
class NSTextField;

// What the flashcards tab shows while the book has no decks: a heading saying what
// flashcards are for and three ways to make a card, each an icon and a sentence.
// Fixed content, set once when the view loads.
class FlashcardsNullViewController : public NSViewController {
public:
  explicit FlashcardsNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<NSImageView> copyImageView() const { return copyImageView_.get(); }
  std::shared_ptr<NSTextField> copyTextField() const { return copyTextField_.get(); }
  std::shared_ptr<NSImageView> hoverImageView() const { return hoverImageView_.get(); }
  std::shared_ptr<NSTextField> hoverTextField() const { return hoverTextField_.get(); }
  std::shared_ptr<NSImageView> selectImageView() const { return selectImageView_.get(); }
  std::shared_ptr<NSTextField> selectTextField() const { return selectTextField_.get(); }

private:
  weak<BasicScrollView> scrollView_;
  weak<BasicView> innerView_;
  weak<NSTextField> headerTextField_;
  weak<NSTextField> instructionsTextField_;
  weak<NSImageView> copyImageView_;
  weak<NSTextField> copyTextField_;
  weak<NSImageView> hoverImageView_;
  weak<NSTextField> hoverTextField_;
  weak<NSImageView> selectImageView_;
  weak<NSTextField> selectTextField_;
};
