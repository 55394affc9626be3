#include "core/shared/viewmodels/ReaderViewModel.h"

#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FontName.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Skip.h"

#include <array>

namespace {

constexpr const char* textSizeEntity = "ContentTextSizeEntity";
constexpr const char* fontEntity = "ContentFontNameEntity";
constexpr const char* modeEntity = "ContentModeEntity";
constexpr const char* paginatedEntity = "ContentPaginatedEntity";
constexpr const char* lineHeightEntity = "ContentLineHeightEntity";
constexpr const char* marginEntity = "ContentMarginEntity";
constexpr const char* fastHighlightingEntity = "FastHighlightingEntity";
constexpr const char* continuousScrollingEntity = "ContinuousScrollingEntity";
constexpr const char* facingPagesEntity = "FacingPagesEntity";

constexpr std::int32_t defaultTextSize = 4;

// Stored values are compared as the single-precision values the controls offer.
std::optional<double> oneOf(double stored, const std::array<float, 3>& valid)
{
  for (const float each : valid)
    if (static_cast<float>(stored) == each)
      return stored;
  return std::nullopt;
}

// Binds the values that differ from the one before.
template <class T, class Handler>
void bindChanges(std::optional<DisposeBag>& bag, const Driver<T>& values, std::weak_ptr<ReaderViewModel> owner,
                 Handler handler)
{
  bag.emplace();
  values.distinctUntilChanged().drive(std::move(owner), std::move(handler)).disposed(*bag);
}

} // namespace

std::int64_t ReaderViewModel::storedTextSize()
{
  const auto entity = child(textSizeEntity);
  const auto size = entity ? entity->getInt(key(bookContentTextSize)) : 0;
  return size == 0 ? -1 : size;
}

bool ReaderViewModel::storedFastHighlighting()
{
  const auto entity = child(fastHighlightingEntity);
  return entity && entity->getBool(key(bookFastHighlightingKey));
}

bool ReaderViewModel::storedContinuousScrolling()
{
  const auto entity = child(continuousScrollingEntity);
  return entity && entity->getBool(key(bookContinuousScrollingKey));
}

std::shared_ptr<JQBookContentControls> ReaderViewModel::publisherControls()
{
  if (!showPublisherContentControls)
    return nullptr;
  auto controls = navigationProtocol->contentControls();
  return controls && controls->areContentControlsEnabled() ? controls : nullptr;
}

std::int64_t ReaderViewModel::storedFont()
{
  const auto entity = child(fontEntity);
  if (entity && entity->hasAttribute(key(bookContentFontKey)))
    return entity->getInt(key(bookContentFontKey));
  const auto controls = publisherControls();
  return controls ? controls->getFont() : 0;
}

std::optional<std::int64_t> ReaderViewModel::storedContentMode()
{
  const auto entity = child(modeEntity);
  if (entity && entity->hasAttribute(key(bookContentModeKey)))
    return entity->getInt(key(bookContentModeKey));
  if (const auto controls = publisherControls())
    return controls->getMode();
  return std::nullopt;
}

std::optional<bool> ReaderViewModel::storedPaginated()
{
  if (!navigationProtocol->isBookReflowable())
    return std::nullopt;
  const auto entity = child(paginatedEntity);
  if (entity && entity->hasAttribute(key(bookContentPaginatedKey)))
    return entity->getBool(key(bookContentPaginatedKey));
  if (const auto controls = publisherControls())
    return controls->isViewPaginated();
  return std::nullopt;
}

std::optional<double> ReaderViewModel::storedLineHeight()
{
  const auto entity = child(lineHeightEntity);
  if (entity && entity->hasAttribute(key(bookContentLineHeightKey)))
    return oneOf(entity->getFloat(key(bookContentLineHeightKey)), {1.0F, 1.5F, 2.0F});
  if (const auto controls = publisherControls())
    return controls->getLineHeight();
  return std::nullopt;
}

std::optional<double> ReaderViewModel::storedMargin()
{
  const auto entity = child(marginEntity);
  if (entity && entity->hasAttribute(key(bookContentMarginKey)))
    return oneOf(entity->getFloat(key(bookContentMarginKey)), {1.0F, 2.5F, 5.0F});
  if (const auto controls = publisherControls())
    return controls->getPageMargin();
  return std::nullopt;
}

bool ReaderViewModel::hasCustomContentSettings()
{
  if (const auto controls = navigationProtocol->contentControls(); controls && controls->areContentControlsEnabled()) {
    showPublisherContentControls = true;
    return true;
  }
  const auto fonts = child(fontEntity);
  const bool hasFont = fonts && fonts->hasAttribute(key(bookContentFontKey));
  if (storedPaginated() == true || storedContentMode() || storedLineHeight() || storedMargin())
    return true;
  return hasFont;
}

