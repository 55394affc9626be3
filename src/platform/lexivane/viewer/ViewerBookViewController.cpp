#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/viewer/JQMenuInteractionDelegate.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/reactive/Disposable.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/JQAppearance.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/lexivane/viewer/PointsOfInterest.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/lexivane/viewer/speech/PresentationSpeechViewer.h"
#include "platform/lexivane/viewer/detail/ReflowablePointsOfInterest.h"
#include "platform/lexivane/viewer/detail/ReflowablePresentation.h"
#include "platform/lexivane/viewer/detail/SelectionUnits.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>


namespace {

// The band of the page's view that no window floating over it hides (the read-aloud
// player, a tip), y down from the view's top: a window over the upper half of the view
// pushes the band's top below it, one over the lower half its bottom above it. A page
// hidden nearly whole keeps its whole height: the spoken text goes where it can.
PresentationSpeechViewer::Band seenBand(const std::shared_ptr<NSView>& view)
{
  if (!view)
    return {0, std::numeric_limits<double>::infinity()};
  const NSRect bounds = view->bounds();
  PresentationSpeechViewer::Band band{0, bounds.height()};
  const auto window = view->window();
  if (!window || !window->isVisible())
    return band;
  const NSRect page = window->convertToScreen(view->convertTo(bounds, nullptr));
  for (const auto& other : NSWindow::openWindows()) {
    if (other == window || !other->isVisible() || other->level() <= window->level())
      continue;
    const NSRect covered = page.intersection(other->frame());
    if (covered.width() <= 0 || covered.height() <= 0)
      continue;
    const double from = page.maxY() - covered.maxY();
    const double to = page.maxY() - covered.minY();
    if (from + to < bounds.height())
      band.top = std::max(band.top, to);
    else
      band.bottom = std::min(band.bottom, from);
  }
  if (band.bottom - band.top < bounds.height() / 3)
    return {0, bounds.height()};
  return band;
}

} // namespace

