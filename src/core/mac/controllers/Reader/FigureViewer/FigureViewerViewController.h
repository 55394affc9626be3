#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/controls/NSSplitView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicTextField;
class BasicView;
class Book;
class BookViewModel;
class FigureDescriptionViewController;
class FigureListViewModel;
class FigureViewModel;
class FigureViewViewController;
class JQImage;
class KeyboardHelpViewController;
class NSMenuItem;
class NSMutableParagraphStyle;
class NSStoryboard;
class Popovers;
class ReaderViewModel;
class TintedImageButton;
class UserState;
class WindowController;

// The content of a figure viewer window or tab: one figure of a book with its title,
// zoom and help buttons, the zoomable figure above and its description below, previous
// and next through the book's figures, and a way back to the figure's place in the
// book. The hub of its two panes: it selects the figure, loads its image, fills the
// texts and validates the application menu for them. A load that a newer one
// superseded is dropped. Scene "Figure Window Controller" of "FigureViewer".
class FigureViewerViewController : public NSViewController,
                                   public NSSplitViewDelegate,
                                   public PopupsWillCloseProtocol {
public:
  static constexpr const char* helpSeenKey = "UserHasSeenFigureViewerHelp";
  static constexpr double descriptionStartHeight = 150;

  explicit FigureViewerViewController(const NSCoder& coder);
  ~FigureViewerViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  // Once, by the window manager, after the view has loaded.
  void configure(const std::shared_ptr<WindowController>& windowController,
                 const std::shared_ptr<BookViewModel>& bookViewModel,
                 const std::shared_ptr<ReaderViewModel>& readerViewModel,
                 const std::shared_ptr<FigureViewModel>& anotherFigureViewModel, const std::shared_ptr<Book>& book,
                 const std::optional<JQBookLocation>& imageLocation, const std::optional<std::string>& imagePath,
                 const std::optional<std::string>& altText);

  // Menu actions, through the responder chain.
  virtual void nextFigureWithSender(const std::any& sender);
  virtual void previousFigureWithSender(const std::any& sender);
  virtual void zoomInSender(const std::any& sender);
  virtual void zoomOutWithSender(const std::any& sender);
  virtual void viewInBookWithSender(const std::any& sender);
  virtual void close(const std::any& sender);
  virtual void toggleConfirmOnQuit(const std::any& sender);
  virtual void quitApplication(const std::any& sender);
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;
  // The two quit commands, alike in the viewer and its panes.
  static bool validateQuitCommand(NSMenuItem& item);

  // No wrap-around at either end.
  virtual void showNextFigure();
  virtual void showPreviousFigure();
  // Brings the book's reader forward at the figure; the viewer stays.
  virtual void viewInBook();
  virtual void showHelp();
  void popupWillClose() override;

  CGFloat splitViewConstrainMinCoordinate(NSSplitView& splitView, CGFloat proposedMinimumPosition,
                                          long dividerIndex) override;
  CGFloat splitViewConstrainMaxCoordinate(NSSplitView& splitView, CGFloat proposedMaximumPosition,
                                          long dividerIndex) override;
  void splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize oldSize) override;

  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<ReaderViewModel> readerViewModel;
  std::weak_ptr<WindowController> windowController;
  std::weak_ptr<Book> book;
  std::optional<JQBookLocation> imageLocation;
  std::optional<std::string> imagePath;
  std::shared_ptr<FigureListViewModel> figureListViewModel;
  std::vector<std::shared_ptr<FigureViewModel>> figureVMs;
  std::optional<std::size_t> figureIndex;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> titlebarView() const { return titlebarView_; }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<TintedImageButton> zoomSmallerButton() const { return zoomSmallerButton_.get(); }
  std::shared_ptr<TintedImageButton> zoomLargerButton() const { return zoomLargerButton_.get(); }
  std::shared_ptr<TintedImageButton> helpButton() const { return helpButton_.get(); }
  std::shared_ptr<BasicBox> lineBelowTitle() const { return lineBelowTitle_.get(); }
  std::shared_ptr<BasicView> figureView() const { return figureView_.get(); }
  std::shared_ptr<BasicView> descriptionView() const { return descriptionView_.get(); }
  std::shared_ptr<NSSplitView> horizontalSplitView() const { return horizontalSplitView_.get(); }
  const std::shared_ptr<FigureViewViewController>& figureViewVC();
  const std::shared_ptr<FigureDescriptionViewController>& figureDescriptionVC();
  const std::shared_ptr<KeyboardHelpViewController>& helpVC();
  const std::shared_ptr<Popovers>& currentPopup() const { return currentPopup_; }

private:
  std::weak_ptr<FigureViewerViewController> weakSelf();
  NSStoryboard& figureViewerStoryboard();
  void bindControls();
  void closeWindow();
  void closeHelp();
  void updateTitle(const std::string& title);
  void showFigureDescription(const std::string& captionTitle, const std::string& captionBody,
                             const std::string& altText);
  void showFigure();
  void describeFigure(const FigureViewModel& figure);
  void loadFigureImage(const std::shared_ptr<FigureViewModel>& figure);
  void loadImageFromPath(const std::optional<JQBookLocation>& location, const std::string& path,
                         const std::string& altText);
  Task<> showLoadedImage(std::shared_ptr<JQImage> image, std::string altText, std::uint64_t request);
  bool canShowNext() const;
  bool canShowPrevious() const;

  std::shared_ptr<BasicView> theView_;
  std::shared_ptr<BasicView> titlebarView_;
  weak<BasicTextField> titleLabel_;
  weak<TintedImageButton> zoomSmallerButton_;
  weak<TintedImageButton> zoomLargerButton_;
  weak<TintedImageButton> helpButton_;
  weak<BasicBox> lineBelowTitle_;
  weak<BasicView> figureView_;
  weak<BasicView> descriptionView_;
  weak<NSSplitView> horizontalSplitView_;
  std::shared_ptr<NSStoryboard> figureViewerStoryboard_;
  std::shared_ptr<FigureViewViewController> figureViewVC_;
  std::shared_ptr<FigureDescriptionViewController> figureDescriptionVC_;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  std::vector<AnyCancellable> subscriptions_;
  std::shared_ptr<Popovers> currentPopup_;
  std::unique_ptr<UserState> userState_;
  std::shared_ptr<KeyboardHelpViewController> helpVC_;
  // Each image load's number: a completion whose number is no longer the latest is dropped.
  std::uint64_t loadRequest_ = 0;
};
