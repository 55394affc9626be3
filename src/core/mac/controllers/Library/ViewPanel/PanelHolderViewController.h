#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class BookViewModel;
class ContainerCoordinator;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSView;
class RotorHandlerProtocol;

// The book-information panel of the declarative library pages. An early form: it hosts
// the book it is given; the declarative panel itself comes with the book details.
class PanelHolderViewController : public NSViewController {
public:
  explicit PanelHolderViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  void populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                const std::shared_ptr<ContainerCoordinator>& containerCoordinator,
                const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel);
  void collectRotorItems();
  void showBook(const std::shared_ptr<BookViewModel>& book);
  // Makes its window key and moves the focus into the panel.
  void focusPanel();

  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;

  std::shared_ptr<BookViewModel> book() const { return book_.lock(); }
  // What takes the focus in the panel.
  std::shared_ptr<NSView> panelView() const { return panelView_; }

private:
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<ContainerCoordinator> containerCoordinator_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<BookViewModel> book_;
  std::shared_ptr<NSView> panelView_;
};
