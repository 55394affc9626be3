#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"

#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Throttle.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr CGFloat top = 16;
constexpr CGFloat playSize = 48;
constexpr CGFloat smallSize = 32;
constexpr CGFloat rowHeight = 32;
constexpr unsigned stayAtTop = NSAutoresizingMaskOptions::minYMargin;

std::shared_ptr<NSMenuItem> menuItemOf(const std::any& sender)
{
  if (const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&sender))
    return std::dynamic_pointer_cast<NSMenuItem>(*object);
  if (const auto* item = std::any_cast<std::shared_ptr<NSMenuItem>>(&sender))
    return *item;
  return nullptr;
}

// A frame given from the top of a bar of that height.
NSRect fromTop(CGFloat height, CGFloat x, CGFloat y, CGFloat width, CGFloat h) { return {x, height - y - h, width, h}; }

std::shared_ptr<BasicButton> addButton(const std::shared_ptr<NSView>& parent, NSRect frame)
{
  auto button = make<BasicButton>(frame);
  button->setBordered(false);
  button->setImagePosition(NSCellImagePosition::imageOnly);
  button->setAutoresizingMask({stayAtTop});
  parent->addSubview(button);
  return button;
}

} // namespace

TTSControlViewController::TTSControlViewController(const NSCoder& coder)
    : BookMenuViewController(coder), playImage_(NSImage::imageNamed("tts_play")),
      pauseImage_(NSImage::imageNamed("tts_pause"))
{
}

TTSControlViewController::~TTSControlViewController()
{
  NSObject::cancelPreviousPerformRequests(this);
}

std::weak_ptr<TTSControlViewController> TTSControlViewController::weakSelf()
{
  return std::static_pointer_cast<TTSControlViewController>(shared_from_this());
}

// From the top: the speed button, skip back, play/pause, skip forward and settings in
// one row; under them the strip of the recenter row with its two buttons and divider.
void TTSControlViewController::loadView()
{
  const CGFloat height = top + playSize + recenterShownConstraint;
  auto root = make<BasicView>(NSRect{0, 0, barWidth, height});
  const CGFloat middle = top + playSize * 0.5;
  auto speed = addButton(root, fromTop(height, 16, middle - 16, 56, 32));
  speed->setImagePosition(NSCellImagePosition::noImage);
  speedButton_ = speed;
  skipBackButton_ = addButton(root, fromTop(height, 101, middle - smallSize * 0.5, smallSize, smallSize));
  playPauseButton_ = addButton(root, fromTop(height, (barWidth - playSize) * 0.5, top, playSize, playSize));
  skipForwardButton_ = addButton(root, fromTop(height, barWidth - 101 - smallSize, middle - smallSize * 0.5, smallSize,
                                               smallSize));
  settingsButton_ = addButton(root, fromTop(height, barWidth - 16 - smallSize, middle - smallSize * 0.5, smallSize,
                                            smallSize));
  auto strip = make<BasicView>(fromTop(height, 16, top + playSize + 12, barWidth - 32, rowHeight));
  strip->setAutoresizingMask({stayAtTop});
  root->addSubview(strip);
  buttonsView_ = strip;
  const CGFloat half = (barWidth - 32) * 0.5;
  auto recenter = make<BasicButton>(NSRect{0, 0, half - 1, rowHeight});
  strip->addSubview(recenter);
  recenterButton_ = recenter;
  auto divider = make<BasicBox>(NSRect{half - 0.5, 6, 1, rowHeight - 12});
  divider->setBoxType(NSBoxType::separator);
  strip->addSubview(divider);
  dividerLine_ = divider;
  auto fromHere = make<BasicButton>(NSRect{half + 1, 0, half - 1, rowHeight});
  strip->addSubview(fromHere);
  readFromHereButton_ = fromHere;
  // The bar ends this far below play/pause: 16 without the recenter row, 56 with it.
  auto bottom = root->bottomAnchor().constraintEqualTo(playPauseButton_.get()->bottomAnchor(), recenterHiddenConstraint);
  playPauseBottomConstraint_ = bottom;
  bottomConstraint_ = bottom;
  theView_ = root;
  setView(root);
}