namespace {

// (spine, offset) order, for ranges that may cross chapters.
bool before(const JQBookLocation& a, const JQBookLocation& b)
{
  return std::pair(a.spineIndex(), a.offset()) < std::pair(b.spineIndex(), b.offset());
}

// A selection or highlight [start, end) holds the location.
bool holds(const JQBookLocation& start, const JQBookLocation& end, const JQBookLocation& location)
{
  return !before(location, start) && before(location, end);
}

// Text as a reader copies it: pictures and soft line breaks left out.
std::string plainText(std::string text)
{
  const std::string object = "\xEF\xBF\xBC";  // U+FFFC
  const std::string lineBreak = "\xE2\x80\xA8"; // U+2028
  for (std::size_t at; (at = text.find(object)) != std::string::npos;)
    text.erase(at, object.size());
  for (std::size_t at; (at = text.find(lineBreak)) != std::string::npos;)
    text.replace(at, lineBreak.size(), "\n");
  return text;
}

// The schemes a link of a book may open outside the viewer; nothing else leaves it.
bool mayOpen(const URL& url)
{
  const auto& scheme = url.scheme();
  if (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "zpx")
    return true;
  if (const auto config = LexivaneSession::appConfig())
    for (const auto& allowed : config->getBookLinkingUrlSchemes())
      if (!allowed.empty() && scheme == allowed)
        return true;
  return false;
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
  std::shared_ptr<ContentPointOfInterestSet> pointsOfInterest;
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

  // Selection and what is drawn behind the text.
  std::optional<JQBookTextRange> selection;
  std::shared_ptr<JQHighlightCollection> highlights;
  std::shared_ptr<JQObserverConnection> highlightConnection;
  std::shared_ptr<JQHighlightEventsDelegate> highlightObserver;
  std::optional<JQBookTextRange> temporaryMark;
  // Popup menu locations handed out, with what they point at, while they are out.
  struct Tracked {
    std::weak_ptr<JQPopupMenuLocation> location;
    JQBookTextRange range;
  };
  std::vector<Tracked> tracked;
  Cancellable menuSettle;
  ViewerBookViewController* controller = nullptr;
  // The speech controllers' view of the pages; made with the first controller.
  std::shared_ptr<PresentationSpeechViewer> speechViewer;

  // Tells the speech controllers that an arrival has been reported (a turn made for the
  // speech ends there).
  void arrivedForSpeech()
  {
    if (!speechViewer)
      return;
    MainScheduler::main().post([weakOwner = owner, self = this] {
      if (weakOwner.lock() && self->speechViewer)
        self->speechViewer->presentationDidArrive();
    });
  }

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
  void presentationReport(Report report) override { post(std::move(report)); }

  void presentationDidArrive(const JQBookLocation& location, ViewerPresentation::Arrival how) override
  {
    current = location;
    using Arrival = ViewerPresentation::Arrival;
    if (pointsOfInterest)
      pointsOfInterest->contentChanged(how == Arrival::scroll);
    if (how != Arrival::open)
      followMenus();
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
          if (self->speechViewer)
            self->speechViewer->presentationDidArrive();
        });
      return;
    }
    remember(location);
    post([location](JQBookReaderDelegate& target) { target.didNavigate(location); });
    post([self = this](JQBookReaderDelegate&) { self->reportEnds(); });
    arrivedForSpeech();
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
    // Reported later: a delegate that clears the history again from its handler (a
    // view model made lazily there) would otherwise recurse.
    post([](JQBookReaderDelegate& target) { target.onNavigationHistoryCleared(); });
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
    settings.columnsMode = values.paginationColumnsMode;
    settings.pageScrollDisabled = values.disablePaginatedScroll;
    reflowable->setSettings(settings);
    customize();
    updateMarks();
  }

  bool night() const { return reflowable && reflowable->settings().mode == 1; }

  void updateMarks()
  {
    if (!reflowable)
      return;
    std::vector<ReflowablePresentation::Mark> marks;
    const auto add = [&](const JQBookLocation& start, const JQBookLocation& end, const std::string& color) {
      for (auto spine = start.spineIndex(); spine <= end.spineIndex(); ++spine)
        marks.push_back({spine, spine == start.spineIndex() ? start.offset() : 0,
                         spine == end.spineIndex() ? end.offset() : std::numeric_limits<std::int64_t>::max(), color});
    };
    if (highlights)
      for (const auto& token : highlights->tokens()) {
        const auto start = highlights->getBookLocation(token);
        const auto end = highlights->getEndLocation(token);
        if (start && end)
          add(*start, *end, night() ? highlights->getDarkHexColor(token) : highlights->getHexColor(token));
      }
    if (temporaryMark)
      add(temporaryMark->startLocation(), temporaryMark->endLocation(), night() ? "#5B6E2E" : "#D9EE9A");
    if (selection)
      add(selection->startLocation(), selection->endLocation(), night() ? "#3D5F8F" : "#B4D5FE");
    reflowable->setMarks(std::move(marks));
  }

  // The highlight under a location; none when there is none.
  std::optional<JQHighlightToken> highlightAt(const JQBookLocation& location) const
  {
    if (!highlights)
      return std::nullopt;
    for (const auto& token : highlights->tokens()) {
      const auto start = highlights->getBookLocation(token);
      const auto end = highlights->getEndLocation(token);
      if (start && end && holds(*start, *end, location))
        return token;
    }
    return std::nullopt;
  }

  // The rectangle of a range in the view's own coordinates; the zero rectangle when it
  // does not show.
  NSRect targetRect(const JQBookTextRange& range) const
  {
    if (!presentation)
      return NSZeroRect;
    NSRect united;
    for (const auto& rect : presentation->rectsForRange(range))
      united = united.unionWith(rect);
    if (united.isEmpty())
      return NSZeroRect;
    const auto view = presentation->view();
    if (!view->isFlipped())
      united.origin.y = view->frame().height() - united.maxY();
    return united;
  }

  std::shared_ptr<JQPopupMenuLocation> menuLocation(const JQBookTextRange& range)
  {
    auto location = std::make_shared<JQPopupMenuLocation>(presentation->view(), targetRect(range));
    std::erase_if(tracked, [](const Tracked& entry) {
      const auto alive = entry.location.lock();
      return !alive || alive->wasDismissed();
    });
    tracked.push_back({location, range});
    return location;
  }

  // While the page moves under an open menu: hide it, then show it again at the target
  // once the page has settled, or dismiss it when the target went out of view.
  void followMenus()
  {
    bool any = false;
    for (const auto& entry : tracked)
      if (const auto location = entry.location.lock(); location && !location->wasDismissed()) {
        any = true;
        if (location->menuIsVisible()) {
          location->setMenuIsVisible(false);
          if (const auto target = location->delegate())
            target->hideMenuForInteraction();
        }
      }
    if (!any)
      return;
    menuSettle.cancel();
    menuSettle = MainScheduler::main().schedule(0.25, [weakOwner = owner, self = this] {
      if (!weakOwner.lock())
        return;
      for (const auto& entry : self->tracked) {
        const auto location = entry.location.lock();
        if (!location || location->wasDismissed())
          continue;
        const auto rect = self->targetRect(entry.range);
        location->setTargetRect(rect);
        const auto target = location->delegate();
        if (rect.isEmpty()) {
          if (target)
            target->dismissMenu();
          continue;
        }
        location->setMenuIsVisible(true);
        if (target)
          target->showMenuWithUpdatedTargetRect(rect);
      }
    });
  }

  std::string selectedText() const
  {
    if (!selection || !text)
      return "";
    std::string joined;
    const auto& start = selection->startLocation();
    const auto& end = selection->endLocation();
    for (auto spine = start.spineIndex(); spine <= end.spineIndex(); ++spine) {
      const auto* chapter = text->chapter(spine);
      if (!chapter)
        continue;
      if (!joined.empty())
        joined += "\n";
      joined += chapter->textBetween(spine == start.spineIndex() ? start.offset() : 0,
                                     spine == end.spineIndex() ? end.offset() : chapter->length());
    }
    return plainText(joined);
  }

  bool selectionCanBeHighlighted() const
  {
    if (!selection || selection->startLocation().spineIndex() != selection->endLocation().spineIndex())
      return false;
    if (highlights)
      for (const auto& token : highlights->tokens()) {
        const auto start = highlights->getBookLocation(token);
        const auto end = highlights->getEndLocation(token);
        if (highlights->isSubscribed(token) && start && end && before(selection->startLocation(), *end) &&
            before(*start, selection->endLocation()))
          return false;
      }
    return true;
  }

  void setSelection(std::optional<JQBookTextRange> range, bool report)
  {
    selection = std::move(range);
    updateMarks();
    if (!report)
      return;
    const auto target = delegate.lock();
    if (!target)
      return;
    if (!selection) {
      target->selectionChanged(false, false, nullptr, std::nullopt);
      return;
    }
    target->selectionChanged(true, selectionCanBeHighlighted(), menuLocation(*selection), selection);
  }

  std::shared_ptr<JQHighlighter> activeHighlighter() const
  {
    std::vector<std::shared_ptr<JQHighlighter>> list;
    auto subscription = LexivaneUserService().observeHighlighters().subscribe(
        [&](const std::vector<std::shared_ptr<JQHighlighter>>& current) { list = current; });
    subscription.dispose();
    std::shared_ptr<JQHighlighter> firstOwn;
    for (const auto& highlighter : list) {
      if (!highlighter || highlighter->isSubscribed())
        continue;
      if (highlighter->isActive())
        return highlighter;
      if (!firstOwn)
        firstOwn = highlighter;
    }
    return firstOwn;
  }

  void highlightSelection(const std::string& context)
  {
    if (!selection || !jqBook || !selectionCanBeHighlighted())
      return;
    const auto range = *selection;
    const auto id = jqBook->addHighlight(range, selectedText(), activeHighlighter());
    if (!id)
      return;
    setSelection(std::nullopt, true);
    if (const auto target = delegate.lock())
      target->highlightCreated(JQHighlightToken(*id), context, menuLocation(range));
  }

  // A finished or ongoing drag from one point of the view to another.
  void dragged(QPointF from, QPointF to, bool finished)
  {
    if (!reflowable)
      return;
    auto start = reflowable->locationAt(from);
    auto end = reflowable->locationAt(to);
    if (!start || !end)
      return;
    if (before(*end, *start))
      std::swap(start, end);
    if (*start == *end) {
      if (finished && selection)
        setSelection(std::nullopt, true);
      return;
    }
    std::optional<JQBookTextRange> range;
    if (const auto made = book->createRange(*start, *end, 0, true))
      range = *made;
    else
      range = JQBookTextRange(*start, *end, 0);
    if (!finished) {
      selection = range;
      updateMarks();
      return;
    }
    setSelection(range, true);
    if (fastHighlight)
      highlightSelection("fasthighlight");
  }

  // A double click selects the word under the pointer and a triple click its paragraph,
  // as a drag over them would.
  bool selectUnitAt(QPointF point, int count)
  {
    const auto location = reflowable->locationAt(point);
    const auto* chapter = location ? text->chapter(location->spineIndex()) : nullptr;
    if (!chapter)
      return false;
    const auto span = count == 2 ? detail::wordAround(*chapter, location->offset())
                                 : detail::blockAround(*chapter, location->offset());
    if (!span)
      return false;
    const JQBookLocation start(location->bookId(), location->spineIndex(), location->idref(), span->first);
    const JQBookLocation end(location->bookId(), location->spineIndex(), location->idref(), span->second);
    const auto made = book->createRange(start, end, 0, true);
    setSelection(made ? *made : JQBookTextRange(start, end, 0), true);
    if (fastHighlight)
      highlightSelection("fasthighlight");
    return true;
  }

  // The figure's image entry at a location of an image; an empty one when the chapter
  // lists none there.
  ChapterText::Image figureAt(const JQBookLocation& image) const
  {
    const auto* chapter = text->chapter(image.spineIndex());
    const auto found = std::find_if(chapter->images.begin(), chapter->images.end(),
                                    [&](const ChapterText::Image& each) { return each.offset == image.offset(); });
    return found == chapter->images.end() ? ChapterText::Image{} : *found;
  }

  // Offers the figure's menu, when figures may be chosen; false when they may not.
  bool selectImage(const JQBookLocation& image)
  {
    const auto target = delegate.lock();
    const auto config = LexivaneSession::appConfig();
    if (!target || !config || !config->enableSelectImage())
      return false;
    const auto figure = figureAt(image);
    const JQBookLocation after(image.bookId(), image.spineIndex(), image.idref(), image.offset() + 1);
    target->imageSelected(image, figure.path, figure.alt, menuLocation(JQBookTextRange(image, after, 0)));
    return true;
  }

  // The secondary button on a figure offers the figure's menu, as a click does; elsewhere
  // it does nothing.
  void contextClicked(QPointF point)
  {
    if (!reflowable)
      return;
    if (const auto image = reflowable->imageAt(point))
      selectImage(*image);
  }

  void clicked(QPointF point, int count)
  {
    if (!reflowable)
      return;
    const auto target = delegate.lock();
    if (count >= 2 && !reflowable->imageAt(point) && selectUnitAt(point, count))
      return;
    if (selection) {
      setSelection(std::nullopt, true);
      return;
    }
    if (pointOfInterestStyle == 1 && pointsOfInterest)
      if (const auto icon = pointsOfInterest->iconAt(NSPoint{point.x(), point.y()})) {
        if (target && icon->kind == ContentPointOfInterestSet::Icon::Kind::askwyn)
          target->askwynIconClicked(JQAskwynEnrichmentToken{icon->id});
        const JQHighlightToken token(icon->id);
        const auto start = highlights ? highlights->getBookLocation(token) : std::nullopt;
        const auto end = highlights ? highlights->getEndLocation(token) : std::nullopt;
        if (target && icon->kind == ContentPointOfInterestSet::Icon::Kind::note)
          target->highlightSelected(token, start && end ? menuLocation(JQBookTextRange(*start, *end, 0)) : nullptr, true);
        return;
      }
    const auto location = reflowable->locationAt(point);
    if (location)
      if (const auto token = highlightAt(*location)) {
        if (target) {
          const auto start = highlights->getBookLocation(*token);
          const auto end = highlights->getEndLocation(*token);
          target->highlightSelected(*token, start && end ? menuLocation(JQBookTextRange(*start, *end, 0)) : nullptr,
                                    false);
        }
        return;
      }
    if (const auto [href, base] = reflowable->linkAt(point); !href.empty()) {
      followLink(href, base);
      return;
    }
    if (const auto image = reflowable->imageAt(point)) {
      if (target && count >= 2) {
        target->imageDoubleClicked(*image, figureAt(*image).path);
        return;
      }
      if (selectImage(*image))
        return;
    }
    if (!target)
      return;
    const auto view = presentation->view();
    const auto size = view->frame().size;
    const NSPoint viewport{point.x(), view->isFlipped() ? point.y() : size.height - point.y()};
    target->unhandledContentTap();
    target->unhandledContentTapWithLocation(viewport, size, viewport, size);
  }

  void followLink(const std::string& href, const std::string& base)
  {
    if (const auto inside = text->resolve(base, href)) {
      if (controller)
        controller->navigate(*inside);
      return;
    }
    const auto url = URL::parse(href);
    if (!url || !url->hasScheme() || !mayOpen(*url))
      return; // a link of another scheme, or to nothing in the book, opens nothing
    if (const auto target = delegate.lock())
      target->open(*url);
  }
};

