#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookReaderDelegate;
class BookViewModel;
class FigureContextMenuCoordinator;
class FlashcardDeckViewModel;
class FlashcardPanelCoordinator;
class ReaderCoordinator;
class ReaderViewModel;
class WindowController;

// The reader's way into the flashcards from the page: a figure selected in the page
// becomes the pending figure and opens the figure menu, which views it or makes a card
// of it; text from the selection menu and figures from the figure menu go to the
// workbook's flashcards tab as pending card data. Main thread.
class FlashcardsCoordinator : public Coordinator, public std::enable_shared_from_this<FlashcardsCoordinator> {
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

  // Hears the viewer's figure selections.
  void start() override;
  // Makes the figure menu (not without a book) and hears the viewer's figure selections.
  virtual void bindReaderEvents();
  // Opens the pending figure in a figure viewer and forgets it.
  virtual void viewFigureImage();
  // Opens the flashcards panel for a new card from the pending figure in the deck (none:
  // the panel alone), and forgets the figure.
  virtual void addFigureToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck);

  // Opens the flashcards tab on a new card of the text in the deck (none: the panel's
  // choice).
  virtual void addTextToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text);
  // Closes this book's review window, if one is open.
  virtual void closeFlashcardReview();

  const Partners& partners() const { return partners_; }
  const std::shared_ptr<FigureContextMenuCoordinator>& figureContextMenuCoordinator() const
  {
    return figureContextMenuCoordinator_;
  }
  std::optional<JQBookLocation> pendingImageLocation;
  std::optional<std::string> pendingImagePath;
  std::optional<std::string> pendingAltText;

private:
  void clearPendingFigure();

  Partners partners_;
  std::shared_ptr<FigureContextMenuCoordinator> figureContextMenuCoordinator_;
  std::vector<AnyCancellable> subscriptions_;
};