void TTSControlViewController::viewDidLoad()
{
  assertMainThread("TTSControlViewController.viewDidLoad");
  BookMenuViewController::viewDidLoad();
  updatePlayPauseButton();
  theView_->setBackgroundColor(paletteDefaultBackground());
  const auto speed = speedButton_.get();
  speed->setupPlainTextButton("1.0x", paletteLibrarySelectTabColor(), systemFont13Medium(), paletteAllOnes());
  speed->setBorderColor(paletteDeleteBackground());
  buttonsView_.get()->setBackgroundColor(paletteAllOnes());
  recenterButton_.get()->setupPlainTextButton(NSLocalizedString("Recenter"), paletteLinkText(), systemFont13Medium(),
                                              paletteAllOnes());
  readFromHereButton_.get()->setupPlainTextButton(NSLocalizedString("read_from_here_label"), paletteLinkText(),
                                                  systemFont13Medium(), paletteAllOnes());
  setUpImages();
  setRecenterShown(false, false);

  skipBackButton_.get()->setToolTip(NSLocalizedString("Skip back a block of text"));
  skipBackButton_.get()->setAccessibilityLabel(NSLocalizedString("read_aloud_skip_back"));
  skipForwardButton_.get()->setToolTip(NSLocalizedString("Skip this block of text"));
  skipForwardButton_.get()->setAccessibilityLabel(NSLocalizedString("read_aloud_skip_forward"));
  const auto settings = settingsButton_.get();
  settings->setToolTip(NSLocalizedString("read_aloud_settings_screen_title"));
  settings->setAccessibilityLabel(NSLocalizedString("read_aloud_settings_screen_title"));
  settings->setAccessibilityHelp(std::nullopt);
  recenterButton_.get()->setToolTip(NSLocalizedString("Tap here to re-center your screen with the audio"));
  recenterButton_.get()->setAccessibilityLabel(NSLocalizedString("Recenter"));

  speed->setToolTip(String::format(NSLocalizedString("Reading Speed: %@"), std::string("1.0x")));
  speed->setAccessibilityRole(NSAccessibilityStaticTextRole);
  speed->setCornerRadius(16);
  speed->setBorderWidth(2);

  buttonsView_.get()->setAcceptsFirst(false);
  dividerLine_.get()->setAcceptsFirst(false);
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{buttonsView_.get(), recenterButton_.get(),
                                                               readFromHereButton_.get(), dividerLine_.get()})
    view->setHidden(true);
}

void TTSControlViewController::setUpImages()
{
  playImage_ = tinted(NSImage::imageNamed("tts_play"), paletteBrighterText());
  pauseImage_ = tinted(NSImage::imageNamed("tts_pause"), paletteBrighterText());
  playPauseButton_.get()->setImage(readAloudActivelyReading_ ? pauseImage_ : playImage_);
  skipBackButton_.get()->setImage(tinted(NSImage::imageNamed("IconsMiscellaneousrefresh Back"), paletteBrighterText()));
  skipForwardButton_.get()->setImage(tinted(NSImage::imageNamed("IconsMiscellaneousrefresh"), paletteBrighterText()));
  settingsButton_.get()->setImage(tinted(NSImage::imageNamed("IconsSettingsgear"), paletteBrighterText()));
}

void TTSControlViewController::updatePlayPauseButton()
{
  const auto button = playPauseButton_.get();
  if (!button)
    return;
  if (readAloudActivelyReading_) {
    button->setImage(pauseImage_);
    button->setToolTip(NSLocalizedString("pause_read_aloud_hint"));
    button->setAccessibilityLabel(NSLocalizedString("Pause"));
    hasPlayed_ = true;
  } else {
    button->setImage(playImage_);
    button->setToolTip(NSLocalizedString("play_read_aloud_hint"));
    button->setAccessibilityLabel(NSLocalizedString("Play"));
  }
}

