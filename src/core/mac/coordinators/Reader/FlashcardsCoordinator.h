#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>

class BookReaderDelegate;
class BookViewModel;
class FlashcardPanelCoordinator;
class ReaderCoordinator;
class ReaderViewModel;
class WindowController;

// Adding text and figures to flashcard decks in one reader. An early form: it keeps
// its partners and hears nothing until flashcards are built.
class FlashcardsCoordinator : public Coordinator {
public:
  struct Partners {
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<BookViewModel> bookViewModel;
    std::weak_ptr<BookReaderDelegate> readerDelegate;
    std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator;
    std::weak_ptr<WindowController> windowController;
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    bool flashcardsEnabled = false;
  };

  explicit FlashcardsCoordinator(Partners partners);
  ~FlashcardsCoordinator() override;

  virtual void bindReaderEvents();
  const Partners& partners() const { return partners_; }

private:
  Partners partners_;
};
