#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/JQAppConfig.h"
#include "platform/lexivane/JQBook.h"
#include "platform/lexivane/JQTaskDelegateForString.h"
#include "platform/lexivane/LexivaneError.h"
#include "platform/lexivane/LexivaneSession.h"
#include "platform/lexivane/PackageInfo.h"
#include "platform/lexivane/BookSource.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/JQAppearance.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/lexivane/viewer/detail/ReflowablePresentation.h"

#include <algorithm>
#include <cstdlib>

namespace {

ViewerBookViewController::FixedPresentationFactory& fixedFactory()
{
  static ViewerBookViewController::FixedPresentationFactory factory;
  return factory;
}

// The major version of an EPUB package ("3.0" gives 3); 0 when it does not say.
int majorVersion(const std::string& version)
{
  return std::atoi(version.c_str());
}

} // namespace

struct ViewerBookViewController::Impl final : ViewerPresentation::Host {
  using Report = std::function<void(JQBookReaderDelegate&)>;

  std::shared_ptr<Book> book;
  std::shared_ptr<JQBook> jqBook;
  std::shared_ptr<const BookText> text;
  std::weak_ptr<JQBookReaderDelegate> delegate;
  std::unique_ptr<ViewerPresentation> presentation;
  ReflowablePresentation* reflowable = nullptr;
  std::weak_ptr<NSObject> owner;
  std::shared_ptr<JQAppearance> appearance = std::make_shared<JQAppearance>();
  std::shared_ptr<JQBookContentControls> controls;
  JQBookLocation startLocation;
  bool started = false;
  bool appeared = false;
  double overscroll = 0;
  std::int32_t pointOfInterestStyle = 0;
  bool fastHighlight = false;

  std::optional<JQBookLocation> current;
  std::vector<JQBookLocation> backList;    // the place back() returns to first
  std::vector<JQBookLocation> forwardList; // the place a forward step would go to first
  bool clearOnPageTurn = false;
  bool clearOnScroll = false;
  Cancellable scrollReport;
  std::optional<bool> atStart;
  std::optional<bool> atEnd;

  // Delegate calls that report an arrival run on a later turn, in order.
  void post(Report report)
  {
    MainScheduler::main().post([weakOwner = owner, self = this, report = std::move(report)] {
      const auto alive = weakOwner.lock();
      if (!alive)
        return;
      if (const auto target = self->delegate.lock())
        report(*target);
    });
  }

  std::shared_ptr<JQBookReaderDelegate> presentationDelegate() const override { return delegate.lock(); }

  void presentationDidArrive(const JQBookLocation& location, ViewerPresentation::Arrival how) override
  {
    current = location;
    using Arrival = ViewerPresentation::Arrival;
    if ((how == Arrival::pageTurn && clearOnPageTurn) || (how == Arrival::scroll && clearOnScroll))
      clearHistory(false);
    if (how == Arrival::scroll) {
      // A scroll settles before it is reported, at most every quarter second.
      if (!scrollReport.isPending())
        scrollReport = MainScheduler::main().schedule(0.25, [weakOwner = owner, self = this] {
          if (!weakOwner.lock() || !self->current)
            return;
          self->remember(*self->current);
          if (const auto target = self->delegate.lock())
            target->didScroll(self->current);
          self->reportEnds();
        });
      return;
    }
    remember(location);
    post([location](JQBookReaderDelegate& target) { target.didNavigate(location); });
    post([self = this](JQBookReaderDelegate&) { self->reportEnds(); });
  }

  void remember(const JQBookLocation& location)
  {
    if (jqBook)
      jqBook->setLastReadLocation(location);
  }

  void reportEnds()
  {
    const auto target = delegate.lock();
    if (!target || !presentation)
      return;
    const bool start = !presentation->hasPreviousPage();
    const bool end = !presentation->hasNextPage();
    if (atStart != start) {
      atStart = start;
      target->didScroll(start);
    }
    if (atEnd != end) {
      atEnd = end;
      target->didScroll(end, start && end);
    }
  }

  void clearHistory(bool always)
  {
    if (!always && backList.empty() && forwardList.empty())
      return;
    backList.clear();
    forwardList.clear();
    if (const auto target = delegate.lock())
      target->onNavigationHistoryCleared();
  }

  void start()
  {
    if (started || !presentation)
      return;
    started = true;
    presentation->start(startLocation);
    customize();
  }

  // Lets the delegate set its colours, then draws with them.
  void customize()
  {
    if (const auto target = delegate.lock())
      target->customizeAppearance(appearance);
    if (!reflowable)
      return;
    auto settings = reflowable->settings();
    settings.surroundColor = appearance->color(JQAppearance::surroundColorKey).value_or("");
    settings.pageGapColor = appearance->color(JQAppearance::pageGapColorKey).value_or("");
    settings.searchMarkColor = appearance->color(JQAppearance::searchMarkColorKey).value_or("");
    reflowable->setSettings(settings);
  }