void TTSControlViewController::populate(const std::shared_ptr<ReadAloudCoordinator>& readAloudCoordinator,
                                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                        const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                        const std::shared_ptr<NavBarViewController>& navBarVC,
                                        const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                        const std::shared_ptr<BookNavBarCoordinator>& bookNavBarCoordinator,
                                        const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                                        const std::shared_ptr<BookContainerViewController>& bookContainer,
                                        const std::shared_ptr<PrintCoordinator>& printCoordinator,
                                        const std::shared_ptr<LexivaneCoordinator>& lexivaneCoordinator,
                                        const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("TTSControlViewController.populate");
  readAloudCoordinator_ = readAloudCoordinator;
  readerViewModel_ = readerViewModel;
  readerCoordinator_ = readerCoordinator;
  bookReaderDelegate_ = bookReaderDelegate;
  bookContainerVCDelegate_ = bookContainer;
  setRecenterShown(false, false);
  Collaborators collaborators;
  collaborators.readerCoordinator = readerCoordinator;
  collaborators.preferencesCoordinator = this->collaborators().preferencesCoordinator;
  collaborators.highlightersCoordinator = this->collaborators().highlightersCoordinator;
  collaborators.navBarVC = navBarVC;
  collaborators.bookPanelsCoordinator = bookPanelsCoordinator;
  collaborators.bookNavBarCoordinator = bookNavBarCoordinator;
  collaborators.printCoordinator = printCoordinator;
  collaborators.readAloudCoordinator = readAloudCoordinator;
  collaborators.readerViewModel = readerViewModel;
  collaborators.lexivaneCoordinator = lexivaneCoordinator;
  collaborators.libraryCoordinator = libraryCoordinator;
  BookMenuViewController::populate(collaborators);
  bindButtons();
  bindScrollState();
  bindReadingState();
}

std::shared_ptr<ReadAloudViewModel> TTSControlViewController::readAloudViewModel() const
{
  const auto reader = readerViewModel_.lock();
  return reader ? reader->readAloudViewModel() : nullptr;
}

void TTSControlViewController::bindButtons()
{
  subscriptions_.clear();
  const auto self = weakSelf();
  const auto showSettings = [](TTSControlViewController& bar) {
    if (const auto coordinator = bar.readAloudCoordinator_.lock())
      coordinator->showReadAloudSettings();
  };
  const auto onReadAloud = [](void (ReadAloudViewModel::*command)()) {
    return [command](TTSControlViewController& bar) {
      if (const auto readAloud = bar.readAloudViewModel())
        ((*readAloud).*command)();
    };
  };
  subscriptions_.push_back(settingsButton_.get()->pressed().sink(self, showSettings));
  subscriptions_.push_back(speedButton_.get()->pressed().sink(self, showSettings));
  subscriptions_.push_back(
      recenterButton_.get()->pressed().sink(self, [](TTSControlViewController& bar) { bar.recenter(); }));
  subscriptions_.push_back(
      skipBackButton_.get()->pressed().sink(self, onReadAloud(&ReadAloudViewModel::jumpBackButtonTapHandler)));
  subscriptions_.push_back(
      playPauseButton_.get()->pressed().sink(self, onReadAloud(&ReadAloudViewModel::playPauseButtonTapHandler)));
  subscriptions_.push_back(
      skipForwardButton_.get()->pressed().sink(self, onReadAloud(&ReadAloudViewModel::jumpForwardButtonTapHandler)));
  subscriptions_.push_back(
      readFromHereButton_.get()->pressed().sink(self, onReadAloud(&ReadAloudViewModel::readFromHere)));
  subscriptions_.push_back(theView_->didChangeEffectiveAppearance().sink(
      self, [](TTSControlViewController& bar) { bar.setUpImages(); }));
}