// Follows the book's highlights for drawing and hit testing.
class HighlightFollower final : public JQHighlightEventsDelegate {
public:
  explicit HighlightFollower(ViewerBookViewController::Impl& impl, std::weak_ptr<NSObject> owner)
      : impl_(impl), owner_(std::move(owner))
  {
  }
  void notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection) override
  {
    if (!owner_.lock())
      return;
    impl_.highlights = collection;
    impl_.updateMarks();
    if (impl_.pointsOfInterest)
      impl_.pointsOfInterest->setHighlights(collection);
  }

private:
  ViewerBookViewController::Impl& impl_;
  std::weak_ptr<NSObject> owner_;
};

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
    auto making = FixedLayoutPresentation::make(book, *impl);
    impl->presentation = co_await making;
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
  // Fixed pages start at the first page by themselves: a PDF is not opened again to find it.
  if (!last || !impl->presentation->canShow(*last))
    last = impl->text ? book->defaultLocation() : std::nullopt;
  if (last && impl->presentation->canShow(*last))
    impl->startLocation = *last;
  else if (impl->text)
    impl->startLocation = JQBookLocation(book->id(), 0, impl->text->chapters.front()->idref, 0);
  auto viewer = std::make_shared<ViewerBookViewController>(std::move(impl));
  viewer->impl_->owner = viewer->weak_from_this();
  viewer->impl_->controller = viewer.get();
  if (auto* reflowing = viewer->impl_->reflowable) {
    auto* self = viewer->impl_.get();
    reflowing->setPointer({[self](QPointF point, int count) { self->clicked(point, count); },
                           [self](QPointF from, QPointF to, bool finished) { self->dragged(from, to, finished); },
                           [self](QPointF point) { self->contextClicked(point); }});
    self->pointsOfInterest = std::make_shared<ContentPointOfInterestSet>(makeReflowablePointsOfInterest(
        *reflowing, self->text, [weakBook = std::weak_ptr<Book>(book)](const std::string& text) {
          const auto book = weakBook.lock();
          return book ? book->createLocation(text) : std::nullopt;
        }));
    self->highlightObserver = std::make_shared<HighlightFollower>(*self, self->owner);
    self->highlightConnection = book->observeHighlights({}, self->highlightObserver);
  }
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
  impl_->menuSettle.cancel();
  if (impl_->pointsOfInterest)
    impl_->pointsOfInterest->detach();
  if (impl_->highlightConnection)
    impl_->highlightConnection->closeConnection();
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
  if (impl_->reflowable && impl_->pointsOfInterest) {
    if (impl_->pointOfInterestStyle == 1)
      impl_->reflowable->setOverlay([self = impl_.get()](QPainter& painter) {
        paintPointOfInterestIcons(painter, self->pointsOfInterest->icons(), self->night());
      });
    else
      impl_->reflowable->setOverlay(nullptr);
  }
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
  return impl_->pointsOfInterest;
}