void ReaderViewModel::applyStoredContentSettings()
{
  assertMainThread("ReaderViewModel.applyStoredContentSettings");
  const auto controls = navigationProtocol->contentControls();
  if (!controls || !hasCustomContentSettings())
    return;
  const bool paginated = storedPaginated().value_or(false);
  controls->setAll(static_cast<std::int32_t>(storedFont()), storedLineHeight().value_or(1.0),
                   storedMargin().value_or(1.0), static_cast<std::int32_t>(storedContentMode().value_or(0)), paginated);
  applyPaginatedLayout(paginated);
}

void ReaderViewModel::changeTextSize(std::int32_t size)
{
  const auto current = navigationProtocol->textSize();
  if (current < size)
    logEvent(AnalyticsEvent::font_increase, {{"zpid", bookViewModel->book()->id()}});
  else if (current > size)
    logEvent(AnalyticsEvent::font_decrease, {{"zpid", bookViewModel->book()->id()}});
  navigationProtocol->setTextSize(size);
  // Without account storage the change applies to this opening only.
  if (const auto entity = child(textSizeEntity))
    entity->setInt(size, key(bookContentTextSize));
}

void ReaderViewModel::bindTextSize(const Driver<std::int32_t>& sizes)
{
  assertMainThread("ReaderViewModel.bindTextSize");
  bindChanges(textSizeBag, sizes, weakSelf(),
              [](ReaderViewModel& model, std::int32_t size) { model.changeTextSize(size); });
}

void ReaderViewModel::setTextSize(std::int32_t size)
{
  assertMainThread("ReaderViewModel.setTextSize");
  changeTextSize(size);
}

void ReaderViewModel::changeContentControl(const char* entityName, const char* keyText,
                                           const std::function<void(JQBookContentControls&)>& apply,
                                           const std::function<void(StorageEntity&, const std::string&)>& store)
{
  const auto controls = navigationProtocol->contentControls();
  if (!controls)
    return;
  apply(*controls);
  if (const auto entity = child(entityName))
    store(*entity, key(keyText));
  _contentControlsChanged.accept();
}

void ReaderViewModel::bindFont(const Driver<std::int64_t>& rows)
{
  assertMainThread("ReaderViewModel.bindFont");
  fontSelectionBag.emplace();
  rows.drive(weakSelf(), [](ReaderViewModel& model, std::int64_t row) {
        // The menu's rows are in font-code order; the localised text is never looked up.
        const auto font = row >= 0 && row < static_cast<std::int64_t>(model.fontItems.size())
                              ? fontName(static_cast<int>(row))
                              : std::nullopt;
        if (!font)
          return;
        const auto code = static_cast<std::int32_t>(*font);
        model.changeContentControl(
            fontEntity, bookContentFontKey, [code](JQBookContentControls& controls) { controls.setFont(code); },
            [code](StorageEntity& entity, const std::string& key) { entity.setInt(code, key); });
      })
      .disposed(*fontSelectionBag);
}

void ReaderViewModel::bindMargin(const Driver<float>& margins)
{
  assertMainThread("ReaderViewModel.bindMargin");
  bindChanges(marginBag, margins, weakSelf(), [](ReaderViewModel& model, float margin) {
    model.changeContentControl(
        marginEntity, bookContentMarginKey, [margin](JQBookContentControls& controls) { controls.setPageMargin(margin); },
        [margin](StorageEntity& entity, const std::string& key) { entity.setFloat(margin, key); });
  });
}

void ReaderViewModel::bindContentMode(const Driver<std::int32_t>& modes)
{
  assertMainThread("ReaderViewModel.bindContentMode");
  bindChanges(modeBag, modes, weakSelf(), [](ReaderViewModel& model, std::int32_t mode) {
    model.changeContentControl(
        modeEntity, bookContentModeKey, [mode](JQBookContentControls& controls) { controls.setMode(mode); },
        [mode](StorageEntity& entity, const std::string& key) { entity.setInt(mode, key); });
  });
}

void ReaderViewModel::bindLineHeight(const Driver<float>& lineHeights)
{
  assertMainThread("ReaderViewModel.bindLineHeight");
  bindChanges(lineHeightBag, lineHeights, weakSelf(), [](ReaderViewModel& model, float lineHeight) {
    model.changeContentControl(
        lineHeightEntity, bookContentLineHeightKey,
        [lineHeight](JQBookContentControls& controls) { controls.setLineHeight(lineHeight); },
        [lineHeight](StorageEntity& entity, const std::string& key) { entity.setFloat(lineHeight, key); });
  });
}

void ReaderViewModel::setPaginated(bool paginated)
{
  assertMainThread("ReaderViewModel.setPaginated");
  if (!navigationProtocol->isBookReflowable())
    return;
  changeContentControl(
      paginatedEntity, bookContentPaginatedKey,
      [this, paginated](JQBookContentControls& controls) {
        applyPaginatedLayout(paginated);
        controls.setPaginatedView(paginated);
      },
      [paginated](StorageEntity& entity, const std::string& key) { entity.setBool(paginated, key); });
}

