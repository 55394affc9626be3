#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>
#include <vector>

class BookPanelsCoordinator;
class BookViewModel;
class FlashcardDeckViewModel;
class FlashcardsCoordinator;
class ReaderCoordinator;
class ReaderViewModel;
class TOCCoordinator;
class WorkbookFlashcardsViewController;

// The workbook's flashcards tab of one reader. An early form: no decks until the
// flashcard panel is built.
class FlashcardPanelCoordinator : public Coordinator {
public:
  struct Partners {
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<BookViewModel> bookViewModel;
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
    std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator;
    std::weak_ptr<TOCCoordinator> tocCoordinator;
  };

  explicit FlashcardPanelCoordinator(Partners partners);
  ~FlashcardPanelCoordinator() override;

  virtual void refresh();
  // The workbook's flashcards tab, made on first use.
  const std::shared_ptr<WorkbookFlashcardsViewController>& workbookFlashcardsVC();
  const std::vector<std::shared_ptr<FlashcardDeckViewModel>>& decks() const { return decks_; }
  const Partners& partners() const { return partners_; }

private:
  Partners partners_;
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks_;
  std::shared_ptr<WorkbookFlashcardsViewController> workbookFlashcardsVC_;
};
