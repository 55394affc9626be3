#pragma once

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookContentModeEnum.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class BasicButton;
class BasicView;
class BookPanelsCoordinator;
class BookReaderDelegate;
class BookState;
class BookViewModel;
class LibraryCoordinator;
class NavBarViewController;
class NSLayoutConstraint;
class NSShadow;
class NSStoryboard;
class PrintCoordinator;
class ProgressIndicatorViewController;
class ReaderCoordinator;
class ReaderViewModel;
class Timer;
class ViewerBookViewController;

// The centre pane of a reader window: it hosts the viewer's view with the "Previous"
// and "Next" buttons of scrolled reading, the page-load progress and the keyboard
// sizers of the side panels. Scene "BookContainerViewController" of the "Book"
// storyboard. Main thread only.
class BookContainerViewController : public NSViewController, public AnalyticsLoggable {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;
  using SplitterSizability = BasicSplitView::SplitterSizability;

  static constexpr CGFloat baseButtonWidth = 157;
  static constexpr CGFloat baseButtonHeight = 28;

  explicit BookContainerViewController(const NSCoder& coder);
  ~BookContainerViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;
  void viewWillAppear() override;
  void viewDidAppear() override;
  void viewWillDisappear() override;
  void viewDidDisappear() override;
  void keyDown(const NSEvent& event) override;

  // True 0.5 s after the first page of each populate finished loading.
  CurrentValueSubject<bool> initialPageLoaded{false};
  PassthroughSubject<NSPoint> willBeginScrollDragging;
  PassthroughSubject<std::tuple<NSPoint, NSSize>> didEndScrollDragging;
  // The navigation bar signals each page turn, label jump and go-to-page it makes.
  PassthroughSubject<void> userChangedPage;
  bool didBeginScrollDrag = false;
  std::weak_ptr<NavBarViewController> navBarVC;

  // Binds the container to a reader whose viewer's view is already in contentsView().
  virtual void populate(const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                        const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                        const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                        const std::shared_ptr<BookState>& bookState,
                        const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  // Ends the viewer's bindings and forgets the reader; buttons and sizers stay bound.
  virtual void tearDown();
  virtual void updateSplitterStates(SplitterSizability leading, SplitterSizability trailing);
  virtual void setPageLabels(const PageLabels& pageLabels);
  // Made once; none without a book or a viewer.
  virtual std::shared_ptr<PrintCoordinator> startPrinting();
  virtual void applyAppearance(JQBookContentModeEnum mode);
  virtual void updateNavigationButtons(bool isPaginated);
  void beginScrollDrag(NSPoint point);
  void sendScrollDragEvent(NSPoint point);

  // Page buttons, keys and sizers.
  virtual void styleNavigationButtons(JQBookContentModeEnum mode);
  virtual void bindControls();
  virtual void refreshNavigationButtons(bool showBoth);
  virtual void refreshNavigationButtonsAtTop();
  virtual void showNavigationButtonsAnimated(bool showBoth);
  virtual void hideNavigationButtons();
  virtual void keyNextPage();
  virtual void keyPreviousPage();
  virtual void sizerLeftArrowPressed(bool leading, bool isRepeat);
  virtual void sizerRightArrowPressed(bool leading, bool isRepeat);
  // False, with no resize, for a side that cannot be resized.
  virtual bool resizePanel(bool leading, bool leftArrow, CGFloat step);
  virtual void incrementValue();

  // Page loading.
  virtual void startProgressTimer();
  virtual void showProgressIfStillLoading();
  virtual void hideProgress();
  virtual void setDefaultSizeState();

  // Outlets.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> contentsView() const { return contentsView_.get(); }
  std::shared_ptr<BasicButton> backButton() const { return backButton_.get(); }
  std::shared_ptr<BasicButton> forwardButton() const { return forwardButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> backButtonWidthConstraint() const { return backButtonWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> backButtonHeightConstraint() const { return backButtonHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> forwardButtonWidthConstraint() const
  {
    return forwardButtonWidthConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> forwardButtonHeightConstraint() const
  {
    return forwardButtonHeightConstraint_.get();
  }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<BasicView> hiddenLeadingSizerView() const { return hiddenLeadingSizerView_.get(); }
  std::shared_ptr<BasicView> leadingSizerView() const { return leadingSizerView_.get(); }
  std::shared_ptr<BasicView> trailingSizerView() const { return trailingSizerView_.get(); }
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

  bool isPaginated() const { return isPaginated_; }
  bool pageIsAtTop() const { return pageIsAtTop_; }
  bool pageIsAtBottom() const { return pageIsAtBottom_; }
  bool showPageToast() const { return showPageToast_; }
  CGFloat increment() const { return increment_; }
  SplitterSizability leadingState() const { return leadingState_; }
  SplitterSizability trailingState() const { return trailingState_; }
  const std::shared_ptr<PrintCoordinator>& printCoordinator() const { return printCoordinator_; }

private:
  std::weak_ptr<BookContainerViewController> weakSelf();
  void bindPageLoading(const std::shared_ptr<BookReaderDelegate>& delegate);
  void bindViewerEvents(const std::shared_ptr<BookReaderDelegate>& delegate);
  void pageLoadStarted();
  void pageLoadEnded();
  void continuousScrollingChanged(bool isOn);
  void pageLoadFailed(const JQBookLocation& location, const std::string& error);
  void sizerArrowPressed(bool leading, bool leftArrow, bool isRepeat);
  void bindPageButton(const std::shared_ptr<BasicButton>& button, const std::shared_ptr<NSLayoutConstraint>& width,
                      const std::shared_ptr<NSLayoutConstraint>& height, bool forward);

  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> backButton_;
  weak<NSLayoutConstraint> backButtonWidthConstraint_;
  weak<NSLayoutConstraint> backButtonHeightConstraint_;
  weak<BasicButton> forwardButton_;
  weak<NSLayoutConstraint> forwardButtonWidthConstraint_;
  weak<NSLayoutConstraint> forwardButtonHeightConstraint_;
  weak<BasicView> contentsView_;
  weak<NSLayoutConstraint> contentsViewBottomConstraint_;
  weak<NSLayoutConstraint> contentsViewTopConstraint_;
  weak<NSLayoutConstraint> contentsViewLeadingConstraint_;
  weak<NSLayoutConstraint> contentsViewTrailingConstraint_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<BasicView> hiddenLeadingSizerView_;
  weak<BasicView> leadingSizerView_;
  weak<BasicView> trailingSizerView_;

  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  DisposeBag disposeBag_;
  bool isPaginated_ = false;
  bool showPageToast_ = false;
  bool pageIsAtTop_ = false;
  bool pageIsAtBottom_ = false;
  std::shared_ptr<PrintCoordinator> printCoordinator_;
  std::shared_ptr<Timer> timer_;
  // On the main scheduler's clock, which tests drive.
  std::optional<double> beginDate_;
  SplitterSizability leadingState_ = SplitterSizability::none;
  SplitterSizability trailingState_ = SplitterSizability::none;
  bool isRtoL_ = false;
  std::shared_ptr<Timer> repeatTimer_;
  CGFloat increment_ = 1;
  bool defaultSizeSet_ = false;
  Cancellables subscriptions_;
  std::shared_ptr<NSShadow> buttonDropShadow_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
};
