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

// Adding text and figures to flashcard decks in one reader. So far it carries the
// figure road: a figure's menu request keeps the figure as the pending one and shows
// the figure menu, which views it or starts a card with it.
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

  // Makes the figure menu and hears the viewer's figure menu requests.
  virtual void bindReaderEvents();
  // Opens the pending figure in a figure viewer and forgets it.
  virtual void viewFigureImage();
  // Opens the flashcards panel for a new card from the pending figure in the deck (none:
  // the panel alone), and forgets the figure.
  virtual void addFigureToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck);

  // Opens the flashcard panel on a new card of the text in the deck (none: the panel's
  // choice). Until the flashcard panel is built, each call is noted in `calls`.
  virtual void addTextToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text);

  std::vector<std::string> calls;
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
