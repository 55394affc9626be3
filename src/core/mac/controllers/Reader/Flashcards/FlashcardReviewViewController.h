#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class BookViewModel;
class FlashcardDeckViewModel;
class NSTextField;
class WindowController;

// The content of a flashcard review window. An early form: it shows the deck's title
// and the book's, until the review is built.
class FlashcardReviewViewController : public NSViewController {
public:
  explicit FlashcardReviewViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void populate(const std::shared_ptr<WindowController>& windowManager,
                const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel,
                const std::shared_ptr<BookViewModel>& bookViewModel, bool appearanceEnabled);

  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<FlashcardDeckViewModel> flashcardDeckViewModel;
  std::weak_ptr<WindowController> windowManager;
  bool appearanceEnabled = false;

  std::shared_ptr<NSTextField> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<NSTextField> detailLabel() const { return detailLabel_.lock(); }

private:
  std::weak_ptr<NSTextField> titleLabel_;
  std::weak_ptr<NSTextField> detailLabel_;
};
