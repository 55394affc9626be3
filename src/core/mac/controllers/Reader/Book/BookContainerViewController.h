#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/lexivane/books/JQBookContentModeEnum.h"

#include <memory>

class BasicView;
class PrintCoordinator;

// The centre pane of a reader window, where the viewer's view goes. An early form: it
// hosts the viewer; its page buttons, progress, appearance and printing come with the
// reader window. Scene "BookContainerViewController" of the "Book" storyboard.
class BookContainerViewController : public NSViewController {
public:
  explicit BookContainerViewController(const NSCoder& coder);
  ~BookContainerViewController() override;

  void loadView() override;

  // None until printing is built.
  virtual std::shared_ptr<PrintCoordinator> startPrinting();
  virtual void applyAppearance(JQBookContentModeEnum mode);
  virtual void updateNavigationButtons(bool isPaginated);

  // The host of the viewer's view.
  std::shared_ptr<BasicView> contentsView() const { return contentsView_; }

private:
  std::shared_ptr<BasicView> contentsView_;
};
