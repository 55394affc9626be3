#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/controllers/Reader/ReadAloud/SpeedViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"
#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"

namespace {

constexpr const char* readAloudMenuAction = "handleReadAloudMenu:";

enum MenuTag : long {
  openPlayer = 0,
  playPause = 1,
  turnOff = 2,
  skipForwardTag = 3,
  skipBackTag = 4,
  recenterTag = 5,
  faster = 6,
  slower = 7,
  settings = 8,
};

} // namespace

std::shared_ptr<ReadAloudPopupWindow> ReadAloudCoordinator::ttsPopupWindow;

ReadAloudCoordinator::ReadAloudCoordinator(Partners partners)
    : partners_(std::move(partners)), feedbackSurveyUrl_(partners_.feedbackSurveyUrl.value_or(""))
{
}

ReadAloudCoordinator::~ReadAloudCoordinator() = default;

NSStoryboard& ReadAloudCoordinator::readAloudStoryboard()
{
  if (!readAloudStoryboard_)
    readAloudStoryboard_ = make<NSStoryboard>("ReadAloud");
  return *readAloudStoryboard_;
}

NSStoryboard& ReadAloudCoordinator::preferencesStoryboard()
{
  if (!preferencesStoryboard_)
    preferencesStoryboard_ = make<NSStoryboard>("Preferences");
  return *preferencesStoryboard_;
}

const std::shared_ptr<SpeedViewController>& ReadAloudCoordinator::speedVC()
{
  if (!speedVC_) {
    speedVC_ = instantiateControllerOrFail<SpeedViewController>(readAloudStoryboard());
    speedVC_->loadViewIfNeeded();
    speedVC_->populate(partners_.readerViewModel.lock());
  }
  return speedVC_;
}

std::shared_ptr<VoiceViewController> ReadAloudCoordinator::makeVoiceVC()
{
  if (voiceVC_)
    return voiceVC_;
  auto page = instantiateControllerOrFail<VoiceViewController>(readAloudStoryboard());
  page->loadViewIfNeeded();
  page->populate(partners_.readerViewModel.lock());
  return page;
}

const std::shared_ptr<ContentSettingsViewController>& ReadAloudCoordinator::ContentSettingsVC()
{
  if (!contentSettingsVC_) {
    contentSettingsVC_ = instantiateControllerOrFail<ContentSettingsViewController>(readAloudStoryboard());
    contentSettingsVC_->loadViewIfNeeded();
    contentSettingsVC_->populate(partners_.readerViewModel.lock(), isEPUB(), feedbackSurveyUrl_);
  }
  return contentSettingsVC_;
}

void ReadAloudCoordinator::createTTSControlVC()
{
  auto bar = instantiateControllerOrFail<TTSControlViewController>(readAloudStoryboard());
  bar->loadViewIfNeeded();
  bar->populate(weak_from_this().lock(), partners_.readerViewModel.lock(), partners_.readerCoordinator.lock(),
                partners_.navBarVC.lock(), partners_.bookPanelsCoordinator.lock(),
                partners_.navBarCoordinator.lock(), partners_.readerDelegate.lock(), partners_.bookContainer.lock(),
                partners_.printCoordinator.lock(), partners_.lexivaneCoordinator.lock(),
                partners_.libraryCoordinator.lock());
  ttsControlVC_ = std::move(bar);
}

NSRect ReadAloudCoordinator::playerFrame(NSSize size) const
{
  std::shared_ptr<NSWindow> reference;
  if (const auto parent = partners_.parentView.lock())
    reference = parent->window();
  if (!reference) {
    const auto windows = NSApp->windows();
    if (!windows.empty())
      reference = windows.front();
  }
  NSPoint origin{100, 100};
  if (reference) {
    const auto frame = reference->frame();
    origin = {frame.minX() + (frame.width() - size.width) * 0.5, frame.maxY() - size.height - playerTopOffset};
  }
  return {origin, size};
}

void ReadAloudCoordinator::orderPlayerFront()
{
  const auto controller = ttsPopupWindow ? ttsPopupWindow->windowController() : nullptr;
  if (const auto window = controller ? controller->window() : nullptr)
    window->orderFrontRegardless();
}