  void applyControls(const JQBookContentControls::Values& values)
  {
    if (!reflowable)
      return;
    auto settings = reflowable->settings();
    settings.font = values.font;
    settings.mode = values.mode;
    settings.lineHeight = values.lineHeight;
    settings.pageMargin = values.pageMargin;
    settings.paginated = values.paginated;
    settings.verticalMarginTop = values.verticalMarginTop;
    settings.verticalMarginBottom = values.verticalMarginBottom;
    reflowable->setSettings(settings);
    customize();
  }
};

void ViewerBookViewController::setFixedPresentationFactory(FixedPresentationFactory factory)
{
  fixedFactory() = std::move(factory);
}

Task<std::shared_ptr<ViewerBookViewController>> ViewerBookViewController::init(std::shared_ptr<Book> book)
{
  assertMainThread("ViewerBookViewController::init");
  if (!book)
    throw BookOpenError::other("There is no book to open.");
  const auto kind = book->contentKind();
  if (kind != JQContentKindEnum::epub && kind != JQContentKindEnum::pdf)
    throw BookOpenError::formatNoLongerSupported();
  if (!book->isDownloaded())
    throw BookOpenError::notOnDevice();
  auto jqBook = std::dynamic_pointer_cast<JQBook>(book);
  if (!jqBook)
    throw BookOpenError::other("The book was not made by the reading framework.");
  auto impl = std::make_unique<Impl>();
  impl->book = book;
  impl->jqBook = jqBook;
  const auto source = jqBook->source();
  if (kind == JQContentKindEnum::pdf || (source->package && source->package->prePaginated)) {
    if (!fixedFactory())
      throw BookOpenError::appUpdateRequired();
    auto making = fixedFactory()(book, *impl);
    impl->presentation = co_await making;
    if (!impl->presentation)
      throw BookOpenError::appUpdateRequired();
  } else {
    if (source->package && majorVersion(source->package->epubVersion) > 3)
      throw BookOpenError::appVersionUpdateRequired();
    auto loading = jqBook->loadText();
    try {
      impl->text = co_await loading;
    } catch (const LexivaneError& error) {
      if (error.kind() == LexivaneError::Kind::notFound)
        throw BookOpenError::notOnDevice();
      throw BookOpenError::contentCorrupted();
    }
    if (!impl->text || impl->text->chapters.empty())
      throw BookOpenError::contentCorrupted();
    auto reflowable = std::make_unique<ReflowablePresentation>(*impl, impl->text, book->id());
    impl->reflowable = reflowable.get();
    impl->presentation = std::move(reflowable);
  }
  auto last = jqBook->lastReadLocation();
  if (!last || !impl->presentation->canShow(*last))
    last = book->defaultLocation();
  if (last && impl->presentation->canShow(*last))
    impl->startLocation = *last;
  else if (impl->text)
    impl->startLocation = JQBookLocation(book->id(), 0, impl->text->chapters.front()->idref, 0);
  auto viewer = std::make_shared<ViewerBookViewController>(std::move(impl));
  viewer->impl_->owner = viewer->weak_from_this();
  if (viewer->impl_->reflowable) {
    const bool controlsEnabled = jqBook->hasPublisherDisplayDefaults();
    JQBookContentControls::Values defaults;
    viewer->impl_->controls = std::make_shared<JQBookContentControls>(
        controlsEnabled, defaults, defaults,
        [self = viewer->impl_.get()](const JQBookContentControls::Values& values) { self->applyControls(values); });
  }
  co_return viewer;
}

