#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureDescriptionViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"
#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/KeyboardHelpViewController.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FigureListViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/books/Book.h"

#include <algorithm>

namespace {

constexpr CGFloat titlebarHeight = 40;
constexpr CGFloat buttonSide = 28;
constexpr CGFloat buttonGap = 8;

std::shared_ptr<NSShadow> shadow(const std::shared_ptr<NSColor>& color, NSSize offset)
{
  auto made = std::make_shared<NSShadow>();
  made->setShadowColor(color);
  made->setShadowOffset(offset);
  made->setShadowBlurRadius(4);
  return made;
}

// The caption body, else the alternative text in its wording, else "".
std::string bodyOf(const FigureViewModel& figure)
{
  if (figure.captionBody.empty() && !figure.altText.empty())
    return String::format(NSLocalizedString("Alt Text: [%@]"), figure.altText);
  return figure.captionBody;
}

} // namespace

FigureViewerViewController::FigureViewerViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      userState_(std::make_unique<UserState>())
{
  addAction("nextFigureWithSender:", &FigureViewerViewController::nextFigureWithSender);
  addAction("previousFigureWithSender:", &FigureViewerViewController::previousFigureWithSender);
  addAction("zoomInSender:", &FigureViewerViewController::zoomInSender);
  addAction("zoomOutWithSender:", &FigureViewerViewController::zoomOutWithSender);
  addAction("viewInBookWithSender:", &FigureViewerViewController::viewInBookWithSender);
  addAction("close:", &FigureViewerViewController::close);
  addAction("toggleConfirmOnQuit:", &FigureViewerViewController::toggleConfirmOnQuit);
  addAction("quitApplication:", &FigureViewerViewController::quitApplication);
}

FigureViewerViewController::~FigureViewerViewController()
{
  if (currentPopup_)
    currentPopup_->close();
}

std::weak_ptr<FigureViewerViewController> FigureViewerViewController::weakSelf()
{
  return std::static_pointer_cast<FigureViewerViewController>(shared_from_this());
}

NSStoryboard& FigureViewerViewController::figureViewerStoryboard()
{
  if (!figureViewerStoryboard_)
    figureViewerStoryboard_ = std::make_shared<NSStoryboard>("FigureViewer");
  return *figureViewerStoryboard_;
}

const std::shared_ptr<FigureViewViewController>& FigureViewerViewController::figureViewVC()
{
  if (!figureViewVC_) {
    figureViewVC_ = instantiateControllerOrFail<FigureViewViewController>(figureViewerStoryboard());
    figureViewVC_->loadViewIfNeeded();
  }
  return figureViewVC_;
}

const std::shared_ptr<FigureDescriptionViewController>& FigureViewerViewController::figureDescriptionVC()
{
  if (!figureDescriptionVC_) {
    figureDescriptionVC_ = instantiateControllerOrFail<FigureDescriptionViewController>(figureViewerStoryboard());
    figureDescriptionVC_->loadViewIfNeeded();
  }
  return figureDescriptionVC_;
}

const std::shared_ptr<KeyboardHelpViewController>& FigureViewerViewController::helpVC()
{
  if (!helpVC_) {
    helpVC_ = instantiateControllerOrFail<KeyboardHelpViewController>(figureViewerStoryboard());
    helpVC_->loadViewIfNeeded();
  }
  return helpVC_;
}

// Building the view

