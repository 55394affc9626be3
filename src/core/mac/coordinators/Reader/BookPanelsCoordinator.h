#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>

class BookState;
class BookViewModel;
class NSMenuItem;
class ShowPanelViewController;
class SplitviewViewController;
class NSStoryboard;
class TOCCoordinator;
class ViewerBookViewController;

// The coordinator of a reader window's panels, as far as the table of contents meets
// it: it makes and starts the book's TOC coordinator, forwards the main menu's
// table-of-contents validation to it, and places and toggles the index panel in its
// split view.
class BookPanelsCoordinator : public Coordinator, public std::enable_shared_from_this<BookPanelsCoordinator> {
public:
  BookPanelsCoordinator(std::shared_ptr<BookViewModel> bookViewModel,
                        const std::shared_ptr<ViewerBookViewController>& viewer, std::shared_ptr<BookState> bookState);
  ~BookPanelsCoordinator() override;

  virtual void start(NSSize windowSize, const std::string& appTitleAndVersion, bool flashcardsEnabled);
  virtual void tearDown();
  // False without a TOC coordinator.
  virtual bool populateTOCMenu(NSMenuItem& item);
  virtual bool populateTOCGoToMenu(NSMenuItem& item);
  // Made on first use from the "Book" storyboard; its split view exists once its view
  // has loaded, and until then placing or toggling the panel does nothing.
  const std::shared_ptr<SplitviewViewController>& splitviewVC();
  virtual void setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController, const std::string& title,
                             bool open);
  virtual void toggleTOCPanel(bool open, bool animate);

  std::shared_ptr<TOCCoordinator> tocCoordinator;

protected:
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::shared_ptr<BookState> bookState_;

private:
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  std::shared_ptr<SplitviewViewController> splitviewVC_;
};