void TTSControlViewController::recenter()
{
  setRecenterShown(false, true);
  if (const auto readAloud = readAloudViewModel())
    readAloud->recenter();
}

void TTSControlViewController::fitHeight(CGFloat bottomConstant)
{
  // The window's frame may have been made for the bar alone, its title bar then
  // squeezing the bar: the difference to the bar's height is what the window lacks.
  const CGFloat height = top + playSize + bottomConstant;
  const auto window = theView_->window();
  if (window)
    window->contentView()->layoutSubtreeIfNeeded();
  const auto frame = theView_->frame();
  const CGFloat delta = height - frame.height();
  if (delta == 0)
    return;
  theView_->setFrameSize({frame.width(), height});
  if (window) {
    auto windowFrame = window->frame();
    windowFrame.origin.y -= delta;
    windowFrame.size.height += delta;
    window->setFrame(windowFrame);
  }
}

void TTSControlViewController::setRecenterShown(bool show, bool animated)
{
  if (!show)
    NSObject::cancelPreviousPerformRequests(this);
  const auto constraint = playPauseBottomConstraint_.get();
  if (!constraint)
    return;
  const CGFloat target = show ? recenterShownConstraint : recenterHiddenConstraint;
  const std::vector<std::shared_ptr<NSView>> row{buttonsView_.get(), recenterButton_.get(), dividerLine_.get(),
                                                 readFromHereButton_.get()};
  if (show)
    fitHeight(target);
  if (animated && constraint->constant() != target) {
    NSAnimationContext::runAnimationGroup(
        [&](NSAnimationContext& context) {
          context.setDuration(recenterAnimation);
          for (const auto& view : row)
            if (view)
              view->animator().setHidden(!show);
          constraint->animator().setConstant(target);
        },
        [] {});
  } else {
    for (const auto& view : row)
      if (view)
        view->setHidden(!show);
    constraint->setConstant(target);
  }
  if (!show)
    fitHeight(target);
}

void TTSControlViewController::delayedShowRecenter() { setRecenterShown(true, true); }

void TTSControlViewController::scheduleShowRecenter()
{
  const auto constraint = playPauseBottomConstraint_.get();
  if (!constraint || constraint->constant() == recenterShownConstraint)
    return;
  NSObject::perform(shared_from_this(), "delayedShowRecenter", showRecenterDelay,
                    [weak = weakSelf()] {
                      if (const auto bar = weak.lock())
                        bar->delayedShowRecenter();
                    });
}

void TTSControlViewController::bindScrollState()
{
  const auto delegate = bookReaderDelegate_.lock();
  const auto reader = readerViewModel_.lock();
  const auto container = bookContainerVCDelegate_.lock();
  if (!delegate || !reader || !container)
    return;
  const auto readAloud = reader->readAloudViewModel();
  readAloud->bindReaderEvents(delegate->willBeginScrollZoom(), delegate->swipedToChangePage(),
                              container->willBeginScrollDragging.eraseToAnyPublisher(),
                              container->didEndScrollDragging.eraseToAnyPublisher(), delegate->locationDidChange());
  subscriptions_.push_back(
      combineLatest(readAloud->automaticallyScrolls.publisher(), readAloud->scrollingState.publisher(),
                    readAloud->initialBehavior.publisher())
          .map([](const std::tuple<bool, ReadAloudViewModel::ScrollingState, bool>& state) {
            const auto& [following, scrolling, initial] = state;
            if (initial)
              return false;
            return scrolling ? !scrolling->second : !following;
          })
          .removeDuplicates()
          .throttle(rowWantedThrottle, true)
          .sink(weakSelf(), [](TTSControlViewController& bar, bool wanted) {
            wanted ? bar.scheduleShowRecenter() : bar.setRecenterShown(false, false);
          }));
  subscriptions_.push_back(readAloud->readingSpeed.publisher().sink(weakSelf(), [](TTSControlViewController& bar,
                                                                                   CGFloat speed) {
    const auto title = speedTitle(speed, false);
    const auto button = bar.speedButton_.get();
    // A plain title, in the button's font and the control text colour.
    button->setTitle(title);
    button->setToolTip(String::format(NSLocalizedString("Reading Speed: %@"), title));
  }));
}