void FigureViewerViewController::loadView()
{
  const NSRect frame{0, 0, 700, 560};
  theView_ = make<BasicView>(frame);
  titlebarView_ = make<BasicView>(NSRect{0, frame.size.height - titlebarHeight, frame.size.width, titlebarHeight});
  titlebarView_->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minYMargin});
  auto title = BasicTextField::label(NSRect{80, 10, frame.size.width - 230, 20});
  title->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  titlebarView_->addSubview(title);
  std::vector<std::shared_ptr<TintedImageButton>> buttons;
  CGFloat x = frame.size.width - 3 * (buttonSide + buttonGap);
  for (int i = 0; i < 3; ++i, x += buttonSide + buttonGap) {
    auto button = make<TintedImageButton>(NSCoder{});
    button->setBordered(false);
    button->setFrame({x, (titlebarHeight - buttonSide) / 2, buttonSide, buttonSide});
    button->setAutoresizingMask({NSAutoresizingMaskOptions::minXMargin});
    titlebarView_->addSubview(button);
    buttons.push_back(button);
  }
  auto line = make<BasicBox>(NSRect{0, frame.size.height - titlebarHeight - 1, frame.size.width, 1});
  line->setBoxType(NSBoxType::custom);
  line->setFillColor(paletteDropShadow());
  line->setBorderWidth(0);
  line->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minYMargin});
  auto split = make<NSSplitView>(NSRect{0, 0, frame.size.width, frame.size.height - titlebarHeight - 1});
  split->setVertical(false);
  split->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto figure = make<BasicView>(NSRect{0, 0, frame.size.width, 300});
  auto description = make<BasicView>(NSRect{0, 0, frame.size.width, descriptionStartHeight});
  split->addSubview(figure);
  split->addSubview(description);
  theView_->addSubview(split);
  theView_->addSubview(line);
  theView_->addSubview(titlebarView_);

  titleLabel_ = title;
  zoomSmallerButton_ = buttons[0];
  zoomLargerButton_ = buttons[1];
  helpButton_ = buttons[2];
  lineBelowTitle_ = line;
  figureView_ = figure;
  descriptionView_ = description;
  horizontalSplitView_ = split;
  setView(theView_);
}

void FigureViewerViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(4);
  theView_->setAcceptsFirst(false);
  theView_->setBackgroundColor(paletteAllOnes());
  titlebarView_->setBackgroundColor(paletteAllOnes());
  titleLabel()->setTextColor(paletteBrightText());
  const auto dropShadow = shadow(paletteDropShadowStyle10Percent(), {4, 4});
  const auto setUpButton = [&](const std::shared_ptr<TintedImageButton>& button, std::shared_ptr<NSImage> image,
                               const std::string& label) {
    button->setBackgroundColor(paletteZoomBackground());
    button->setBorderColor(paletteZoomBackground());
    button->setShadow(dropShadow);
    button->setBaseImage({std::move(image), paletteLightText(), std::nullopt});
    button->setCornerRadius(4);
    button->setUsingBaseImage(true);
    const std::string text = NSLocalizedString(label);
    button->setToolTip(text);
    button->setAccessibilityLabel(text);
    button->setAccessibilityHelp(std::nullopt);
  };
  setUpButton(zoomLargerButton(), NSImage::imageNamed("mac_zoomin"), "Zoom In");
  setUpButton(zoomSmallerButton(), NSImage::imageNamed("mac_zoomout"), "Zoom Out");
  auto help = NSImage::imageNamed("question circle");
  if (help && help->isValid()) {
    auto small = std::make_shared<NSImage>(NSSize{14, 14});
    small->lockFocus();
    help->draw(NSRect{0, 0, 14, 14}, NSRect{}, NSCompositingOperation::copy, 1.0);
    small->unlockFocus();
    help = small;
  }
  setUpButton(helpButton(), help, "Open the help window");
  const auto lineShadow = shadow(paletteDropShadow(), {0, -4});
  lineBelowTitle()->setShadow(lineShadow);
  lineBelowTitle()->setAcceptsFirst(false);
  view()->setShadow(shadow(paletteDropShadow(), {0, -4}));
  figureView()->setBackgroundColor(paletteAllOnes());
  descriptionView()->setBackgroundColor(paletteAllOnes());
  titlebarView_->setCornerRadius(4);
  titleLabel()->setAcceptsFirst(false);
  titleLabel()->setFont(boldSystemFont13());
  titleLabel()->setAccessibilityRole(NSAccessibilityWindowRole);
  titleLabel()->setAccessibilityHelp(std::nullopt);
  titleLabel()->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);
  centerParagraphStyle_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  updateTitle("");
  auto split = horizontalSplitView();
  split->setDelegate(std::static_pointer_cast<FigureViewerViewController>(shared_from_this()));
  split->adjustSubviews();
  split->setPosition(split->frame().size.height - descriptionStartHeight, 0);
  const auto figureArea = figureViewVC()->figureView();
  figureArea->setFrame(figureView()->frame());
  figureView()->addSubview(figureArea);
  addFullViewConstraints(figureArea, figureView());
  const auto descriptionArea = figureDescriptionVC()->view();
  descriptionArea->setFrame(descriptionView()->frame());
  descriptionView()->addSubview(descriptionArea);
  addFullViewConstraints(descriptionArea, descriptionView());
}

void FigureViewerViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  const auto window = view()->window();
  const bool ownWindow = window && window->titlebarAppearsTransparent();
  titleLabel()->setHidden(!ownWindow);
  lineBelowTitle()->setHidden(!ownWindow);
  if (NSWorkspace::shared().isVoiceOverEnabled()) {
    DispatchQueue::main().asyncAfter(1.0, [] {
      announce(String::format(NSLocalizedString("%@ window opened"), NSLocalizedString("Figure Viewers")));
    });
  } else if (window) {
    window->selectKeyViewFollowingView(figureView());
  }
}

// Opening

void FigureViewerViewController::configure(const std::shared_ptr<WindowController>& windowController,
                                           const std::shared_ptr<BookViewModel>& bookViewModel,
                                           const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                           const std::shared_ptr<FigureViewModel>& anotherFigureViewModel,
                                           const std::shared_ptr<Book>& book,
                                           const std::optional<JQBookLocation>& imageLocation,
                                           const std::optional<std::string>& imagePath,
                                           const std::optional<std::string>& altText)
{
  assertMainThread("FigureViewerViewController.configure");
  loadViewIfNeeded();
  this->windowController = windowController;
  this->bookViewModel = bookViewModel;
  this->readerViewModel = readerViewModel;
  this->book = book;
  if (bookViewModel)
    figureListViewModel = bookViewModel->figureListViewModel();
  const auto self = std::static_pointer_cast<FigureViewerViewController>(shared_from_this());
  figureViewVC()->configure(self);
  figureDescriptionVC()->figureViewerVCDelegate = self;
  figureViewVC()->startProgressTimer();
  figureIndex.reset();
  if (figureListViewModel) {
    const auto weak = weakSelf();
    subscriptions_.push_back(figureListViewModel->items.publisher().sink([weak](const auto& items) {
      if (const auto viewer = weak.lock()) {
        viewer->figureVMs = items;
        viewer->showFigure();
      }
    }));
    figureListViewModel->setActive(true);
  }
  if (anotherFigureViewModel) {
    figureIndex.reset();
    loadFigureImage(anotherFigureViewModel);
    showFigure();
  } else if (imageLocation || (imagePath && !imagePath->empty())) {
    // A figure known only by its path is still shown; it just has no place to go back to.
    loadImageFromPath(imageLocation, imagePath.value_or(""), altText.value_or(""));
  }
  bindControls();
  if (!userState_->getFlag(helpSeenKey, false)) {
    showHelp();
    userState_->setFlag(true, helpSeenKey);
  }
}

// Texts

void FigureViewerViewController::updateTitle(const std::string& title)
{
  if (const auto window = view()->window())
    window->setTitle(title);
  auto label = titleLabel();
  label->setAttributedStringValue(NSAttributedString(
      title, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(centerParagraphStyle_)},
              {NSAttributedString::Key::foregroundColor, paletteBrightText()},
              {NSAttributedString::Key::font, boldSystemFont13()}}));
  label->setToolTip(title);
  label->setAccessibilityLabel(title);
}

void FigureViewerViewController::showFigureDescription(const std::string& captionTitle,
                                                       const std::string& captionBody, const std::string& altText)
{
  std::string display;
  if (!captionTitle.empty())
    display = captionTitle;
  else if (!captionBody.empty())
    display = captionBody;
  else if (!altText.empty())
    display = String::format(NSLocalizedString("Alt Text: [%@]"), altText);
  else if (const auto model = bookViewModel.lock())
    display = String::format(NSLocalizedString("Figure in book: %@"), model->getTitle());
  else
    display = NSLocalizedString("Figure");
  updateTitle(display);
  figureViewVC()->setImageDescription(display);

  std::string paneTitle;
  std::string paneDescription;
  if (captionTitle.empty()) {
    paneTitle = captionBody.empty() ? display : "";
    paneDescription = captionBody;
  } else if (!captionBody.empty()) {
    paneTitle = captionTitle;
    paneDescription = captionBody;
  } else {
    // A title with a line feed and no body: its first line titles the rest.
    const auto start = captionTitle.find_first_not_of('\n');
    const auto split = start == std::string::npos ? std::string::npos : captionTitle.find('\n', start);
    const auto rest = split == std::string::npos ? std::string::npos : captionTitle.find_first_not_of('\n', split);
    if (start == 0 && rest != std::string::npos) {
      paneTitle = captionTitle.substr(0, split);
      paneDescription = captionTitle.substr(split + 1);
    } else {
      paneTitle = captionTitle;
    }
  }
  figureDescriptionVC()->setTitle(paneTitle, paneDescription);
}

