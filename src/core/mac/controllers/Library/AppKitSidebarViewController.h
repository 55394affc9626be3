#pragma once

#include "core/mac/controllers/Library/SidebarButtons.h"
#include "core/shared/viewmodels/library_v2/Tab.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicImageView;
class BasicScrollView;
class BasicTextField;
class BasicView;
class ButtonWithImageSpace;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSImage;
class NSLayoutConstraint;
class TwoLineButton;

// The AppKit library sidebar: the logo and brand name, the page tabs (Home, Search,
// Explore when the account has it), the "My Shelves" heading with My Library and
// Favorites, and below them, outside the scrolling area, Store, My Account, Help,
// Feedback and Sign Out. A tab press writes its page into the library model; the
// model's page is the highlighted tab. Built again at every placement of the library.
// Scene "AppKitSidebarViewController" of the "Home" storyboard. Main thread only.
class AppKitSidebarViewController : public NSViewController {
public:
  static constexpr double homeFocusDelay = 1.5;
  static constexpr CGFloat headingGapWithoutExplore = 24;
  static constexpr CGFloat headingGapWithExplore = 68;
  static constexpr CGFloat helpGapWithAccount = 51;
  static constexpr CGFloat helpGapWithoutAccount = 11;

  explicit AppKitSidebarViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayout() override;

  // Fills the sidebar anew, ending the previous fill's subscriptions; the coordinator
  // and the model are held weakly. Home takes the focus 1.5 s later.
  virtual void buildSidebar(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator, const std::string& appBrand,
                            const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel, bool showAccount);
  // Writes the page into the library model of the coordinator, when both exist.
  virtual void selectTab(Tab tab);
  virtual void focusHomeButton();
  // Scrolls the tabs so that the control, a view of the scrolling area, shows.
  virtual void scrollButtonsTo(const std::shared_ptr<NSView>& control);
  // The scrolling content is the larger of the room left below the brand name and the
  // tabs' fitting height.
  virtual void updateButtonsViewHeight();

  // The tab of a page, and the button of an action.
  std::shared_ptr<BasicButton> tabButton(Tab tab) const;
  std::shared_ptr<ButtonWithImageSpace> actionButton(SidebarButtons button) const;
  std::shared_ptr<BasicButton> selectedButton() const { return selectedButton_.lock(); }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> appIconView() const { return appIconView_.get(); }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<BasicScrollView> buttonsScrollView() const { return buttonsScrollView_.get(); }
  std::shared_ptr<BasicView> buttonsView() const { return buttonsView_.get(); }
  std::shared_ptr<NSLayoutConstraint> buttonsViewHeightConstraint() const { return buttonsViewHeightConstraint_.get(); }
  std::shared_ptr<BasicView> topView() const { return topView_.get(); }
  std::shared_ptr<ButtonWithImageSpace> homeButton() const { return homeButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> searchButton() const { return searchButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> exploreButton() const { return exploreButton_.get(); }
  std::shared_ptr<BasicTextField> shelfsLabel() const { return shelfsLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> shelfsLabelTopConstraint() const { return shelfsLabelTopConstraint_.get(); }
  std::shared_ptr<TwoLineButton> myLibraryButton() const { return myLibraryButton_.get(); }
  std::shared_ptr<TwoLineButton> favoritesButton() const { return favoritesButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> myLibraryButtonHeightConstraint() const
  {
    return myLibraryButtonHeightConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> favoritesButtonHeightConstraint() const
  {
    return favoritesButtonHeightConstraint_.get();
  }
  std::shared_ptr<BasicView> bottomView() const { return bottomView_.get(); }
  std::shared_ptr<ButtonWithImageSpace> storeButton() const { return storeButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> myAccountButton() const { return myAccountButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> helpButton() const { return helpButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> feedbackButton() const { return feedbackButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> signOutButton() const { return signOutButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> helpButtonTopConstraint() const { return helpButtonTopConstraint_.get(); }
  std::shared_ptr<BasicBox> dividerLine() const { return dividerLine_.get(); }
  std::shared_ptr<BasicBox> storeDividerLine() const { return storeDividerLine_.get(); }

private:
  std::weak_ptr<AppKitSidebarViewController> weakSelf();
  void setUpImageButton(ButtonWithImageSpace& button, const std::string& title,
                        const std::optional<std::string>& helpText, const std::shared_ptr<NSImage>& image,
                        bool store);
  void setUpTextButton(TwoLineButton& button, const std::string& title, bool selected);
  void updateExploreButton(bool hasExplore);
  void bindSelectedTab(const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel);
  void markSelectedTab(Tab tab);
  void bindButtons();

  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> appIconView_;
  weak<BasicTextField> titleLabel_;
  weak<BasicScrollView> buttonsScrollView_;
  weak<BasicView> buttonsView_;
  weak<NSLayoutConstraint> buttonsViewHeightConstraint_;
  weak<BasicView> topView_;
  weak<ButtonWithImageSpace> homeButton_;
  weak<ButtonWithImageSpace> searchButton_;
  weak<ButtonWithImageSpace> exploreButton_;
  weak<BasicTextField> shelfsLabel_;
  weak<NSLayoutConstraint> shelfsLabelTopConstraint_;
  weak<TwoLineButton> myLibraryButton_;
  weak<TwoLineButton> favoritesButton_;
  weak<NSLayoutConstraint> myLibraryButtonHeightConstraint_;
  weak<NSLayoutConstraint> favoritesButtonHeightConstraint_;
  weak<BasicView> bottomView_;
  weak<ButtonWithImageSpace> storeButton_;
  weak<ButtonWithImageSpace> myAccountButton_;
  weak<ButtonWithImageSpace> helpButton_;
  weak<ButtonWithImageSpace> feedbackButton_;
  weak<ButtonWithImageSpace> signOutButton_;
  weak<NSLayoutConstraint> helpButtonTopConstraint_;
  weak<BasicBox> dividerLine_;
  weak<BasicBox> storeDividerLine_;

  std::vector<AnyCancellable> subscriptions_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<BasicButton> selectedButton_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
};
