#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class BasicBox;
class BasicView;
class BookViewModel;
class ContainerCoordinator;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSHostingController;
class NSLayoutConstraint;
class NSScrollView;
class NSShadow;
class NSStoryboard;
class ProgressIndicatorViewController;
class RotorHandlerProtocol;

// The book information panel of the declarative library: it hosts one book's
// information view in a shadowed frame, closes on a click on its close area or its
// body and on Escape, takes the focus once it has slid in and announces the book.
// Made once and reused; every book shown gets a new hosted view.
class PanelHolderViewController : public NSViewController {
public:
  static constexpr double announceDelay = 1.0;

  explicit PanelHolderViewController(const NSCoder& coder);
  ~PanelHolderViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  NSStoryboard& commonStoryboard();
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

  virtual void populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                        const std::shared_ptr<ContainerCoordinator>& containerCoordinator,
                        const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel);
  virtual void showBook(const std::shared_ptr<BookViewModel>& book);
  virtual void bindCloseEvents();
  virtual void showBookInfo(const std::shared_ptr<BookViewModel>& book);
  // Once the panel has slid in: the focus into the hosted view, the panel named, the
  // book announced a second later.
  virtual void panelDidAppear();
  // The panel is the only heading of the rotor's current group.
  virtual void collectRotorItems();

  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;

  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  const std::shared_ptr<NSHostingController>& detailsViewHost() const { return detailsViewHost_; }
  std::size_t subscriptionCount() const { return subscriptions_.size(); }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> outerBox() const { return outerBox_.get(); }
  std::shared_ptr<BasicView> closeViewView() const { return closeViewView_.get(); }
  std::shared_ptr<BasicView> panelInfoView() const { return panelInfoView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }

private:
  void announceBookInformation();
  void closePanel();

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> outerBox_;
  weak<BasicView> closeViewView_;
  weak<NSScrollView> panelInfoScrollView_;
  weak<BasicView> panelInfoView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<ContainerCoordinator> containerCoordinator_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::shared_ptr<NSHostingController> detailsViewHost_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  const std::shared_ptr<NSShadow> dropShadow_;
  Cancellables subscriptions_;
};
