#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class BookOptionsMenuCoordinator;
class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class RecentActivityBookCardViewController;

// The home page's "Recent Activity" row: the first two books of the account's list as
// large cards, and "View All Books", leading to My Library, when the list holds more.
// It follows the library coordinator's list by itself once configured.
class RecentActivityViewController : public NSViewController {
public:
  using BookList = std::vector<std::shared_ptr<BookViewModel>>;
  // With the cards side by side.
  static constexpr CGFloat rowHeight = 300;

  explicit RecentActivityViewController(const NSCoder& coder);
  ~RecentActivityViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;

  // All three are held weakly; every call replaces the bindings of the one before.
  virtual void configure(const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator);
  // Closes the book options popup if one is open (the page scrolls).
  virtual void closeOptionsMenu();
  virtual void bindControls();
  virtual void showBooks(const std::optional<BookList>& books);

  // True when one of the row's controls takes the keyboard focus, false when it loses it.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  // The book of a card that took the focus, none when a card lost it.
  const PassthroughSubject<std::shared_ptr<BookViewModel>>& focusedBookChange() const { return focusedBookChange_; }
  // The height the row needs at its width: taller when the second card goes under the
  // first. The host sizes the row with it.
  const BehaviorSubject<CGFloat>& calculatedHeight() const { return calculatedHeight_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicButton> viewAllButton() const { return viewAllButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> viewAllWidthConstraint() const { return viewAllWidthConstraint_.get(); }
  std::shared_ptr<BasicView> firstCardView() const { return firstCardView_.get(); }
  std::shared_ptr<BasicView> secondCardView() const { return secondCardView_.get(); }
  const std::shared_ptr<BookViewModel>& firstBookViewModel() const { return firstBookViewModel_; }
  const std::shared_ptr<BookViewModel>& secondBookViewModel() const { return secondBookViewModel_; }
  RecentActivityBookCardViewController& firstCardVC();
  RecentActivityBookCardViewController& secondCardVC();

private:
  std::weak_ptr<RecentActivityViewController> weakSelf();
  NSStoryboard& homeStoryboard();
  std::shared_ptr<RecentActivityBookCardViewController> makeCard();
  void bindCardFocus(RecentActivityBookCardViewController& card, bool first);
  void updateArrangement();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicButton> viewAllButton_;
  weak<NSLayoutConstraint> viewAllWidthConstraint_;
  weak<BasicView> firstCardView_;
  weak<BasicView> secondCardView_;
  PassthroughSubject<bool> focusChange_;
  PassthroughSubject<std::shared_ptr<BookViewModel>> focusedBookChange_;
  BehaviorSubject<CGFloat> calculatedHeight_{rowHeight};
  std::shared_ptr<NSLayoutConstraint> cardWidth_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> sideBySide_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> underneath_;
  bool stacked_ = false;
  const std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  const std::shared_ptr<NSMutableParagraphStyle> rightParagraphStyle_;
  Cancellables subscriptions_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::shared_ptr<BookViewModel> firstBookViewModel_;
  std::shared_ptr<BookViewModel> secondBookViewModel_;
  std::shared_ptr<RecentActivityBookCardViewController> firstCardVC_;
  std::shared_ptr<RecentActivityBookCardViewController> secondCardVC_;
};
