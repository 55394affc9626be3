#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/PageLabelItem.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/JQMenuInteractionDelegate.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/PublishRelay.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BackToPageViewModel;
class BookViewModel;
class HighlighterListViewModel;
class JQAskwynManifest;
class JQBookContentControls;
class JQBookReaderProtocol;
class JQContentPointOfInterestSet;
class JQPageLabelCollection;
class NewFlashcardImageViewModel;
class ReadAloudViewModel;
class StorageEntity;
class TableOfContentsItemViewModel;
class WorkbookAnnotationsViewModel_V2;
class WorkbookViewModel;
struct TovarinUserStorageEntityClient;

// The model of one open book in one reader window: its display settings, restored into
// the viewer when it is made and stored per book at every change; its page labels and
// the slider, page label and go-to-page that follow the reading; read aloud; and the
// requests the reader's panels exchange through it. Made once per opened book, over the
// viewer. Main thread only; every subscription holds it weakly.
class ReaderViewModel : public RxViewModel,
                        public ObservableObject,
                        public AnalyticsLoggable,
                        public JQMenuInteractionDelegate {
public:
  using PageLabelItems = std::vector<PageLabelItem>;
  // Shared and never changed once made, so that streams hand the list on without copying.
  using PageLabelList = std::shared_ptr<const PageLabelItems>;
  using TOCItems = std::vector<std::shared_ptr<TableOfContentsItemViewModel>>;
  using TOCList = std::shared_ptr<const TOCItems>;
  // The current page label and, when it is a whole number, the last whole-number label.
  using PageLabelString = std::pair<std::string, std::optional<std::string>>;
  // Chapter or section title, and page label.
  using ToastText = std::optional<std::pair<std::string, std::string>>;

  static constexpr const char* bookFacingPagesKey = "BookFacingPages";
  static constexpr const char* bookContentTextSize = "BookContentTextSize";
  static constexpr const char* bookContentFontKey = "BookContentFont";
  static constexpr const char* bookContentMarginKey = "BookContentMargin";
  static constexpr const char* bookContentModeKey = "BookContentMode";
  static constexpr const char* bookContentPaginatedKey = "BookContentPaginated";
  static constexpr const char* bookContentLineHeightKey = "BookContentLineHeight";
  static constexpr const char* bookFastHighlightingKey = "BookFastHighlighting";
  static constexpr const char* bookVerticalSwipeKey = "BookVerticalSwipeKey";
  static constexpr const char* bookContinuousScrollingKey = "BookContinuousScrolling";

  // Makes the view model with the book's stored settings pushed into the viewer, starts
  // loading the page labels (or the table of contents for a book without them), and
  // follows navigation requests.
  static std::shared_ptr<ReaderViewModel> make(std::shared_ptr<BookViewModel> bookViewModel,
                                               std::shared_ptr<JQBookReaderProtocol> navigationProtocol,
                                               std::shared_ptr<HighlighterListViewModel> highlighterListViewModel);
  ReaderViewModel(std::shared_ptr<BookViewModel> bookViewModel,
                  std::shared_ptr<JQBookReaderProtocol> navigationProtocol,
                  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel);
  ~ReaderViewModel() override;

  // One item per token, in the tokens' order.
  static PageLabelItems makePageLabelItems(const std::vector<JQPageLabelToken>& tokens,
                                           const std::shared_ptr<const JQPageLabelCollection>& collection);

  // Page labels, none until loaded, and navigation requests.
  const PageLabelList& pageLabels() const { return pageLabels_; }
  // Also sends the labels on _pageLabelsBehaviorSubject.
  void setPageLabels(PageLabelList labels);
  void navigateToDestination(const JQBookLocation& location);

  // Display settings.
  virtual bool hasCustomContentSettings();
  virtual std::optional<std::int64_t> storedContentMode();
  virtual std::optional<bool> storedPaginated();
  virtual std::optional<double> storedLineHeight();
  virtual std::optional<double> storedMargin();
  virtual std::int64_t storedFont();
  // -1 when none is stored.
  virtual std::int64_t storedTextSize();
  virtual bool storedFastHighlighting();
  virtual void applyStoredContentSettings();
  virtual void bindTextSize(const Driver<std::int32_t>& sizes);
  // The selected row of the font menu.
  virtual void bindFont(const Driver<std::int64_t>& rows);
  virtual void bindMargin(const Driver<float>& margins);
  virtual void bindContentMode(const Driver<std::int32_t>& modes);
  virtual void setPaginated(bool paginated);
  virtual void bindPaginated(const Driver<bool>& paginated);
  virtual void applyPaginatedLayout(bool paginated);
  virtual void bindLineHeight(const Driver<float>& lineHeights);
  virtual void bindFastHighlighting(const Driver<bool>& fastHighlighting);
  virtual const Driver<bool>& continuousScrollingIsOnDriver();
  virtual bool storedContinuousScrolling();
  // The driver's first value is its current one and changes nothing.
  virtual void bindContinuousScrolling(const Driver<bool>& continuousScrolling);
  virtual void bindResetToDefault(const Driver<void>& requests);
  virtual void setFacingPages(bool facingPages);
  virtual void setTextSize(std::int32_t size);
  virtual void fitToWidth();
  virtual void fitToHeight();

  // Read aloud and study questions.
  // The viewer's points of interest with the study-question sets of the manifest.
  virtual std::shared_ptr<JQContentPointOfInterestSet> contentPointsOfInterest();
  virtual void stopReadAloud();
  // Made on first use, and again after stopReadAloud.
  virtual const std::shared_ptr<ReadAloudViewModel>& readAloudViewModel();
  virtual void applyManifestEnrichments();

  // Navigation bindings.
  virtual void bindNavigationEvents(const Observable<JQBookLocation>& navigationEvents,
                                    const Observable<void>& navigationHistoryCleared,
                                    const Observable<JQBookLocation>& scrollEvents);
  virtual void bindScrubber(const Driver<float>& values, const Driver<bool>& scrubbing, const Driver<bool>& released,
                            const Driver<void>& backRequests, const Driver<void>& otherBackRequests);
  virtual void bindGoToPage(const Driver<std::string>& requests);

  // Companions, made on first use and then kept.
  virtual const std::shared_ptr<WorkbookViewModel>& workbookViewModel();
  virtual const std::shared_ptr<WorkbookAnnotationsViewModel_V2>& annotationsViewModel();
  virtual const Driver<PageLabelString>& currentPageLabelString();
  virtual const std::shared_ptr<BackToPageViewModel>& backToPageViewModel();

  // The viewer's popup menu while the user scrolls.
  void hideMenuForInteraction() override;
  void showMenuWithUpdatedTargetRect(NSRect rect) override;
  void dismissMenu() override;

  const TovarinUserStorageEntityClient& tovarinUserStore() const;

  const std::shared_ptr<JQBookReaderProtocol> navigationProtocol;
  std::shared_ptr<JQAskwynManifest> askwynManifest;
  PublishRelay<void> requestCloseFeatureRelay;
  BehaviorSubject<PageLabelList> _pageLabelsBehaviorSubject{PageLabelList()};
  std::optional<std::int64_t> largestIntegerLabel;
  std::optional<Driver<TOCItems>> flattenedTOCItems;
  BehaviorRelay<bool> _ttsIsOn{false};
  const std::shared_ptr<BookViewModel> bookViewModel;
  BehaviorRelay<std::optional<JQBookLocation>> _navigationDestination{std::nullopt};
  BehaviorRelay<float> _scrubberValue{0.0F};
  // _canGoBack, _canGoForward and _scrubberAccessibilityValue are held for the navigation
  // bar; the bindings write none of them.
  BehaviorRelay<std::optional<std::string>> _canGoBack{std::nullopt};
  BehaviorRelay<std::optional<std::string>> _canGoForward{std::nullopt};
  BehaviorRelay<std::optional<std::string>> _errorMessages{std::nullopt};
  BehaviorRelay<std::string> _scrubberAccessibilityValue{std::string()};
  BehaviorRelay<ToastText> _scrubbingToastText{std::nullopt};
  std::shared_ptr<ReadAloudViewModel> _readAloudViewModel;
  std::vector<AnyCancellable> _readAloudSubscriptions;
  const bool canBookContinuousScroll;
  const std::vector<std::string> fontItems;
  BehaviorRelay<void> _contentControlsChanged;
  bool showPublisherContentControls = false;
  const std::shared_ptr<HighlighterListViewModel> highlighterListViewModel;
  std::optional<DisposeBag> textSizeBag;
  std::optional<DisposeBag> fontSelectionBag;
  std::optional<DisposeBag> marginBag;
  std::optional<DisposeBag> modeBag;
  std::optional<DisposeBag> paginatedBag;
  std::optional<DisposeBag> lineHeightBag;
  std::optional<DisposeBag> fastHighlightingBag;
  BehaviorRelay<bool> _isContinuousScrollingOn{false};
  std::optional<DisposeBag> continuousScrollingBag;
  std::optional<DisposeBag> resetToDefaultBag;
  PassthroughSubject<JQBookLocation> navigationEventsSubject;
  BehaviorRelay<std::optional<JQBookLocation>> navigationEventsRelay{std::nullopt};
  BehaviorRelay<std::optional<JQBookLocation>> scrollEvents{std::nullopt};
  std::optional<DisposeBag> navigationEventsRelayBag;
  BehaviorRelay<bool> _hasPreviousPage;
  BehaviorRelay<bool> _hasNextPage;
  DisposeBag navigationInputBag;
  BehaviorRelay<PageLabelString> _currentPageLabelString{PageLabelString()};
  BehaviorRelay<void> _hideHighlightMenuForInteraction;
  BehaviorRelay<void> _dismissHighlightMenu;
  BehaviorRelay<void> _dismissNotecard;
  BehaviorRelay<std::optional<NSRect>> _showMenuUpdatedTargetRect{std::nullopt};
  // Declared for the display settings' change record; nothing writes it yet.
  std::map<std::string, std::string> ccChanges;
  // Requests to make a card, or a new deck, from a figure or image of the book, and the
  // image on offer; nothing makes such an image yet, so they stay empty.
  BehaviorRelay<std::shared_ptr<NewFlashcardImageViewModel>> _addImageToFlashcard;
  BehaviorRelay<std::shared_ptr<NewFlashcardImageViewModel>> _addImageToNewDeck;
  std::shared_ptr<NewFlashcardImageViewModel> newFlashcardImage;

private:
  std::shared_ptr<ReaderViewModel> self();
  std::weak_ptr<ReaderViewModel> weakSelf();
  void start();
  static Task<> loadPageLabels(std::shared_ptr<ReaderViewModel> self, std::shared_ptr<BookViewModel> bookViewModel);
  void restoreViewerSettings();
  std::string key(const char* keyText) const;
  std::shared_ptr<StorageEntity> child(const char* entityName) const;
  // A decimal integer with an optional sign and nothing else, within 64 bits.
  static std::optional<std::int64_t> wholeNumber(std::string_view text);
  // The publisher's controls while they stand in for settings never stored.
  std::shared_ptr<JQBookContentControls> publisherControls();
  void changeTextSize(std::int32_t size);
  // Applies through the content controls, when the viewer has them, then stores.
  void changeContentControl(const char* entityName, const char* keyText,
                            const std::function<void(JQBookContentControls&)>& apply,
                            const std::function<void(StorageEntity&, const std::string&)>& store);
  void changeContinuousScrolling(bool on);
  void resetToDefault();
  // The label with the last whole-number label when it is one; empty when the list
  // lacks it.
  PageLabelString pageLabelString(const std::string& label, const PageLabelList& list) const;
  Observable<TOCList> tocList() const;
  void stepBack();
  void goToPage(const std::string& text, const PageLabelList& list);

  DEPENDENCY(TovarinUserStorageEntityClient, tovarinUserStore_);
  PageLabelList pageLabels_;
  std::optional<Driver<bool>> continuousScrollingIsOnDriver_;
  std::shared_ptr<WorkbookViewModel> workbookViewModel_;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> annotationsViewModel_;
  std::optional<Driver<PageLabelString>> currentPageLabelString_;
  std::shared_ptr<BackToPageViewModel> backToPageViewModel_;
};
