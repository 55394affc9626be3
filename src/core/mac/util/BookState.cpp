#include "core/mac/util/BookState.h"

#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/store/StorageEntity.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* lastCheckKey = "LastCheckForUpdatedBookKey";

} // namespace

BookState::BookState(std::optional<std::string> isbn) : isbn(std::move(isbn)) {}

std::shared_ptr<StorageEntity> BookState::bookStateEntity() const
{
  assertMainThread("BookState");
  if (!isbn)
    return nullptr;
  return anonymousUserStore_().getOrCreateChild("BookStateEntity_" + *isbn);
}

// Open panel, scale and fit

TrailingPanelType BookState::getOpenPanel() const
{
  const auto stored = getInt(openPanelKey, static_cast<int>(TrailingPanelType::none));
  const auto panel = stored >= 0 && stored <= 3 ? trailingPanelType(static_cast<int>(stored)) : std::nullopt;
  return panel.value_or(TrailingPanelType::none);
}

void BookState::setOpenPanel(TrailingPanelType panel)
{
  if (panel == TrailingPanelType::askwyn)
    panel = TrailingPanelType::none;
  setInt(static_cast<int>(panel), openPanelKey);
}

std::optional<double> BookState::getBookScale() const
{
  const auto entity = bookStateEntity();
  if (!entity || !entity->hasAttribute(bookScaleKey))
    return std::nullopt;
  const auto scale = entity->getFloat(bookScaleKey);
  return scale > 0 ? std::optional(scale) : std::nullopt;
}

void BookState::setBookScale(std::optional<double> scale)
{
  if (!scale)
    return;
  const auto entity = bookStateEntity();
  if (!entity)
    return;
  entity->setBool(false, bookFitWidthKey);
  entity->setBool(false, bookFitHeightKey);
  entity->setFloat(*scale, bookScaleKey);
}

void BookState::setFitWidth()
{
  if (const auto entity = bookStateEntity()) {
    entity->setBool(true, bookFitWidthKey);
    entity->setBool(false, bookFitHeightKey);
    entity->setFloat(-1.0, bookScaleKey);
  }
}

void BookState::setFitHeight()
{
  if (const auto entity = bookStateEntity()) {
    entity->setBool(false, bookFitWidthKey);
    entity->setBool(true, bookFitHeightKey);
    entity->setFloat(-1.0, bookScaleKey);
  }
}

std::optional<bool> BookState::getFitWidth() const { return storedBool(bookFitWidthKey); }
std::optional<bool> BookState::getFitHeight() const { return storedBool(bookFitHeightKey); }

std::optional<bool> BookState::storedBool(const std::string& key) const
{
  const auto entity = bookStateEntity();
  if (!entity || !entity->hasAttribute(key))
    return std::nullopt;
  return entity->getBool(key);
}

double BookState::lastCheckForUpdatedBook() const
{
  assertMainThread("BookState.lastCheckForUpdatedBook");
  if (!isbn)
    return 0;
  const auto checks = anonymousUserStore_().getOrCreateChild(lastCheckKey);
  return checks ? checks->getFloat(lastCheckKey + *isbn) : 0;
}

// Widths

std::int64_t BookState::wholePoints(double width)
{
  // A width that is no finite number, or beyond what storage holds, is kept as 0.
  if (!std::isfinite(width) || std::fabs(width) >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
    return 0;
  return static_cast<std::int64_t>(std::trunc(width));
}

double BookState::tocWidth() const
{
  return static_cast<double>(getInt(tocWidthKey, static_cast<std::int64_t>(defaultPanelWidth)));
}

void BookState::setTocWidth(double width) { setInt(wholePoints(width), tocWidthKey); }

double BookState::panelWidth() const
{
  return static_cast<double>(getInt(panelWidthKey, static_cast<std::int64_t>(defaultPanelWidth)));
}

void BookState::setPanelWidth(double width) { setInt(wholePoints(width), panelWidthKey); }

// Named values

bool BookState::gutterExpanded() const { return getBool(gutterExpandedKey, false); }
void BookState::setGutterExpanded(bool value) { setBool(value, gutterExpandedKey); }
bool BookState::showTOCOnOpen() const { return getBool(showTOCOnOpenEntity, true); }
void BookState::setShowTOCOnOpen(bool value) { setBool(value, showTOCOnOpenEntity); }
std::string BookState::recentSearches() const { return getText(recentSearchesEntity, std::string()); }
void BookState::setRecentSearches(const std::string& value) { setText(value, recentSearchesEntity); }

bool BookState::showAskwynNudgeForEachQuestion() const { return getBool("UserShowAskwynNudgeForEachQuestion", true); }
void BookState::setShowAskwynNudgeForEachQuestion(bool value) { setBool(value, "UserShowAskwynNudgeForEachQuestion"); }
bool BookState::showAskwynInReader() const { return getBool("UserShowAskwynInReader", true); }
void BookState::setShowAskwynInReader(bool value) { setBool(value, "UserShowAskwynInReader"); }
bool BookState::userHasSeenAskwynAAPopover() const { return getBool("UserHasSeenAskwynAAPopover", false); }
void BookState::setUserHasSeenAskwynAAPopover(bool value) { setBool(value, "UserHasSeenAskwynAAPopover"); }
bool BookState::userHasSeenAskwynGutterCard() const { return getBool("UserHasSeenAskwynGutterCard", false); }
void BookState::setUserHasSeenAskwynGutterCard(bool value) { setBool(value, "UserHasSeenAskwynGutterCard"); }
bool BookState::userHasSeenAskwynDisabledByPub() const { return getBool("UserHasSeenAskwynDisabledByPub", false); }
void BookState::setUserHasSeenAskwynDisabledByPub(bool value) { setBool(value, "UserHasSeenAskwynDisabledByPub"); }
bool BookState::userHasSeenBookmarkTooltip() const { return getBool("UserHasSeenBookmarkTooltip", false); }
void BookState::setUserHasSeenBookmarkTooltip(bool value) { setBool(value, "UserHasSeenBookmarkTooltip"); }
bool BookState::followDisplayForBackgroundColor() const { return getBool("followDisplayForBackgroundColor", true); }
void BookState::setFollowDisplayForBackgroundColor(bool value) { setBool(value, "followDisplayForBackgroundColor"); }

// Generic values

std::int64_t BookState::getInt(const std::string& key, std::int64_t defaultValue) const
{
  const auto entity = bookStateEntity();
  return entity && entity->hasAttribute(key) ? entity->getInt(key) : defaultValue;
}

void BookState::setInt(std::int64_t value, const std::string& key)
{
  if (const auto entity = bookStateEntity())
    entity->setInt(value, key);
}

bool BookState::getBool(const std::string& key, bool defaultValue) const
{
  return storedBool(key).value_or(defaultValue);
}

void BookState::setBool(bool value, const std::string& key)
{
  if (const auto entity = bookStateEntity())
    entity->setBool(value, key);
}

std::string BookState::getText(const std::string& key, const std::string& defaultValue) const
{
  const auto entity = bookStateEntity();
  return entity && entity->hasAttribute(key) ? entity->getText(key) : defaultValue;
}

void BookState::setText(const std::string& value, const std::string& key)
{
  if (const auto entity = bookStateEntity())
    entity->setText(value, key);
}