void TTSControlViewController::bindReadingState()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto readAloud = reader->readAloudViewModel();
  subscriptions_.push_back(readAloud->isReading.publisher().sink(weakSelf(), [](TTSControlViewController& bar,
                                                                                bool reading) {
    bar.readAloudActivelyReading_ = reading;
    bar.updatePlayPauseButton();
  }));
  // Nothing pretends to play: the play button is back and the person is told why. The
  // sheet waits for its answer, so it opens after the speech callback has returned.
  subscriptions_.push_back(readAloud->soundUnavailable.sink([] {
    DispatchQueue::main().async([] {
      presentError(NSLocalizedString("Read Aloud cannot play"),
                   NSLocalizedString("No sound output was found. Connect speakers or headphones and try again."));
    });
  }));
  subscriptions_.push_back(readAloud->automaticallyScrolls.publisher().sink(
      weakSelf(), [](TTSControlViewController& bar, bool following) {
        if (!bar.hasPlayed_)
          return;
        following ? bar.setRecenterShown(false, true) : bar.scheduleShowRecenter();
      }));
}

void TTSControlViewController::resetHasPlayed() { hasPlayed_ = false; }

bool TTSControlViewController::isActivelyReading() { return readAloudActivelyReading_; }

bool TTSControlViewController::canSkip()
{
  const auto back = skipBackButton_.get();
  const auto forward = skipForwardButton_.get();
  return back && forward && back->isEnabled() && forward->isEnabled();
}

void TTSControlViewController::clickSkipForward() { skipForwardButton_.get()->performClick(shared_from_this()); }

void TTSControlViewController::clickSkipBack() { skipBackButton_.get()->performClick(shared_from_this()); }

bool TTSControlViewController::isRecenterHidden() { return buttonsView_.get()->isHidden(); }

void TTSControlViewController::clickRecenter() { recenterButton_.get()->performClick(shared_from_this()); }

void TTSControlViewController::focusPlayPause()
{
  const auto button = playPauseButton_.get();
  const auto window = button ? button->window() : nullptr;
  if (!window)
    return;
  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(button);
}

void TTSControlViewController::close(const std::any&)
{
  if (const auto coordinator = readAloudCoordinator_.lock())
    coordinator->closeReadAloud();
}

void TTSControlViewController::handleReadAloudMenu(const std::any& sender)
{
  const auto item = menuItemOf(sender);
  if (!item || !readerCoordinator_.lock())
    return;
  if (const auto coordinator = readAloudCoordinator_.lock())
    coordinator->performReadAloudMenuItem(*item);
}

std::optional<bool> TTSControlViewController::validateMenuItem(NSMenuItem& item)
{
  if (item.action() == "handleReadAloudMenu:" && readerCoordinator_.lock()) {
    const auto coordinator = readAloudCoordinator_.lock();
    return coordinator && coordinator->validateReadAloudMenuItem(item);
  }
  return BookMenuViewController::validateMenuItem(item);
}

std::string TTSControlViewController::speedTitle(CGFloat speed)
{
  NumberFormatter formatter;
  formatter.numberStyle = NumberFormatter::Style::decimal;
  formatter.minimumFractionDigits = 1;
  formatter.maximumFractionDigits = 1;
  formatter.locale = Locale::current();
  if (const auto text = formatter.string(speed))
    return *text + "x";
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "%.1fx", speed);
  return fallback;
}

std::string TTSControlViewController::speedTitle(CGFloat speed, bool mirrored)
{
  if (mirrored && NSApp->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft)
    speed = std::abs(4.5 - speed);
  return speedTitle(speed);
}
