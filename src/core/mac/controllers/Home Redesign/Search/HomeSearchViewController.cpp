#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/GradientView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>

namespace {

using Mask = NSAutoresizingMaskOptions;

constexpr CGFloat searchFieldWidth = 561;
constexpr CGFloat searchProgressSide = 120;
constexpr std::size_t maxTypeAheadRows = 5;

std::shared_ptr<BasicTextField> overlayLabel(CGFloat y, const NSRect& area)
{
  auto label = BasicTextField::label({area.midX() - 400, y, 800, 40});
  label->setAlignment(NSTextAlignment::center);
  label->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin | Mask::minYMargin | Mask::maxYMargin});
  return label;
}

// The text with every case-insensitive occurrence of the term in the bold font.
NSAttributedString emphasised(const std::string& text, const std::string& term, const std::shared_ptr<NSFont>& font,
                              const std::shared_ptr<NSFont>& bold, const std::shared_ptr<NSColor>& color)
{
  NSMutableAttributedString styled(
      text, {{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, color}});
  if (term.empty())
    return styled;
  for (const auto& [at, length] : String::caseInsensitiveOccurrences(text, term))
    styled.addAttribute(NSAttributedString::Key::font, bold, NSRange{at, length});
  return styled;
}

// A stored search is one line of the stored list.
std::string asOneLine(std::string text)
{
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

} // namespace

HomeSearchViewController::HomeSearchViewController(const NSCoder& coder)
    : AccessibilityHiddenViewController(coder), libraryDisposeBag_(std::in_place)
{
  shadedCoverFilter_.emplace("CIGaussianBlur");
}

HomeSearchViewController::~HomeSearchViewController() { currentSubViewController_.reset(); }

std::weak_ptr<HomeSearchViewController> HomeSearchViewController::weakSelf()
{
  return std::static_pointer_cast<HomeSearchViewController>(shared_from_this());
}

void HomeSearchViewController::loadView()
{
  const NSRect frame{0, 0, 1100, 800};
  auto root = make<BasicView>(frame);
  auto scroll = make<BasicScrollView>(frame);
  scroll->setAutoresizingMask(Mask{Mask::width | Mask::height});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  auto clip = make<FlippedClipped>(frame);
  scroll->setContentView(clip);
  auto inner = make<FlippedBasicView>(frame);
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll->setDocumentView(inner);
  auto header = make<GradientView>(NSRect{0, 0, frame.width(), headerHeight});
  auto content = make<BasicView>(NSRect{0, headerHeight, frame.width(), 459});
  auto box = make<BasicBox>(NSRect{0, 0, searchFieldWidth, 21});
  box->setBoxType(NSBoxType::custom);
  box->setContentViewMargins({0, 0});
  auto boxView = make<FlippedBasicView>(NSRect{0, 0, searchFieldWidth, 21});
  boxView->setAutoresizingMask(Mask{Mask::width | Mask::height});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(content), std::shared_ptr<NSView>(box)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  box->setContentView(boxView);
  auto boxHeight = box->heightAnchor().constraintEqualToConstant(21);
  auto contentHeight = content->heightAnchor().constraintEqualToConstant(459);
  NSLayoutConstraint::activate({
      inner->topAnchor().constraintEqualTo(clip->topAnchor()),
      inner->leadingAnchor().constraintEqualTo(clip->leadingAnchor()),
      inner->widthAnchor().constraintEqualTo(clip->widthAnchor()),
      header->topAnchor().constraintEqualTo(inner->topAnchor()),
      header->leadingAnchor().constraintEqualTo(inner->leadingAnchor()),
      header->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
      header->heightAnchor().constraintEqualToConstant(headerHeight),
      content->topAnchor().constraintEqualTo(header->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(inner->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
      contentHeight,
      inner->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      // The box hangs from the band's middle, so its lists fall over the content.
      box->topAnchor().constraintEqualTo(header->topAnchor(), (headerHeight - 26) / 2),
      box->centerXAnchor().constraintEqualTo(header->centerXAnchor()),
      box->widthAnchor().constraintEqualToConstant(searchFieldWidth),
      boxHeight,
  });

  auto overlay = make<BasicView>(frame);
  overlay->setAutoresizingMask(Mask{Mask::width | Mask::height});
  const NSRect area = overlay->bounds();
  auto top = overlayLabel(area.midY() + 70, area);
  auto bottom = overlayLabel(area.midY() + 30, area);
  auto progress = make<BasicView>(NSRect{area.midX() - searchProgressSide / 2, area.midY() - searchProgressSide,
                                         searchProgressSide, searchProgressSide});
  progress->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin | Mask::minYMargin | Mask::maxYMargin});
  overlay->addSubview(top);
  overlay->addSubview(bottom);
  overlay->addSubview(progress);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(searchProgressSide);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(searchProgressSide);
  root->addSubview(scroll);
  root->addSubview(overlay);

  theView_ = root;
  scrollView_ = scroll;
  innerView_ = inner;
  headerView_ = header;
  searchBox_ = box;
  searchBoxView_ = boxView;
  searchBoxHeightConstraint_ = boxHeight;
  overlayView_ = overlay;
  overlayTopLabel_ = top;
  overlayBottomLabel_ = bottom;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  contentView_ = content;
  contentViewHeightConstraint_ = contentHeight;
  setView(root);
}

void HomeSearchViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  overlayTopLabel()->setTextColor(fromHex("#FFFFFF"));
  overlayBottomLabel()->setTextColor(fromHex("#FFFFFF"));
  auto overlay = overlayView();
  overlay->setBackgroundColor(fromHex("#000000"));
  contentView()->setBackgroundColor(paletteTOCBackground());
  theView_->setBackgroundColor(paletteTOCBackground());
  innerView()->setBackgroundColor(paletteTOCBackground());
  scrollView()->setBackgroundColor(paletteTOCBackground());
  headerView()->setStartingColor(paletteLibrarySelectTabColor());
  headerView()->setEndingColor(paletteThemeColor9C());
  overlayTopLabel()->setStringValue(NSLocalizedString("Searching your books,"));
  overlayBottomLabel()->setStringValue(NSLocalizedString("this may take a moment!"));
  overlayTopLabel()->setFont(systemFont30());
  overlayBottomLabel()->setFont(systemFont30());
  overlay->setWantsLayer(true);
  overlay->setHidden(true);
  overlay->layer()->setHidden(true);
  // The view's alpha is its layer's opacity: 0.7 once, not 0.7 of 0.7.
  overlay->setAlphaValue(0.7);
  if (shadedCoverFilter_) {
    shadedCoverFilter_->setDefaults();
    shadedCoverFilter_->setValue(std::string("myFilter"), "name");
    shadedCoverFilter_->setValue(5.0, kCIInputRadiusKey);
  }
  overlay->layer()->setBackgroundFilters(std::vector<CIFilter>{});
  subscriptions_.push_back(overlay->pressed().sink(weakSelf(), [](HomeSearchViewController& self) {
    if (!self.overlayView()->isHidden())
      self.clearSearch();
  }));
  progressIndicatorVC().install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                progressViewHeightConstraint_.get(), 1.0);
  searchBoxHeightConstraint()->setConstant(SearchBoxViewController::collapsedHeight);
  auto box = searchBox();
  box->setBackgroundColor(NSColor::clear());
  box->setBorderWidth(0);
  box->setAccessibilityLabel(NSLocalizedString("Library Search"));
  box->setAccessibilityHelp(NSLocalizedString("Search by ISBN, title, author or publisher..."));
  box->setAcceptsFirst(false);
  searchBoxView()->setBackgroundColor(NSColor::clear());
}

ProgressIndicatorViewController& HomeSearchViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = make<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return *progressIndicatorVC_;
}

std::shared_ptr<SearchBoxViewController> HomeSearchViewController::searchBoxViewController()
{
  if (!searchBoxViewController_) {
    if (!searchStoryboard_)
      searchStoryboard_ = make<NSStoryboard>("Search");
    searchBoxViewController_ = instantiateControllerOrFail<SearchBoxViewController>(*searchStoryboard_);
    searchBoxViewController_->loadViewIfNeeded();
  }
  return searchBoxViewController_;
}