void ReaderViewModel::bindPaginated(const Driver<bool>& paginated)
{
  assertMainThread("ReaderViewModel.bindPaginated");
  bindChanges(paginatedBag, paginated, weakSelf(), [](ReaderViewModel& model, bool value) { model.setPaginated(value); });
}

void ReaderViewModel::applyPaginatedLayout(bool paginated)
{
  const auto controls = navigationProtocol->contentControls();
  if (!controls || !paginated)
    return;
  controls->setVerticalPageMargins(0, 0);
  controls->setDisablePaginatedScroll(true);
  controls->setPaginationColumnsMode(2);
}

void ReaderViewModel::bindFastHighlighting(const Driver<bool>& fastHighlighting)
{
  assertMainThread("ReaderViewModel.bindFastHighlighting");
  fastHighlightingBag.emplace();
  fastHighlighting
      .drive(weakSelf(),
             [](ReaderViewModel& model, bool fast) {
               model.navigationProtocol->setFastHighlightMode(fast);
               if (const auto entity = model.child(fastHighlightingEntity))
                 entity->setBool(fast, model.key(bookFastHighlightingKey));
             })
      .disposed(*fastHighlightingBag);
}

const Driver<bool>& ReaderViewModel::continuousScrollingIsOnDriver()
{
  if (!continuousScrollingIsOnDriver_)
    continuousScrollingIsOnDriver_ = _isContinuousScrollingOn.asDriver();
  return *continuousScrollingIsOnDriver_;
}

void ReaderViewModel::bindContinuousScrolling(const Driver<bool>& continuousScrolling)
{
  assertMainThread("ReaderViewModel.bindContinuousScrolling");
  continuousScrollingBag.emplace();
  continuousScrolling.skip(1)
      .drive(weakSelf(), [](ReaderViewModel& model, bool on) { model.changeContinuousScrolling(on); })
      .disposed(*continuousScrollingBag);
}

void ReaderViewModel::changeContinuousScrolling(bool on)
{
  logEvent(on ? AnalyticsEvent::cscroll_on : AnalyticsEvent::cscroll_off,
           {{"zpid", bookViewModel->book()->id()}, {"content", std::string("pdf")}});
  if (navigationProtocol->preferFacingPages())
    navigationProtocol->setPreferFacingPages(false);
  navigationProtocol->setContinuousScroll(on);
  _isContinuousScrollingOn.accept(on);
  if (const auto entity = child(continuousScrollingEntity))
    entity->setBool(on, key(bookContinuousScrollingKey));
  _hasPreviousPage.accept(navigationProtocol->hasPreviousPage());
  _hasNextPage.accept(navigationProtocol->hasNextPage());
}

void ReaderViewModel::bindResetToDefault(const Driver<void>& requests)
{
  assertMainThread("ReaderViewModel.bindResetToDefault");
  resetToDefaultBag.emplace();
  requests.drive(weakSelf(), [](ReaderViewModel& model) { model.resetToDefault(); }).disposed(*resetToDefaultBag);
}

void ReaderViewModel::resetToDefault()
{
  logEvent(AnalyticsEvent::CC_Reset, {{"zpid", bookViewModel->book()->id()}});
  const auto controls = navigationProtocol->contentControls();
  if (!controls)
    return;
  controls->resetAllToDefault();
  showPublisherContentControls = controls->areContentControlsEnabled();
  // Fast highlighting, continuous scrolling and facing pages are the reader's, not the
  // publisher's, and stay.
  const std::array<std::pair<const char*, const char*>, 6> settings{{{fontEntity, bookContentFontKey},
                                                                     {modeEntity, bookContentModeKey},
                                                                     {paginatedEntity, bookContentPaginatedKey},
                                                                     {lineHeightEntity, bookContentLineHeightKey},
                                                                     {marginEntity, bookContentMarginKey},
                                                                     {textSizeEntity, bookContentTextSize}}};
  for (const auto& [entityName, keyText] : settings)
    if (const auto entity = child(entityName); entity && entity->hasAttribute(key(keyText)))
      entity->removeAttribute(key(keyText));
  navigationProtocol->setTextSize(defaultTextSize);
  _contentControlsChanged.accept();
}

void ReaderViewModel::setFacingPages(bool facingPages)
{
  assertMainThread("ReaderViewModel.setFacingPages");
  navigationProtocol->setPreferFacingPages(facingPages);
  if (const auto entity = child(facingPagesEntity))
    entity->setBool(facingPages, key(bookFacingPagesKey));
}

void ReaderViewModel::fitToWidth()
{
  assertMainThread("ReaderViewModel.fitToWidth");
  navigationProtocol->fitToWidth();
  logEvent(AnalyticsEvent::fit_to_screen, {{"zpid", bookViewModel->book()->id()}});
}

void ReaderViewModel::fitToHeight()
{
  assertMainThread("ReaderViewModel.fitToHeight");
  navigationProtocol->fitToHeight();
  logEvent(AnalyticsEvent::fit_to_screen, {{"zpid", bookViewModel->book()->id()}});
}
