#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "platform/dependencies/Dependency.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class StorageEntity;
struct AnonymousUserStorageEntityClient;

// How the reader left one book on this device, kept under the device user's storage.
// Nothing is cached: every instance for a book reads and writes the same values. With no
// identifier or no device user, reads give the defaults and writes are dropped.
// Main thread.
class BookState {
public:
  static constexpr double defaultPanelWidth = 434;

  explicit BookState(std::optional<std::string> isbn);

  const std::string openPanelKey = "OpenPanelKey";
  const std::string bookScaleKey = "BookScaleKey";
  const std::string bookFitWidthKey = "BookFitWidthKey";
  const std::string bookFitHeightKey = "BookFitHeightKey";
  const std::string tocWidthKey = "tocWidthKey";
  const std::string gutterExpandedKey = "gutterExpandedKey";
  const std::string panelWidthKey = "panelWidthKey";
  const std::string showTOCOnOpenEntity = "ShowTOCOnOpen";
  const std::string recentSearchesEntity = "RecentSearches";
  const std::optional<std::string> isbn;

  // The study-question panel is never reopened: it is stored as none.
  TrailingPanelType openPanel() const { return getOpenPanel(); }
  void setOpenPanel(TrailingPanelType panel);
  TrailingPanelType getOpenPanel() const;

  // At most one of an explicit scale, fit width and fit height is in force.
  std::optional<double> bookScale() const { return getBookScale(); }
  std::optional<double> getBookScale() const;
  // No scale changes nothing.
  void setBookScale(std::optional<double> scale);
  void setFitWidth();
  std::optional<bool> getFitWidth() const;
  void setFitHeight();
  std::optional<bool> getFitHeight() const;

  // Seconds since 1970 of the last update check; 0 for never.
  double lastCheckForUpdatedBook() const;

  // Widths in points, stored as whole points (truncated).
  double tocWidth() const;
  void setTocWidth(double width);
  double panelWidth() const;
  void setPanelWidth(double width);

  bool gutterExpanded() const;
  void setGutterExpanded(bool value);
  bool showTOCOnOpen() const;
  void setShowTOCOnOpen(bool value);
  // The in-book search's recent queries, one a line.
  std::string recentSearches() const;
  void setRecentSearches(const std::string& value);
  bool showAskwynNudgeForEachQuestion() const;
  void setShowAskwynNudgeForEachQuestion(bool value);
  bool showAskwynInReader() const;
  void setShowAskwynInReader(bool value);
  bool userHasSeenAskwynAAPopover() const;
  void setUserHasSeenAskwynAAPopover(bool value);
  bool userHasSeenAskwynGutterCard() const;
  void setUserHasSeenAskwynGutterCard(bool value);
  bool userHasSeenAskwynDisabledByPub() const;
  void setUserHasSeenAskwynDisabledByPub(bool value);
  bool userHasSeenBookmarkTooltip() const;
  void setUserHasSeenBookmarkTooltip(bool value);
  bool followDisplayForBackgroundColor() const;
  void setFollowDisplayForBackgroundColor(bool value);

  // Any panel may keep a value of its own per book; an absent key reads as the default.
  std::int64_t getInt(const std::string& key, std::int64_t defaultValue) const;
  void setInt(std::int64_t value, const std::string& key);
  bool getBool(const std::string& key, bool defaultValue) const;
  void setBool(bool value, const std::string& key);
  std::string getText(const std::string& key, const std::string& defaultValue) const;
  void setText(const std::string& value, const std::string& key);

private:
  std::shared_ptr<StorageEntity> bookStateEntity() const;
  std::optional<bool> storedBool(const std::string& key) const;
  static std::int64_t wholePoints(double width);

  DEPENDENCY(AnonymousUserStorageEntityClient, anonymousUserStore_);
};
