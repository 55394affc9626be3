#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BookContainerViewController;
class BookNavBarCoordinator;
class BookPanelsCoordinator;
class BookReaderDelegate;
class ContentSettingsViewController;
class LexivaneCoordinator;
class LibraryCoordinator;
class NSMenuItem;
class NSStoryboard;
class NSView;
class NavBarViewController;
class PopupWindows;
class PrintCoordinator;
class ReadAloudPopupWindow;
class ReaderCoordinator;
class ReaderPreferencesViewController;
class ReaderViewModel;
class SpeedViewController;
class TTSControlViewController;
class VoiceViewController;

// Read aloud in one reader: the floating player window (one for the whole
// application, in `ttsPopupWindow`), the read-aloud settings window with its Speed,
// Voice and Content Settings pages, reading from a chosen place, and the main menu's
// read-aloud items. Speech itself goes through the reader's read-aloud view model.
// Every collaborator is held weakly; one that is gone makes its step do nothing.
class ReadAloudCoordinator : public Coordinator,
                             public PopupsWillCloseProtocol,
                             public std::enable_shared_from_this<ReadAloudCoordinator> {
public:
  struct Partners {
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<NSView> parentView;
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    std::weak_ptr<NavBarViewController> navBarVC;
    std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
    std::weak_ptr<BookContainerViewController> bookContainer;
    std::weak_ptr<BookReaderDelegate> readerDelegate;
    std::weak_ptr<BookNavBarCoordinator> navBarCoordinator;
    std::weak_ptr<PrintCoordinator> printCoordinator;
    std::weak_ptr<LexivaneCoordinator> lexivaneCoordinator;
    std::optional<std::string> feedbackSurveyUrl;
    std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  };

  static constexpr double startDelay = 0.5;
  static constexpr CGFloat playerTopOffset = 100;
  static constexpr CGFloat settingsBelowPlayer = 308;

  // The one open player window of the application, if any.
  static std::shared_ptr<ReadAloudPopupWindow> ttsPopupWindow;

  explicit ReadAloudCoordinator(Partners partners);
  ~ReadAloudCoordinator() override;

  void start() override {}

  virtual NSStoryboard& readAloudStoryboard();
  virtual NSStoryboard& preferencesStoryboard();
  virtual const std::shared_ptr<SpeedViewController>& speedVC();
  // The kept Voice page, else a new one (not kept).
  virtual std::shared_ptr<VoiceViewController> makeVoiceVC();
  virtual const std::shared_ptr<ContentSettingsViewController>& ContentSettingsVC();
  virtual void createTTSControlVC();
  // Opens (true) or closes this reader's player window; the completion runs once open.
  virtual void showTTSControls(bool show, std::function<void()> completion = nullptr);
  virtual void showReadAloud();
  virtual void closeReadAloudForThisBook();
  virtual bool isActivelyReading();
  virtual bool isReading();
  virtual bool canSkip();
  virtual void skipForward();
  virtual void skipBack();
  virtual bool isRecenterHidden();
  virtual void recenter();
  virtual bool isEPUB();
  // Ends read aloud for this reader and closes its player.
  virtual void closeReadAloud();
  virtual void showReadAloudSettings();
  // Opens the player and, a moment later, reads from the location.
  virtual void showReadAloud(const JQBookLocation& then);
  // None without a reader view model.
  virtual std::optional<std::string> currentBookId() const;

  // The main menu's read-aloud items (action "handleReadAloudMenu:", tags 0 to 8), acted
  // on by the coordinator of the open player, else by this one.
  virtual void performReadAloudMenuItem(NSMenuItem& item);
  virtual bool validateReadAloudMenuItem(NSMenuItem& item);

  void popupWillClose() override;

  // Where a new player window of that size opens, in screen coordinates.
  NSRect playerFrame(NSSize size) const;

  const Partners& partners() const { return partners_; }
  const std::shared_ptr<TTSControlViewController>& ttsControlVC() const { return ttsControlVC_; }
  const std::shared_ptr<VoiceViewController>& voiceVC() const { return voiceVC_; }
  const std::shared_ptr<ReaderPreferencesViewController>& readerPreferencesVC() const { return readerPreferencesVC_; }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::string& feedbackSurveyUrl() const { return feedbackSurveyUrl_; }

private:
  // The coordinator whose player is open, else this one; none when the open player's
  // coordinator is gone.
  std::shared_ptr<ReadAloudCoordinator> menuTarget();
  void orderPlayerFront();

  Partners partners_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::string feedbackSurveyUrl_;
  std::shared_ptr<NSStoryboard> readAloudStoryboard_;
  std::shared_ptr<NSStoryboard> preferencesStoryboard_;
  std::shared_ptr<ReaderPreferencesViewController> readerPreferencesVC_;
  std::shared_ptr<SpeedViewController> speedVC_;
  std::shared_ptr<VoiceViewController> voiceVC_;
  std::shared_ptr<ContentSettingsViewController> contentSettingsVC_;
  std::shared_ptr<TTSControlViewController> ttsControlVC_;
};
