#pragma once

#include "core/mac/controllers/Reader/Search/TypeAheadResults.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicView;
class ButtonWithImageSpace;
class FlippedBasicView;
class FocusEventSearchField;
class IndentedButton;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSStoryboard;
class NSTextField;
class TypeAheadResultViewController;

// The one search field of the system, shared by the in-book Search panel and the library
// search page, with a drop-down under it that shows the recent searches (five at most)
// or up to five type-ahead rows and the show-all buttons. It searches nothing itself:
// its host configures it once, hands it recent searches and type-ahead results, and
// receives submitted searches, type-ahead requests, chosen rows and every height the box
// needs. With a second search kind (the library) its rows are book rows, otherwise
// table-of-contents rows. Main thread.
class SearchBoxViewController : public NSViewController {
public:
  static constexpr CGFloat collapsedHeight = 21.0;

  explicit SearchBoxViewController(const NSCoder& coder);
  ~SearchBoxViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::string& placeholder, const std::string& type1SearchString,
                         const std::optional<std::string>& type1HelpString,
                         const std::optional<std::string>& type2SearchString,
                         const std::optional<std::string>& type2HelpString, std::function<void()> searchFocusedMethod,
                         std::function<void()> searchCanceledMethod,
                         std::function<void(const std::string&, bool)> doSearchMethod,
                         std::function<void(CGFloat)> setHeightMethod,
                         std::function<void(const std::string&)> doTypeAheadSearchMethod,
                         std::function<void(const TypeAheadResults&)> handleTypeAheadMethod,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual std::shared_ptr<TypeAheadResultViewController> makeLibraryMatchRow(std::size_t index);
  virtual std::shared_ptr<TypeAheadResultViewController> makeWorkbookMatchRow(std::size_t index);

  virtual void makeFirstResponder(const std::shared_ptr<NSView>& view);
  virtual void focusSearchField();
  virtual std::string searchText() const;
  virtual void setSearchText(const std::string& text);
  virtual void searchFieldAction();
  virtual void clickSearchButton();
  virtual void clickCancelButton();
  virtual void searchFieldActivated();
  virtual void resetAfterSearch();
  virtual void bindInputs();
  virtual void submitSearch(const std::string& text, bool isType2);
  virtual void hideRecentAndTypeAhead();
  virtual void showTypeAheadResults();
  virtual void showRecentSearches();
  virtual void requestTypeAhead(const std::string& text);
  virtual void setRecentSearches(const std::vector<std::string>& searches);
  virtual void showTypeAheadItems(const std::vector<TypeAheadResults>& items);
  virtual void clearSearchField();
  // The field takes the focus one second later; the recent searches show at once unless
  // VoiceOver runs.
  void refocusSearchField();

  std::shared_ptr<FlippedBasicView> searchBoxView() const { return searchBoxView_.get(); }
  std::shared_ptr<FocusEventSearchField> searchField() const { return searchField_.get(); }
  std::shared_ptr<BasicView> typeAheadView() const { return typeAheadView_.get(); }
  std::shared_ptr<NSLayoutConstraint> typeAheadViewHeightConstraint() const { return typeAheadViewHeightConstraint_.get(); }
  std::shared_ptr<ButtonWithImageSpace> showAllType1ResultsButton() const { return showAllType1ResultsButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> showAllType2ResultsButton() const { return showAllType2ResultsButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> typeAhead1ViewTopConstraint() const { return typeAhead1ViewTopConstraint_.get(); }
  std::shared_ptr<BasicView> recentSearchesView() const { return recentSearchesView_.get(); }
  std::shared_ptr<NSTextField> recentSearchesLabel() const { return recentSearchesLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> recentSearchsHeightConstraint() const { return recentSearchsHeightConstraint_.get(); }
  const std::vector<std::shared_ptr<BasicButton>>& recentSearchButtons() const { return recentSearchButtons_; }
  const std::vector<std::shared_ptr<BasicView>>& typeAheadViews() const { return typeAheadViews_; }
  const std::vector<std::shared_ptr<TypeAheadResultViewController>>& typeAheadViewControllers() const
  {
    return typeAheadViewControllers_;
  }
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& typeAheadHeightConstraints() const
  {
    return typeAheadHeightConstraints_;
  }
  const std::vector<TypeAheadResults>& typeAheadItems() const { return typeAheadItems_; }
  const std::string& typeAheadSearchTerm() const { return typeAheadSearchTerm_; }
  const std::vector<std::string>& recentSearches() const { return recentSearches_; }
  const std::string& type1SearchString() const { return type1SearchString_; }
  const std::string& type1HelpString() const { return type1HelpString_; }
  const std::optional<std::string>& type2SearchString() const { return type2SearchString_; }
  NSStoryboard& searchStoryboard();

private:
  void setHeight(CGFloat height) const;
  void setUpShowAllButton(ButtonWithImageSpace& button, const std::string& titleFormat,
                          const std::string& helpFormat) const;
  void selectNeighbourKeyView(const std::shared_ptr<NSView>& from, bool following);
  void linkListKeyViews(const std::vector<std::shared_ptr<NSView>>& shown);
  // Collapses the list at the person's word (Return, Escape, a chosen row): results the
  // host sends later for the same text do not open it again; typing or the pointer do.
  void dismissList();
  std::shared_ptr<SearchBoxViewController> self();

  weak<FlippedBasicView> searchBoxView_;
  weak<FocusEventSearchField> searchField_;
  weak<BasicView> typeAheadView_;
  weak<NSLayoutConstraint> typeAheadViewHeightConstraint_;
  weak<ButtonWithImageSpace> showAllType1ResultsButton_;
  weak<ButtonWithImageSpace> showAllType2ResultsButton_;
  weak<NSLayoutConstraint> typeAhead1ViewTopConstraint_;
  std::vector<weak<BasicView>> typeAheadRowViews_;
  std::vector<std::weak_ptr<NSView>> linkedKeyViews_;
  std::vector<weak<NSLayoutConstraint>> typeAheadRowHeights_;
  weak<BasicView> recentSearchesView_;
  weak<NSTextField> recentSearchesLabel_;
  std::vector<weak<IndentedButton>> recentSearchOutlets_;
  weak<NSLayoutConstraint> recentSearchsHeightConstraint_;
  std::shared_ptr<FlippedBasicView> root_;

  Cancellables subscriptions_;
  std::vector<std::shared_ptr<BasicButton>> recentSearchButtons_;
  std::vector<std::shared_ptr<BasicView>> typeAheadViews_;
  std::vector<std::shared_ptr<TypeAheadResultViewController>> typeAheadViewControllers_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> typeAheadHeightConstraints_;
  std::function<void()> searchFocusedMethod_;
  std::function<void()> searchCanceledMethod_;
  std::vector<TypeAheadResults> typeAheadItems_;
  std::string typeAheadSearchTerm_;
  std::optional<std::string> dismissedText_;
  std::vector<std::string> recentSearches_;
  std::function<void(const std::string&, bool)> doSearchMethod_;
  std::function<void(const std::string&)> doTypeAheadSearchMethod_;
  std::function<void(CGFloat)> setHeightMethod_;
  std::function<void(const TypeAheadResults&)> handleTypeAheadMethod_;
  std::string type1SearchString_;
  std::string type1HelpString_;
  std::optional<std::string> type2SearchString_;
  std::optional<std::string> type2HelpString_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
};
