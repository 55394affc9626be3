#pragma once

#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQSwimLaneParentProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicTextField;
class BasicView;
class BookOptionsMenuCoordinator;
class BookViewModel;
class HomeSearchViewController;
class JQCollectionView;
class LibraryCoordinator;
class TitleMatchDataSource;
class TopAlignedFlowLayout;

// The Titles tab of the library search results: the books whose title or author
// matched, as a grid of book cards under a heading and a count line. The page grows with
// the grid and scrolls to the card that becomes the selected card.
class TitleResultsViewController : public AccessibilityHiddenViewController, public JQSwimLaneParentProtocol {
public:
  explicit TitleResultsViewController(const NSCoder& coder);
  ~TitleResultsViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewDidLayout() override;
  void viewDidDisappear() override;

  virtual void configure(const std::string& query, const std::vector<std::shared_ptr<BookViewModel>>& titleMatches,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const std::shared_ptr<HomeSearchViewController>& homeSearchViewController,
                         std::function<void(CGFloat)> scrollToPosition, std::function<void()> tabOut);
  virtual void observeLiveScroll();
  virtual void removeLiveScrollObserver();
  // The book's index in the grid, after asking the page to scroll to it.
  virtual std::optional<std::size_t> scrollToBook(const std::shared_ptr<BookViewModel>& book);
  virtual void setResultsCount(long count);
  virtual void updateContentHeight();
  virtual void reloadResults();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> resultsLabel() const { return resultsLabel_.get(); }
  std::shared_ptr<JQCollectionView> titlesResultsCollectionView() const { return titlesResultsCollectionView_.get(); }
  std::shared_ptr<BasicTextField> resultsCountLabel() const { return resultsCountLabel_.get(); }
  const std::shared_ptr<TitleMatchDataSource>& titleResultsDataSource() const { return titleResultsDataSource_; }
  const std::shared_ptr<TopAlignedFlowLayout>& titleResultsFlowLayout() const { return titleResultsFlowLayout_; }
  const std::vector<std::shared_ptr<BookViewModel>>& titleMatches() const { return titleMatches_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> resultsLabel_;
  weak<JQCollectionView> titlesResultsCollectionView_;
  weak<BasicTextField> resultsCountLabel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::vector<std::shared_ptr<BookViewModel>> titleMatches_;
  std::string query_;
  std::shared_ptr<TitleMatchDataSource> titleResultsDataSource_;
  std::shared_ptr<TopAlignedFlowLayout> titleResultsFlowLayout_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::weak_ptr<HomeSearchViewController> homeSearchViewController_;
  std::function<void(CGFloat)> scrollToPosition_;
  std::function<void()> tabOut_;
  Cancellables subscriptions_;
  std::optional<NotificationCenter::Token> liveScrollObserver_;
};