void HomeSearchViewController::configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<WindowController>& windowController,
                                         const std::shared_ptr<LibrarySearchCoordinator>& librarySearchCoordinator,
                                         const std::shared_ptr<UserState>& userState)
{
  assertMainThread("HomeSearchViewController.configure");
  libraryCoordinator_ = libraryCoordinator;
  windowController_ = windowController;
  librarySearchCoordinator_ = librarySearchCoordinator;
  userState_ = userState;
  const auto weak = weakSelf();
  const auto box = searchBoxViewController();
  box->configure(
      NSLocalizedString("Search by ISBN, title, author or publisher..."), NSLocalizedString("%@ - in all titles"),
      NSLocalizedString("View all title search results for “%@”"), NSLocalizedString("%@ - inside my books"),
      NSLocalizedString("View all content search results for “%@”"), [] {},
      [weak] {
        if (const auto self = weak.lock())
          if (const auto coordinator = self->librarySearchCoordinator_.lock())
            coordinator->showNoSearchNullView();
      },
      [weak](const std::string& text, bool insideBooks) {
        if (const auto self = weak.lock())
          self->doSearch(text, insideBooks);
      },
      [weak](CGFloat height) {
        if (const auto self = weak.lock())
          self->setSearchBoxHeight(height);
      },
      [weak](const std::string& term) {
        if (const auto self = weak.lock())
          self->doTypeAheadSearch(term);
      },
      [weak](const TypeAheadResults& row) {
        if (const auto self = weak.lock())
          self->handleTypeAhead(row);
      },
      libraryCoordinator);
  addChild(box);
  const auto holder = searchBoxView();
  const auto boxView = box->view();
  boxView->setFrame(NSRect{{0, 0}, holder->frame().size});
  holder->addSubview(boxView);
  addFullViewConstraints(boxView, holder);

  recentItems_.setItems(userState ? userState->recentSearches() : std::string());
  recentBookSearches = recentItems_.items;
  bindTitleSearch();
  bindEscapeKey();
  bindRecentSearches();
  focusSearchField();
}

void HomeSearchViewController::doSearch(const std::string& text, bool insideBooks)
{
  // A pasted line break would split the stored list: the stored entry keeps one line.
  const auto entry = asOneLine(text);
  auto& items = recentItems_.items;
  if (const auto found = std::find(items.begin(), items.end(), entry); found != items.end())
    items.erase(found);
  items.insert(items.begin(), entry);
  if (static_cast<int>(items.size()) > recentItems_.maxCount())
    items.pop_back();
  if (const auto state = userState_.lock()) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i)
      joined += (i ? "\n" : "") + items[i];
    state->setText(joined, state->recentSearchesEntity);
  }
  recentBookSearches = items;
  if (const auto coordinator = librarySearchCoordinator_.lock())
    coordinator->performSearch(text, insideBooks ? LibrarySearchCoordinator::PreferedSearchResults::matches
                                                 : LibrarySearchCoordinator::PreferedSearchResults::title);
}

void HomeSearchViewController::setSearchBoxHeight(CGFloat height)
{
  const auto constraint = searchBoxHeightConstraint();
  if (!constraint)
    return;
  NSAnimationContext::runAnimationGroup(
      [constraint, height](NSAnimationContext& context) {
        context.setDuration(0.3);
        constraint->animator().setConstant(height);
      },
      [constraint, height] { constraint->setConstant(height); });
}

void HomeSearchViewController::doTypeAheadSearch(const std::string& term)
{
  typeAheadSearchTerm_ = term;
  if (const auto library = libraryCoordinator_.lock())
    if (const auto model = library->libraryViewModel.lock())
      model->searchActionWithQuery.execute(term);
}

void HomeSearchViewController::handleTypeAhead(const TypeAheadResults& row)
{
  const auto* book = std::get_if<TypeAheadResults::Book>(&row.resultType);
  if (!book || !book->bookViewModel)
    return;
  if (const auto library = libraryCoordinator_.lock())
    library->openOrDownloadBook(book->bookViewModel);
}

void HomeSearchViewController::bindTitleSearch()
{
  const auto weak = weakSelf();
  subscriptions_.push_back(libraryTitlesSearchResults.publisher().skip(1).sink(
      weak, [weak](HomeSearchViewController&, const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books) {
        DispatchQueue::main().async([weak, books] {
          if (const auto self = weak.lock())
            self->fillTypeAheadResults(books);
        });
      }));
  const auto library = libraryCoordinator_.lock();
  const auto model = library ? library->libraryViewModel.lock() : nullptr;
  if (!model)
    return;
  model->searchActionWithQuery.elements()
      .subscribe(weak,
                 [weak](HomeSearchViewController& self, const LibraryViewModel_V2::QueryResults& results) {
                   if (self.typeAheadSearchTerm_.empty())
                     return;
                   if (results.query != self.typeAheadSearchTerm_) {
                     // The user typed on: search again for the present term.
                     DispatchQueue::main().async([weak] {
                       const auto page = weak.lock();
                       const auto coordinator = page ? page->libraryCoordinator_.lock() : nullptr;
                       if (const auto again = coordinator ? coordinator->libraryViewModel.lock() : nullptr)
                         again->searchActionWithQuery.execute(page->typeAheadSearchTerm_);
                     });
                     return;
                   }
                   self.libraryTitlesSearchResults = std::optional(results.books);
                 })
      .disposed(*libraryDisposeBag_);
}

