#pragma once

#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BannerViewController;
class BasicView;
class BookOptionsMenuCoordinator;
class FeatureBlocksViewController;
class FeatureSideBlockViewController;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSLayoutConstraint;
class NSStoryboard;
class OnBoardingViewController;
class RecentActivityViewController;
class StackViewController;
class UserState;

// The AppKit home page: a scrolling stack of the welcome banner, the recent activity
// row, the feature blocks, the store or explore hero and the closing section. Sections
// are made once and only moved in and out of the stack; the page is laid out again on
// each configure and whenever the explore flag, the book list or the banner's flag
// changes. A section that takes the keyboard focus is scrolled into view.
class HomeViewController : public NSViewController {
public:
  explicit HomeViewController(const NSCoder& coder);
  ~HomeViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;

  // The one entry point; may be called any number of times. Everything but the texts
  // is held weakly.
  virtual void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                         const std::shared_ptr<UserState>& userState, const std::string& appBrand, bool askwynEnabled,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator);
  virtual void bindLibrary();
  virtual void bindOnboarding();
  virtual void startObservingScroll();
  virtual void stopObservingScroll();
  // Lays the stack out anew from the sections' conditions.
  virtual void buildPage();
  virtual void bindSections();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  const std::shared_ptr<StackViewController>& homeVC() const { return homeVC_; }
  bool haveRecents() const { return haveRecents_; }
  bool hasExplore() const { return hasExplore_; }
  const std::string& appBrand() const { return appBrand_; }
  bool askwynEnabled() const { return askwynEnabled_; }
  // How often the page was laid out.
  int builds() const { return builds_; }

  OnBoardingViewController& onBoardingVC();
  RecentActivityViewController& recentActivityVC();
  FeatureBlocksViewController& featureBlocksVC();
  FeatureBlocksViewController& featureBlocksVC2();
  FeatureSideBlockViewController& featureSideBlockVC();
  BannerViewController& storeBannerViewController();
  BannerViewController& exploreBannerViewController();

private:
  std::weak_ptr<HomeViewController> weakSelf();
  NSStoryboard& homeStoryboard();
  NSStoryboard& commonStoryboard();
  // The library's two values arrived: the first blocks and the page follow them.
  void libraryChanged();
  // The first blocks follow the library's last two values, once both arrived.
  bool applyLibraryState();
  void openFeaturesSupportPage();
  void configureStoreBanner();
  void configureExploreBanner();
  template <class Section>
  void scrollToOnFocus(const std::shared_ptr<Section>& section);
  template <class Controller>
  Controller& section(std::shared_ptr<Controller>& slot);
  // A section's own bindings (its buttons, its focus scrolling), into subscriptions_.
  template <class Section>
  void bindSection(const std::shared_ptr<Section>& section);
  void bindSection(const std::shared_ptr<BannerViewController>& banner);
  void bindSection(const std::shared_ptr<OnBoardingViewController>& onBoarding);
  void bindSection(const std::shared_ptr<RecentActivityViewController>& recent);
  template <class Section>
  void bindSectionOnceBound(const std::shared_ptr<Section>& section);

  DEPENDENCY(LocationsClient, locations_);
  std::shared_ptr<BasicView> theView_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::shared_ptr<StackViewController> homeVC_;
  Cancellables subscriptions_;
  std::weak_ptr<UserState> userState_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::optional<NotificationCenter::Token> liveScrollObserver_;
  // The library's and the banner flag's values as last delivered.
  std::optional<bool> latestHasExplore_;
  std::optional<std::size_t> latestBookCount_;
  std::optional<bool> homeOnBoardingSeen_;
  bool haveRecents_ = false;
  bool hasExplore_ = false;
  std::string appBrand_ = "Libravo";
  bool askwynEnabled_ = false;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::shared_ptr<OnBoardingViewController> onBoardingVC_;
  std::shared_ptr<RecentActivityViewController> recentActivityVC_;
  std::shared_ptr<FeatureBlocksViewController> featureBlocksVC_;
  std::shared_ptr<FeatureBlocksViewController> featureBlocksVC2_;
  std::shared_ptr<FeatureSideBlockViewController> featureSideBlockVC_;
  std::shared_ptr<BannerViewController> storeBannerViewController_;
  std::shared_ptr<BannerViewController> exploreBannerViewController_;
  int builds_ = 0;
  bool configuring_ = false;
  // Set once bindSections has run: sections made after it are bound as they are made.
  bool sectionsBound_ = false;
  std::shared_ptr<NSLayoutConstraint> onBoardingHeight_;
  Cancellables sectionHeightSubscriptions_;
};
