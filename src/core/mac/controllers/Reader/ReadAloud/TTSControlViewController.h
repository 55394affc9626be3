#pragma once

#include "core/mac/controllers/Reader/Book/BookMenuViewController.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicView;
class BookContainerViewController;
class BookReaderDelegate;
class NSImage;
class NSLayoutConstraint;
class ReadAloudViewModel;

// The read-aloud player bar in the floating player window: speed, skip back,
// play/pause, skip forward and settings, and under them the recenter row (Recenter and
// Read from here) that slides in while the page no longer follows the speech. It only
// passes each control on to the read-aloud view model or its coordinator and follows
// the view model's state. As the reader's menu target it keeps the reader's commands
// working while the player is key; Close ends read aloud instead of closing the book.
// Scene "TTSControlViewController" of the "ReadAloud" storyboard. Main thread.
class TTSControlViewController : public BookMenuViewController {
public:
  static constexpr CGFloat recenterHiddenConstraint = 16.0;
  static constexpr CGFloat recenterShownConstraint = 56.0;
  static constexpr double showRecenterDelay = 0.3;
  static constexpr double recenterAnimation = 0.5;
  static constexpr double rowWantedThrottle = 0.2;
  static constexpr CGFloat barWidth = 330;

  explicit TTSControlViewController(const NSCoder& coder);
  ~TTSControlViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void setUpImages();
  virtual void updatePlayPauseButton();
  virtual void bindButtons();
  virtual void recenter();
  virtual void bindScrollState();
  virtual void bindReadingState();
  virtual void populate(const std::shared_ptr<ReadAloudCoordinator>& readAloudCoordinator,
                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                        const std::shared_ptr<NavBarViewController>& navBarVC,
                        const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                        const std::shared_ptr<BookNavBarCoordinator>& bookNavBarCoordinator,
                        const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                        const std::shared_ptr<BookContainerViewController>& bookContainer,
                        const std::shared_ptr<PrintCoordinator>& printCoordinator,
                        const std::shared_ptr<LexivaneCoordinator>& lexivaneCoordinator,
                        const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual void resetHasPlayed();
  virtual bool isActivelyReading();
  virtual bool canSkip();
  virtual void clickSkipForward();
  virtual void clickSkipBack();
  virtual bool isRecenterHidden();
  virtual void clickRecenter();
  virtual void setRecenterShown(bool show, bool animated);
  // Sizes the bar, and its window below the window's top edge, for the row's state.
  void fitHeight(CGFloat bottomConstant);
  // Makes play/pause the first responder of a key window.
  void focusPlayPause();
  // The target of the delayed showing of the recenter row.
  void delayedShowRecenter();

  void close(const std::any& sender) override;
  void handleReadAloudMenu(const std::any& sender) override;
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // "1.0x", "1.2x" for 1.25 (one digit, half to even, the locale's separator).
  static std::string speedTitle(CGFloat speed);
  // Mirrored in a right-to-left interface: the title of |4.5 - speed|.
  static std::string speedTitle(CGFloat speed, bool mirrored);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> speedButton() const { return speedButton_.get(); }
  std::shared_ptr<BasicButton> skipBackButton() const { return skipBackButton_.get(); }
  std::shared_ptr<BasicButton> playPauseButton() const { return playPauseButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> playPauseBottomConstraint() const { return playPauseBottomConstraint_.get(); }
  std::shared_ptr<BasicButton> skipForwardButton() const { return skipForwardButton_.get(); }
  std::shared_ptr<BasicButton> settingsButton() const { return settingsButton_.get(); }
  std::shared_ptr<BasicView> buttonsView() const { return buttonsView_.get(); }
  std::shared_ptr<BasicButton> recenterButton() const { return recenterButton_.get(); }
  std::shared_ptr<BasicBox> dividerLine() const { return dividerLine_.get(); }
  std::shared_ptr<BasicButton> readFromHereButton() const { return readFromHereButton_.get(); }
  bool hasPlayed() const { return hasPlayed_; }
  const std::shared_ptr<NSImage>& playImage() const { return playImage_; }
  const std::shared_ptr<NSImage>& pauseImage() const { return pauseImage_; }

private:
  std::weak_ptr<TTSControlViewController> weakSelf();
  std::shared_ptr<ReadAloudViewModel> readAloudViewModel() const;
  void scheduleShowRecenter();

  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> speedButton_;
  weak<BasicButton> skipBackButton_;
  weak<BasicButton> playPauseButton_;
  weak<NSLayoutConstraint> playPauseBottomConstraint_;
  weak<BasicButton> skipForwardButton_;
  weak<BasicButton> settingsButton_;
  weak<BasicView> buttonsView_;
  weak<BasicButton> recenterButton_;
  weak<BasicBox> dividerLine_;
  weak<BasicButton> readFromHereButton_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ReadAloudCoordinator> readAloudCoordinator_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<BookContainerViewController> bookContainerVCDelegate_;
  bool readAloudActivelyReading_ = false;
  std::shared_ptr<NSImage> playImage_;
  std::shared_ptr<NSImage> pauseImage_;
  bool hasPlayed_ = false;
  std::vector<AnyCancellable> subscriptions_;
  // Sizes the bar through fitHeight rather than the layout engine, which the buttons'
  // fixed frames would contradict.
  std::shared_ptr<NSLayoutConstraint> bottomConstraint_;
};