void HomeSearchViewController::fillTypeAheadResults(
    const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books)
{
  if (!books)
    return;
  std::vector<TypeAheadResults> rows;
  for (std::size_t i = 0; i < books->size() && i < maxTypeAheadRows; ++i) {
    const auto& book = (*books)[i];
    TypeAheadResults row;
    row.topLine = emphasised(book->getTitle(), typeAheadSearchTerm_, systemFont14(), boldSystemFont14(),
                             paletteBrightText());
    const auto author = book->getAuthor();
    row.bottomLine = author.empty() ? NSAttributedString("", {{NSAttributedString::Key::font, systemFont12()},
                                                              {NSAttributedString::Key::foregroundColor,
                                                               paletteUnselectedButton()}})
                                    : emphasised(author, typeAheadSearchTerm_, systemFont12(), boldSystemFont12(),
                                                 paletteNormalText());
    row.resultType = TypeAheadResults::Book{book};
    rows.push_back(std::move(row));
  }
  searchBoxViewController()->showTypeAheadItems(rows);
}

void HomeSearchViewController::bindEscapeKey()
{
  theView_->setOverrideEscapeHandling(true);
  subscriptions_.push_back(theView_->escapePressed().sink(weakSelf(), [](HomeSearchViewController& self) {
    const auto box = self.searchBoxViewController();
    box->resetAfterSearch();
    box->makeFirstResponder(box->searchField());
  }));
}

void HomeSearchViewController::bindRecentSearches()
{
  subscriptions_.push_back(recentBookSearches.publisher().sink(
      weakSelf(), [](HomeSearchViewController& self, const std::vector<std::string>& items) {
        self.searchBoxViewController()->setRecentSearches(items);
      }));
}

void HomeSearchViewController::showSubViewController(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("HomeSearchViewController.showSubViewController");
  currentSubViewController_ = embedChildViewController(
      viewController, std::static_pointer_cast<NSViewController>(shared_from_this()), contentView(),
      currentSubViewController_);
}

void HomeSearchViewController::scrollToPosition(CGFloat y)
{
  const auto document = scrollView()->documentView();
  if (!document)
    return;
  // The document is flipped: its y grows downwards, as the tabs measure.
  const CGFloat top = contentView()->frame().minY();
  document->scroll(NSPoint{0, top + y});
}

void HomeSearchViewController::focusSearchField()
{
  const auto box = searchBoxViewController();
  box->makeFirstResponder(box->searchField());
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
}

void HomeSearchViewController::showProgressOverlay(const std::optional<std::string>& topText,
                                                   const std::optional<std::string>& bottomText)
{
  assertMainThread("HomeSearchViewController.showProgressOverlay");
  const auto overlay = overlayView();
  if (topText) {
    overlayTopLabel()->setStringValue(*topText);
    overlayBottomLabel()->setStringValue(bottomText.value_or(""));
    if (shadedCoverFilter_ && overlay->layer())
      overlay->layer()->setBackgroundFilters(std::vector<CIFilter>{*shadedCoverFilter_});
    overlay->setHidden(false);
    overlay->layer()->setHidden(false);
    progressIndicatorVC().showProgress(true);
  } else {
    overlay->layer()->setBackgroundFilters(std::vector<CIFilter>{});
    overlay->setHidden(true);
    overlay->layer()->setHidden(true);
    progressIndicatorVC().showProgress(false);
  }
}

void HomeSearchViewController::clearSearch()
{
  searchBoxViewController()->resetAfterSearch();
  if (const auto coordinator = librarySearchCoordinator_.lock())
    coordinator->showNoSearchNullView();
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
}

void HomeSearchViewController::selectResultsTab(ResultsTabs tab)
{
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
  if (const auto container = std::dynamic_pointer_cast<ResultsContainerViewController>(currentSubViewController_))
    container->selectTab(tab);
}