std::shared_ptr<JQBookSpeechController> ViewerBookViewController::createSpeechController()
{
  if (!impl_->text || !impl_->presentation)
    return nullptr;
  if (!impl_->speechViewer)
    impl_->speechViewer = std::make_shared<PresentationSpeechViewer>(
        *impl_->presentation,
        [weakOwner = impl_->owner, self = this](const std::optional<JQBookTextRange>& range) {
          if (weakOwner.lock())
            self->setTemporaryMark(range);
        },
        [weakOwner = impl_->owner, self = this] {
          return weakOwner.lock() ? seenBand(self->impl_->presentation->view())
                                  : PresentationSpeechViewer::Band{0, std::numeric_limits<double>::infinity()};
        });
  const auto metadata = impl_->book->metadata();
  return makeSpeechController(impl_->text, metadata ? metadata->getLanguage() : "", impl_->speechViewer);
}

// Navigation

std::optional<JQBookLocation> ViewerBookViewController::currentLocation() const
{
  return impl_->started ? impl_->presentation->currentLocation() : std::nullopt;
}

void ViewerBookViewController::navigate(const JQBookLocation& location) { navigate(location, false); }

void ViewerBookViewController::navigateShowingContext(const JQBookLocation& location) { navigate(location, true); }

void ViewerBookViewController::navigate(const JQBookLocation& location, bool showingContext)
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
  if (showingContext)
    impl_->presentation->navigateShowingContext(location);
  else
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