void FigureViewerViewController::describeFigure(const FigureViewModel& figure)
{
  showFigureDescription(figure.captionTitle, bodyOf(figure), figure.altText);
}

// Selecting the figure on show

void FigureViewerViewController::showFigure()
{
  figureDescriptionVC()->viewInBookButton()->setHidden(!imageLocation);
  auto next = figureViewVC()->nextFigure();
  auto previous = figureViewVC()->previousFigure();
  if (figureVMs.empty() || !imageLocation) {
    next->setEnabled(false);
    previous->setEnabled(false);
    return;
  }
  if (!figureIndex) {
    for (std::size_t i = 0; i < figureVMs.size(); ++i)
      if (figureVMs[i]->location.compare(*imageLocation) == 1) {
        describeFigure(*figureVMs[i]);
        figureIndex = i;
        break;
      }
  }
  if (!figureIndex && imagePath) {
    for (std::size_t i = 0; i < figureVMs.size(); ++i)
      if (figureVMs[i]->imagePath() == *imagePath) {
        describeFigure(*figureVMs[i]);
        figureIndex = i;
        break;
      }
  }
  next->setEnabled(canShowNext());
  previous->setEnabled(canShowPrevious());
}

bool FigureViewerViewController::canShowNext() const
{
  return figureIndex && !figureVMs.empty() && *figureIndex + 1 < figureVMs.size();
}

bool FigureViewerViewController::canShowPrevious() const
{
  return figureIndex && !figureVMs.empty() && *figureIndex > 0 && figureVMs.size() >= 2;
}

// Loading an image

void FigureViewerViewController::loadFigureImage(const std::shared_ptr<FigureViewModel>& figure)
{
  figureViewVC()->startProgressTimer();
  imageLocation = figure->location.isEmpty() ? std::nullopt : std::optional(figure->location);
  imagePath = figure->imagePath();
  const auto request = ++loadRequest_;
  spawn(
      [](std::shared_ptr<FigureViewerViewController> self, std::shared_ptr<FigureViewModel> figure,
         std::uint64_t request) -> Task<> {
        auto loading = figure->loadImage();
        auto image = co_await std::move(loading);
        co_await self->showLoadedImage(std::move(image), figure->altText, request);
      },
      std::static_pointer_cast<FigureViewerViewController>(shared_from_this()), figure, request);
}

void FigureViewerViewController::loadImageFromPath(const std::optional<JQBookLocation>& location,
                                                   const std::string& path, const std::string& altText)
{
  figureIndex.reset();
  figureViewVC()->startProgressTimer();
  imageLocation = location;
  imagePath = path;
  const auto bookNow = book.lock();
  if (!bookNow)
    return;
  const auto request = ++loadRequest_;
  spawn(
      [](std::shared_ptr<FigureViewerViewController> self, std::shared_ptr<Book> book, std::string path,
         std::string altText, std::uint64_t request) -> Task<> {
        std::shared_ptr<JQImage> image;
        try {
          auto fetching = book->getImage(path);
          image = co_await std::move(fetching);
        } catch (...) {
          image = nullptr;
        }
        co_await self->showLoadedImage(std::move(image), std::move(altText), request);
      },
      std::static_pointer_cast<FigureViewerViewController>(shared_from_this()), bookNow, path, altText, request);
}

Task<> FigureViewerViewController::showLoadedImage(std::shared_ptr<JQImage> image, std::string altText,
                                                   std::uint64_t request)
{
  if (request != loadRequest_)
    co_return;
  const auto self = std::static_pointer_cast<FigureViewerViewController>(shared_from_this());
  const auto figureArea = figureViewVC();
  if (!image) {
    figureArea->stopProgress();
    showFigureDescription("", "", "");
    figureArea->showMissingImage();
    co_return;
  }
  auto showing = figureArea->showImage(image);
  co_await std::move(showing);
  if (request != self->loadRequest_)
    co_return;
  if (!self->figureIndex || *self->figureIndex >= self->figureVMs.size())
    self->showFigureDescription(altText, "", altText);
  else
    self->describeFigure(*self->figureVMs[*self->figureIndex]);
  self->showFigure();
  figureArea->stopProgress();
}