ViewerBookViewController::ViewerBookViewController(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ViewerBookViewController::~ViewerBookViewController()
{
  impl_->scrollReport.cancel();
}

ViewerPresentation& ViewerBookViewController::presentation() const
{
  return *impl_->presentation;
}

// Life cycle

void ViewerBookViewController::loadView()
{
  setView(impl_->presentation->view());
}

void ViewerBookViewController::viewWillAppear()
{
  loadViewIfNeeded();
  impl_->appeared = true;
  impl_->start();
}

void ViewerBookViewController::viewDidAppear() {}

void ViewerBookViewController::viewWillDisappear() {}

void ViewerBookViewController::viewDidDisappear()
{
  impl_->appeared = false;
}

void ViewerBookViewController::viewDidLayout()
{
  if (impl_->started)
    impl_->presentation->viewDidResize();
}

std::shared_ptr<Book> ViewerBookViewController::book() const
{
  return impl_->book;
}

std::shared_ptr<JQBookReaderDelegate> ViewerBookViewController::bookReaderDelegate() const
{
  return impl_->delegate.lock();
}

void ViewerBookViewController::setBookReaderDelegate(const std::shared_ptr<JQBookReaderDelegate>& delegate)
{
  impl_->delegate = delegate;
}

void ViewerBookViewController::beginAnimatedResize()
{
  impl_->presentation->beginAnimatedResize();
}

void ViewerBookViewController::endAnimatedResize()
{
  impl_->presentation->endAnimatedResize();
}

void ViewerBookViewController::refreshPlaceholder()
{
  impl_->presentation->refreshPlaceholder();
}

void ViewerBookViewController::setOverscrollPercentage(double fraction)
{
  impl_->overscroll = std::clamp(fraction, 0.0, 1.0);
  if (impl_->reflowable)
    impl_->reflowable->setOverscroll(impl_->overscroll);
}

void ViewerBookViewController::setContentPointOfInterestRenderingStyle(std::int32_t style)
{
  impl_->pointOfInterestStyle = style == 1 ? 1 : 0;
}

void ViewerBookViewController::setScrollBarVisibility(bool hideVertical, bool hideHorizontal)
{
  impl_->presentation->setScrollBarVisibility(hideVertical, hideHorizontal);
}

std::shared_ptr<JQAppearance> ViewerBookViewController::appearance() const
{
  return impl_->appearance;
}

std::shared_ptr<JQBookContentControls> ViewerBookViewController::contentControls()
{
  const auto config = LexivaneSession::appConfig();
  if (!impl_->reflowable || !config || !config->enableContentControls())
    return nullptr;
  return impl_->controls;
}

std::shared_ptr<JQContentPointOfInterestSet> ViewerBookViewController::contentPointOfInterestSet()
{
  // Built with the margin's points of interest.
  return nullptr;
}

std::shared_ptr<JQBookSpeechController> ViewerBookViewController::createSpeechController()
{
  // Built with the speech controller.
  return nullptr;
}

// Navigation

std::optional<JQBookLocation> ViewerBookViewController::currentLocation() const
{
  return impl_->started ? impl_->presentation->currentLocation() : std::nullopt;
}

void ViewerBookViewController::navigate(const JQBookLocation& location)
{
  assertMainThread("ViewerBookViewController::navigate");
  if (!impl_->presentation->canShow(location)) {
    impl_->post([location](JQBookReaderDelegate& target) { target.didBlockNavigation(location); });
    return;
  }
  if (!impl_->started) {
    impl_->startLocation = location;
    impl_->start();
    return;
  }
  if (const auto here = currentLocation()) {
    impl_->backList.insert(impl_->backList.begin(), *here);
    impl_->forwardList.clear();
  }
  impl_->presentation->navigate(location);
}

void ViewerBookViewController::nextPage()
{
  if (impl_->started)
    impl_->presentation->nextPage();
}

void ViewerBookViewController::previousPage()
{
  if (impl_->started)
    impl_->presentation->previousPage();
}

bool ViewerBookViewController::hasNextPage() const
{
  return impl_->started && impl_->presentation->hasNextPage();
}

bool ViewerBookViewController::hasPreviousPage() const
{
  return impl_->started && impl_->presentation->hasPreviousPage();
}

bool ViewerBookViewController::canGoBack() const
{
  return !impl_->backList.empty();
}

void ViewerBookViewController::back()
{
  if (impl_->backList.empty() || !impl_->started)
    return;
  const auto target = impl_->backList.front();
  impl_->backList.erase(impl_->backList.begin());
  if (const auto here = currentLocation())
    impl_->forwardList.insert(impl_->forwardList.begin(), *here);
  impl_->presentation->navigate(target);
}

std::vector<JQBookLocation> ViewerBookViewController::backNavigationList() const
{
  return impl_->backList;
}

std::vector<JQBookLocation> ViewerBookViewController::forwardNavigationList() const
{
  return impl_->forwardList;
}

void ViewerBookViewController::clearNavigationHistory()
{
  impl_->clearHistory(true);
}

void ViewerBookViewController::clearNavigationHistory(OnPageTurn onPageTurn)
{
  impl_->clearOnPageTurn = onPageTurn.value;
  impl_->clearHistory(true);
}

void ViewerBookViewController::clearNavigationHistory(OnScroll onScroll)
{
  impl_->clearOnScroll = onScroll.value;
  impl_->clearHistory(true);
}

// Display

bool ViewerBookViewController::isBookReflowable() const
{
  return impl_->presentation->isReflowable();
}

bool ViewerBookViewController::canResizeText() const
{
  return impl_->reflowable != nullptr;
}

std::int32_t ViewerBookViewController::textSize() const
{
  return impl_->reflowable ? impl_->reflowable->settings().textSize : ReaderSettings::defaultTextSize;
}

void ViewerBookViewController::setTextSize(std::int32_t size)
{
  if (!impl_->reflowable)
    return;
  auto settings = impl_->reflowable->settings();
  const auto clamped = std::clamp(size, ReaderSettings::minTextSize, ReaderSettings::maxTextSize);
  if (clamped == settings.textSize)
    return;
  settings.textSize = clamped;
  impl_->reflowable->setSettings(settings);
  impl_->customize();
}

std::int32_t ViewerBookViewController::minTextSize() const
{
  return ReaderSettings::minTextSize;
}

std::int32_t ViewerBookViewController::maxTextSize() const
{
  return ReaderSettings::maxTextSize;
}

bool ViewerBookViewController::canScale() const
{
  return impl_->presentation->canScale();
}

double ViewerBookViewController::scale() const
{
  return impl_->presentation->scale();
}

void ViewerBookViewController::setScale(double scale)
{
  impl_->presentation->setScale(scale);
}

double ViewerBookViewController::minScale() const
{
  return impl_->presentation->minScale();
}

double ViewerBookViewController::maxScale() const
{
  return impl_->presentation->maxScale();
}

bool ViewerBookViewController::canFitToWidth() const
{
  return impl_->presentation->canFitToWidth();
}

bool ViewerBookViewController::canFitToHeight() const
{
  return impl_->presentation->canFitToHeight();
}

void ViewerBookViewController::fitToWidth()
{
  impl_->presentation->fitToWidth();
}

void ViewerBookViewController::fitToHeight()
{
  impl_->presentation->fitToHeight();
}

bool ViewerBookViewController::isFitToWidth() const
{
  return impl_->presentation->isFitToWidth();
}

bool ViewerBookViewController::isFitToHeight() const
{
  return impl_->presentation->isFitToHeight();
}

bool ViewerBookViewController::canSetFacingPages() const
{
  return impl_->presentation->canSetFacingPages();
}

bool ViewerBookViewController::preferFacingPages() const
{
  return impl_->presentation->preferFacingPages();
}

void ViewerBookViewController::setPreferFacingPages(bool prefer)
{
  if (prefer == preferFacingPages())
    return;
  impl_->presentation->setPreferFacingPages(prefer);
  impl_->customize();
}

bool ViewerBookViewController::canSetContinuousScroll() const
{
  return impl_->presentation->canSetContinuousScroll();
}

bool ViewerBookViewController::continuousScroll() const
{
  return impl_->presentation->continuousScroll();
}

void ViewerBookViewController::setContinuousScroll(bool continuous)
{
  if (continuous == continuousScroll() || !canSetContinuousScroll())
    return;
  impl_->presentation->setContinuousScroll(continuous);
  if (impl_->controls)
    impl_->controls->setPaginatedQuietly(!continuous);
  impl_->customize();
}

bool ViewerBookViewController::swipeOrientationVertical() const
{
  return impl_->reflowable && impl_->reflowable->settings().swipeVertical;
}

void ViewerBookViewController::setSwipeOrientationVertical(bool vertical)
{
  if (!impl_->reflowable)
    return;
  auto settings = impl_->reflowable->settings();
  settings.swipeVertical = vertical;
  impl_->reflowable->setSettings(settings);
}

bool ViewerBookViewController::fastHighlightMode() const
{
  return impl_->fastHighlight;
}

void ViewerBookViewController::setFastHighlightMode(bool fast)
{
  impl_->fastHighlight = fast;
}

// Selection, highlights, clipboard

void ViewerBookViewController::clearTextSelection() {}

void ViewerBookViewController::getSelectionTextAsync(const std::shared_ptr<JQTaskDelegateForString>& delegate)
{
  if (!delegate)
    return;
  MainScheduler::main().post([delegate] { delegate->onComplete("", JQTaskError(404, "Nothing is selected.", "lexivane")); });
}

void ViewerBookViewController::highlightSelectedText(const std::string&) {}

void ViewerBookViewController::copySelectedText(JQAttributionFormatEnum) {}

void ViewerBookViewController::copyHighlightText(JQHighlightToken, JQAttributionFormatEnum) {}

void ViewerBookViewController::search(const std::string& text)
{
  if (impl_->reflowable)
    impl_->reflowable->setSearchTerm(text);
}

bool ViewerBookViewController::makeUserBookmark()
{
  if (!impl_->started || !impl_->jqBook || !impl_->reflowable)
    return false;
  const auto here = currentLocation();
  if (!here)
    return false;
  const auto [first, end] = impl_->reflowable->visibleRange();
  return impl_->jqBook->addUserBookmark(*here, first, std::max(end, first + 1));
}

void ViewerBookViewController::setTemporaryMark(const std::optional<JQBookTextRange>&) {}

std::vector<NSRect> ViewerBookViewController::rectsForRange(const JQBookTextRange& range) const
{
  return impl_->started ? impl_->presentation->rectsForRange(range) : std::vector<NSRect>{};
}