void ViewerBookViewController::clearTextSelection()
{
  if (impl_->selection)
    impl_->setSelection(std::nullopt, true);
}

void ViewerBookViewController::getSelectionTextAsync(const std::shared_ptr<JQTaskDelegateForString>& delegate)
{
  if (!delegate)
    return;
  const auto text = impl_->selectedText();
  MainScheduler::main().post([delegate, text] {
    if (text.empty())
      delegate->onComplete("", JQTaskError(404, "Nothing is selected.", "lexivane"));
    else
      delegate->onComplete(text, JQTaskError());
  });
}

void ViewerBookViewController::highlightSelectedText(const std::string& context)
{
  impl_->highlightSelection(context);
}

namespace {

void copyWithCitation(const std::string& text, const Book& book, const std::optional<JQBookLocation>& location,
                      JQAttributionFormatEnum attribution)
{
  if (text.empty())
    return;
  auto copied = text;
  if (attribution != JQAttributionFormatEnum::none)
    if (const auto citation = book.attribution(location, attribution); !citation.empty())
      copied += "\n\n" + citation;
  const auto pasteboard = NSPasteboard::general();
  pasteboard->clearContents();
  pasteboard->setString(copied, NSPasteboardType::string);
}

} // namespace

void ViewerBookViewController::copySelectedText(JQAttributionFormatEnum attribution)
{
  if (!impl_->selection)
    return;
  copyWithCitation(impl_->selectedText(), *impl_->book, impl_->selection->startLocation(), attribution);
}

void ViewerBookViewController::copyHighlightText(JQHighlightToken highlightToken, JQAttributionFormatEnum attribution)
{
  const auto& highlights = impl_->highlights;
  if (!highlights)
    return;
  copyWithCitation(plainText(highlights->getSelectionText(highlightToken)), *impl_->book,
                   highlights->getBookLocation(highlightToken), attribution);
}

void ViewerBookViewController::search(const std::string& text)
{
  if (impl_->presentation)
    impl_->presentation->setSearchTerm(text);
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

void ViewerBookViewController::setTemporaryMark(const std::optional<JQBookTextRange>& range)
{
  impl_->temporaryMark = range;
  impl_->updateMarks();
}

std::vector<NSRect> ViewerBookViewController::rectsForRange(const JQBookTextRange& range) const
{
  return impl_->started ? impl_->presentation->rectsForRange(range) : std::vector<NSRect>{};
}
