#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicView;
class BookViewModel;
class LibraryCoordinator;
class NSButton;
class RotorHandlerProtocol;

// The book-information panel of the library's own pages: a cover button, a close
// button and the tabs "Details" and accessibility information. An early form: the tabs'
// contents come with the book details.
class ViewPanelViewController : public NSViewController {
public:
  explicit ViewPanelViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  void configureCloseButton(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  void collectRotorItems();
  // Opens on the second tab when asked and it exists, else on the first.
  void showDetails(const std::shared_ptr<BookViewModel>& book, bool showAccessibilityTab);
  void handleButtonClick(int tabIndex);
  // Names the panel and moves the focus to the cover a moment later.
  void focusBookCover();

  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;
  std::shared_ptr<BasicView> theView() const;

  const std::vector<std::string>& tabTitles() const { return tabTitles_; }
  std::optional<int> selectedTabIndex() const { return selectedTabIndex_; }
  std::shared_ptr<BookViewModel> book() const { return book_.lock(); }
  std::shared_ptr<NSButton> coverButton() const { return coverButton_; }
  std::shared_ptr<NSButton> closeButton() const { return closeButton_; }

private:
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<BookViewModel> book_;
  std::vector<std::string> tabTitles_;
  std::optional<int> selectedTabIndex_;
  std::shared_ptr<NSButton> coverButton_;
  std::shared_ptr<NSButton> closeButton_;
};