// Previous and next

void FigureViewerViewController::showNextFigure()
{
  if (!canShowNext())
    return;
  figureIndex = *figureIndex + 1;
  loadFigureImage(figureVMs[*figureIndex]);
}

void FigureViewerViewController::showPreviousFigure()
{
  if (!figureIndex || figureVMs.empty() || *figureIndex == 0)
    return;
  figureIndex = *figureIndex - 1;
  loadFigureImage(figureVMs[*figureIndex]);
}

void FigureViewerViewController::viewInBook()
{
  const auto model = bookViewModel.lock();
  const auto manager = windowController.lock();
  if (!imageLocation || !model || !manager)
    return;
  manager->internalOpenBook(model, nullptr, imageLocation, std::nullopt, std::nullopt, false);
}

// Controls and keys

void FigureViewerViewController::bindControls()
{
  theView_->setOverrideEscapeHandling(true);
  theView_->setOverrideArrowHandling(true);
  const auto weak = weakSelf();
  const auto onSelf = [weak](auto action) {
    return [weak, action](const auto&...) {
      if (const auto self = weak.lock())
        action(*self);
    };
  };
  const auto zoomIn = onSelf([](FigureViewerViewController& self) { self.figureViewVC()->zoomIn(); });
  const auto zoomOut = onSelf([](FigureViewerViewController& self) { self.figureViewVC()->zoomOut(); });
  const auto zoomInOrBeep = onSelf([](FigureViewerViewController& self) { self.figureViewVC()->zoomInOrBeep(); });
  const auto zoomOutOrBeep = onSelf([](FigureViewerViewController& self) { self.figureViewVC()->zoomOutOrBeep(); });
  const auto closes = onSelf([](FigureViewerViewController& self) { self.closeWindow(); });
  const auto viewInBook = onSelf([](FigureViewerViewController& self) { self.viewInBook(); });
  const auto scroll = [onSelf](FigureViewViewController::Arrow arrow) {
    return onSelf([arrow](FigureViewerViewController& self) { self.figureViewVC()->scrollFigureByLine(arrow); });
  };
  const auto pane = figureDescriptionVC();
  using Arrow = FigureViewViewController::Arrow;
  auto& list = subscriptions_;
  list.push_back(zoomLargerButton()->pressed().sink(zoomIn));
  list.push_back(zoomSmallerButton()->pressed().sink(zoomOut));
  list.push_back(helpButton()->pressed().sink(onSelf([](FigureViewerViewController& self) {
    if (self.currentPopup_)
      self.closeHelp();
    else
      self.showHelp();
  })));
  list.push_back(helpButton()->focusChange().sink([weak](bool focused) {
    if (const auto self = weak.lock(); self && !focused)
      self->closeHelp();
  }));
  list.push_back(pane->viewInBookPressed.sink(viewInBook));
  list.push_back(theView_->pressed().sink(viewInBook));
  list.push_back(pane->showNextFigure.sink(onSelf([](FigureViewerViewController& self) { self.showNextFigure(); })));
  list.push_back(
      pane->showPreviousFigure.sink(onSelf([](FigureViewerViewController& self) { self.showPreviousFigure(); })));
  list.push_back(pane->zoomLarger.sink(zoomIn));
  list.push_back(pane->zoomSmaller.sink(zoomOut));
  list.push_back(pane->equalPressed.sink(zoomInOrBeep));
  list.push_back(theView_->equalPressed().sink(zoomInOrBeep));
  list.push_back(pane->minusPressed.sink(zoomOutOrBeep));
  list.push_back(theView_->minusPressed().sink(zoomOutOrBeep));
  list.push_back(pane->escapePressed.sink(closes));
  list.push_back(theView_->escapePressed().sink(closes));
  figureView()->setOverrideEscapeHandling(true);
  list.push_back(figureView()->escapePressed().sink(closes));
  for (const auto& [paneStream, rootStream, arrow] :
       {std::tuple{&pane->downArrowPressed, &theView_->downArrowPressed(), Arrow::down},
        std::tuple{&pane->leftArrowPressed, &theView_->leftArrowPressed(), Arrow::left},
        std::tuple{&pane->rightArrowPressed, &theView_->rightArrowPressed(), Arrow::right},
        std::tuple{&pane->upArrowPressed, &theView_->upArrowPressed(), Arrow::up}}) {
    list.push_back(paneStream->sink(scroll(arrow)));
    list.push_back(rootStream->sink(scroll(arrow)));
  }
}