void ReadAloudCoordinator::showTTSControls(bool show, std::function<void()> completion)
{
  assertMainThread("ReadAloudCoordinator.showTTSControls");
  if (!show) {
    ttsControlVC_.reset();
    if (ttsPopupWindow && ttsPopupWindow->isShowingBook(currentBookId())) {
      const auto window = ttsPopupWindow;
      window->willCloseDelegate.reset();
      window->close();
      ttsPopupWindow.reset();
    }
    if (completion)
      completion();
    return;
  }
  if (!ttsControlVC_)
    createTTSControlVC();
  if (!ttsControlVC_)
    return;
  if (ttsPopupWindow) {
    if (ttsPopupWindow->isShowingBook(currentBookId())) {
      orderPlayerFront();
      if (completion)
        completion();
      return;
    }
    // The other book's coordinator hears of it and ends its read aloud.
    const auto other = ttsPopupWindow;
    other->close();
  }
  const auto frame = playerFrame(ttsControlVC_->view()->frame().size);
  ttsControlVC_->resetHasPlayed();
  auto window = std::make_shared<ReadAloudPopupWindow>(PopupWindowStyle::topMost, ttsControlVC_,
                                                       NSLocalizedString("tts_controls_title"), nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, std::nullopt, frame, std::nullopt);
  window->readAloudCoordinator = weak_from_this();
  window->ttsControlVC = ttsControlVC_;
  ttsPopupWindow = window;
  window->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(shared_from_this());
  window->show();
  // The frame was made for the bar alone; the window's title bar takes its share.
  if (const auto constraint = ttsControlVC_->playPauseBottomConstraint())
    ttsControlVC_->fitHeight(constraint->constant());
  if (completion)
    completion();
}

void ReadAloudCoordinator::showReadAloud()
{
  assertMainThread("ReadAloudCoordinator.showReadAloud");
  if (ttsPopupWindow) {
    if (ttsPopupWindow->isShowingBook(currentBookId())) {
      orderPlayerFront();
      return;
    }
    if (const auto other = ttsPopupWindow->readAloudCoordinator.lock())
      other->closeReadAloud();
  }
  if (const auto reader = partners_.readerViewModel.lock())
    reader->_ttsIsOn.accept(true);
  showTTSControls(true, [weak = weak_from_this()] {
    const auto self = weak.lock();
    if (self && self->ttsControlVC_)
      self->ttsControlVC_->focusPlayPause();
  });
}

void ReadAloudCoordinator::showReadAloud(const JQBookLocation& then)
{
  assertMainThread("ReadAloudCoordinator.showReadAloud(then:)");
  auto self = shared_from_this();
  showTTSControls(true, [self, then] {
    DispatchQueue::main().asyncAfter(startDelay, [self, then] {
      // The player may have closed, or another book's taken its place, meanwhile:
      // speech without a player could not be stopped.
      const auto window = ttsPopupWindow;
      if (!window || window->readAloudCoordinator.lock() != self)
        return;
      if (const auto reader = self->partners_.readerViewModel.lock()) {
        reader->_ttsIsOn.accept(true);
        const auto readAloud = reader->readAloudViewModel();
        readAloud->readAloud(then);
      }
    });
    if (self->ttsControlVC_)
      self->ttsControlVC_->focusPlayPause();
  });
}

void ReadAloudCoordinator::closeReadAloud()
{
  assertMainThread("ReadAloudCoordinator.closeReadAloud");
  // Kept for the call: the reader lets go of its read aloud while it is turned off.
  const auto keep = shared_from_this();
  if (const auto reader = partners_.readerViewModel.lock()) {
    const auto readAloud = reader->readAloudViewModel();
    readAloud->turnOffReadAloud();
  }
  showTTSControls(false);
  closeReadAloudForThisBook();
  if (voiceVC_)
    voiceVC_->unbind();
  voiceVC_.reset();
}

void ReadAloudCoordinator::closeReadAloudForThisBook()
{
  if (!ttsPopupWindow || !ttsPopupWindow->isShowingBook(currentBookId()))
    return;
  if (const auto owner = ttsPopupWindow->readAloudCoordinator.lock())
    owner->closeReadAloud();
}

void ReadAloudCoordinator::popupWillClose()
{
  closeReadAloud();
  ttsPopupWindow.reset();
}

bool ReadAloudCoordinator::isActivelyReading() { return ttsControlVC_ && ttsControlVC_->isActivelyReading(); }

bool ReadAloudCoordinator::isReading()
{
  const auto reader = partners_.readerViewModel.lock();
  return reader && reader->readAloudViewModel()->isReading.value();
}

bool ReadAloudCoordinator::canSkip() { return ttsControlVC_ && ttsControlVC_->canSkip(); }

void ReadAloudCoordinator::skipForward()
{
  if (ttsControlVC_)
    ttsControlVC_->clickSkipForward();
}

void ReadAloudCoordinator::skipBack()
{
  if (ttsControlVC_)
    ttsControlVC_->clickSkipBack();
}

bool ReadAloudCoordinator::isRecenterHidden() { return !ttsControlVC_ || ttsControlVC_->isRecenterHidden(); }

void ReadAloudCoordinator::recenter()
{
  if (ttsControlVC_)
    ttsControlVC_->clickRecenter();
}

bool ReadAloudCoordinator::isEPUB()
{
  const auto reader = partners_.readerViewModel.lock();
  return reader && reader->bookViewModel->book()->contentKind() == JQContentKindEnum::epub;
}

