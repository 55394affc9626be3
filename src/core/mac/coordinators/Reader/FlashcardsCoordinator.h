#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>
#include <string>
#include <vector>

class BookReaderDelegate;
class BookViewModel;
class FlashcardDeckViewModel;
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
  // Opens the flashcard panel on a new card of the text in the deck (none: the panel's
  // choice). Until the flashcard panel is built, each call is noted in `calls`.
  virtual void addTextToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text);

  std::vector<std::string> calls;
  const Partners& partners() const { return partners_; }

private:
  Partners partners_;
};