void FigureViewerViewController::closeWindow()
{
  if (const auto window = view()->window())
    window->performClose(std::any());
}

// Help

void FigureViewerViewController::showHelp()
{
  closeHelp();
  currentPopup_ = make<Popovers>(PopoversStyle::transient, helpVC(), NSLocalizedString("Help"), helpButton(),
                                 NSRectEdge::maxY);
  currentPopup_->close();
  currentPopup_->tintSourceButton();
  currentPopup_->show();
  currentPopup_->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(
      std::static_pointer_cast<FigureViewerViewController>(shared_from_this()));
}

void FigureViewerViewController::closeHelp()
{
  if (!currentPopup_)
    return;
  const auto popup = currentPopup_;
  popup->close();
  currentPopup_.reset();
  helpButton()->setUsingBaseImage(true);
}

void FigureViewerViewController::popupWillClose() { currentPopup_.reset(); }

// Menu

void FigureViewerViewController::nextFigureWithSender(const std::any&) { showNextFigure(); }
void FigureViewerViewController::previousFigureWithSender(const std::any&) { showPreviousFigure(); }
void FigureViewerViewController::zoomInSender(const std::any&) { figureViewVC()->zoomIn(); }
void FigureViewerViewController::zoomOutWithSender(const std::any&) { figureViewVC()->zoomOut(); }
void FigureViewerViewController::viewInBookWithSender(const std::any&) { viewInBook(); }
void FigureViewerViewController::close(const std::any&) { closeWindow(); }

void FigureViewerViewController::toggleConfirmOnQuit(const std::any& sender) { toggleConfirmOnQuitOfWindowManager(sender); }

void FigureViewerViewController::quitApplication(const std::any&) { quitThroughWindowManager(); }

bool FigureViewerViewController::validateQuitCommand(NSMenuItem& item)
{
  return item.action() == "quitApplication:" || validateConfirmOnQuitItem(item);
}

std::optional<bool> FigureViewerViewController::validateMenuItem(NSMenuItem& item)
{
  const auto& action = item.action();
  if (action == "toggleConfirmOnQuit:" || action == "quitApplication:")
    return validateQuitCommand(item);
  const double magnification = figureViewVC()->figureScrollView()->magnification();
  if (action == "nextFigureWithSender:")
    return canShowNext();
  if (action == "previousFigureWithSender:")
    return figureIndex && *figureIndex > 0 && !figureVMs.empty();
  if (action == "zoomInSender:")
    return magnification < FigureViewViewController::maxFigureMagnification;
  if (action == "zoomOutWithSender:")
    return magnification > FigureViewViewController::minFigureMagnification;
  if (action == "viewInBookWithSender:")
    return imageLocation.has_value() && !bookViewModel.expired();
  if (action == "close:")
    return true;
  return false;
}

// Split view

CGFloat FigureViewerViewController::splitViewConstrainMinCoordinate(NSSplitView& splitView, CGFloat, long)
{
  return splitView.frame().size.height / 2;
}

CGFloat FigureViewerViewController::splitViewConstrainMaxCoordinate(NSSplitView& splitView, CGFloat, long)
{
  return splitView.frame().size.height;
}

void FigureViewerViewController::splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize)
{
  const auto& panes = splitView.subviews();
  if (panes.size() < 2)
    return;
  const NSSize size = splitView.frame().size;
  const CGFloat thickness = splitView.dividerThickness();
  const CGFloat descriptionHeight = panes[1]->frame().size.height;
  const CGFloat figureHeight = std::max<CGFloat>(10, size.height - thickness - descriptionHeight);
  panes[0]->setFrame({0, 0, size.width, figureHeight});
  panes[1]->setFrame({0, figureHeight + thickness, size.width, descriptionHeight});
}