std::optional<std::string> ReadAloudCoordinator::currentBookId() const
{
  const auto reader = partners_.readerViewModel.lock();
  if (!reader)
    return std::nullopt;
  return reader->bookViewModel->book()->id();
}

void ReadAloudCoordinator::showReadAloudSettings()
{
  assertMainThread("ReadAloudCoordinator.showReadAloudSettings");
  if (currentPopup_) {
    const auto previous = currentPopup_;
    previous->close();
  }
  const std::vector<std::string> titles{NSLocalizedString("Speed"), NSLocalizedString("Voice"),
                                        NSLocalizedString("Content Settings")};
  voiceVC_ = makeVoiceVC();
  const std::vector<std::shared_ptr<NSViewController>> pages{speedVC(), voiceVC_, ContentSettingsVC()};
  readerPreferencesVC_.reset();
  readerPreferencesVC_ = instantiateControllerOrFail<ReaderPreferencesViewController>(preferencesStoryboard());
  readerPreferencesVC_->loadViewIfNeeded();
  readerPreferencesVC_->populate(titles, std::nullopt, pages, {nullptr, nullptr, nullptr},
                                 static_cast<ReaderPreferencesTab>(0), false);
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::modal, readerPreferencesVC_,
                                                 NSLocalizedString("read_aloud_settings_screen_title"));
  // The popup may close during a modal showing; keep it for the call.
  const auto popup = currentPopup_;
  std::shared_ptr<NSWindow> player;
  if (ttsPopupWindow) {
    if (const auto bar = ttsPopupWindow->ttsControlVC.lock())
      player = bar->view()->window();
  }
  if (player) {
    const auto frame = player->frame();
    popup->showAt({frame.midX() - readerPreferencesVC_->view()->frame().width() * 0.5,
                   frame.minY() - settingsBelowPlayer});
  } else {
    popup->show();
  }
}

std::shared_ptr<ReadAloudCoordinator> ReadAloudCoordinator::menuTarget()
{
  if (ttsPopupWindow)
    return ttsPopupWindow->readAloudCoordinator.lock();
  return shared_from_this();
}

void ReadAloudCoordinator::performReadAloudMenuItem(NSMenuItem& item)
{
  assertMainThread("ReadAloudCoordinator.performReadAloudMenuItem");
  if (item.action() != readAloudMenuAction || item.tag() < openPlayer || item.tag() > settings)
    return;
  const auto target = menuTarget();
  if (!target)
    return;
  if (item.tag() == openPlayer) {
    target->showReadAloud();
    return;
  }
  if (!ttsPopupWindow)
    return;
  switch (item.tag()) {
  case playPause:
    if (const auto bar = ttsPopupWindow->ttsControlVC.lock()) {
      if (const auto button = bar->playPauseButton())
        button->performClick(std::static_pointer_cast<NSObject>(bar));
    }
    break;
  case turnOff:
    target->closeReadAloud();
    break;
  case skipForwardTag:
    target->skipForward();
    break;
  case skipBackTag:
    target->skipBack();
    break;
  case recenterTag:
    target->recenter();
    break;
  case faster:
  case slower:
    if (const auto reader = target->partners_.readerViewModel.lock()) {
      const auto readAloud = reader->readAloudViewModel();
      item.tag() == faster ? readAloud->increaseSpeed() : readAloud->decreaseSpeed();
    }
    break;
  case settings:
    target->showReadAloudSettings();
    break;
  default:
    break;
  }
}

bool ReadAloudCoordinator::validateReadAloudMenuItem(NSMenuItem& item)
{
  assertMainThread("ReadAloudCoordinator.validateReadAloudMenuItem");
  if (item.action() != readAloudMenuAction || item.tag() < openPlayer || item.tag() > settings)
    return false;
  const auto target = menuTarget();
  if (!target)
    return false;
  const bool open = ttsPopupWindow != nullptr;
  switch (item.tag()) {
  case openPlayer:
    return true;
  // The player and its bar are asked before isReading, which would make a view model.
  case playPause:
    item.setTitle(open && target->isActivelyReading() && target->isReading()
                      ? NSLocalizedString("pause_read_aloud_label")
                      : NSLocalizedString("play_read_aloud_label"));
    return open;
  case turnOff:
    return open && target->isReading();
  case skipForwardTag:
  case skipBackTag:
    return open && target->canSkip() && target->isReading();
  case recenterTag:
    return open && !target->isRecenterHidden() && target->isReading();
  case faster:
  case slower: {
    if (!open)
      return false;
    const auto reader = target->partners_.readerViewModel.lock();
    if (!reader)
      return true;
    const auto readAloud = reader->readAloudViewModel();
    return item.tag() == faster ? readAloud->canIncreaseSpeed() : readAloud->canDecreaseSpeed();
  }
  case settings:
    return open;
  default:
    return false;
  }
}
