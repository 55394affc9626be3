#pragma once

#include "platform/foundation/URL.h"
#include "platform/lexivane/viewer/JQAppearance.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Writes down every call of the viewer, in order, as one line each ("didNavigate <cfi>"),
// and keeps the arguments tests look at.
class RecordingReaderDelegate : public JQBookReaderDelegate {
public:
  std::vector<std::string> events;
  std::vector<JQBookLocation> navigations;
  std::vector<std::optional<JQBookLocation>> scrolls;
  std::vector<std::string> openedURLs;
  std::shared_ptr<JQPopupMenuLocation> lastMenuLocation;
  std::optional<JQBookTextRange> lastSelection;
  std::vector<JQHighlightToken> selectedHighlights;
  std::vector<JQHighlightToken> createdHighlights;
  // Colours set on each appearance offered, as the book container does.
  std::vector<std::pair<std::int32_t, std::string>> appearanceColors;
  CGColor placeholderColor{1, 1, 1, 1};

  // The events whose line starts with `prefix`.
  std::vector<std::string> only(const std::string& prefix) const
  {
    std::vector<std::string> kept;
    for (const auto& event : events)
      if (event.rfind(prefix, 0) == 0)
        kept.push_back(event);
    return kept;
  }
  void clear()
  {
    events.clear();
    navigations.clear();
    scrolls.clear();
  }

  void open(const URL& url) override
  {
    openedURLs.push_back(url.absoluteString());
    events.push_back("open " + url.absoluteString());
  }
  void didNavigate(const std::optional<JQBookLocation>& location) override
  {
    if (location)
      navigations.push_back(*location);
    events.push_back("didNavigate " + (location ? location->getCFI() : std::string("none")));
  }
  void didScroll(const std::optional<JQBookLocation>& location) override
  {
    scrolls.push_back(location);
    events.push_back("didScroll " + (location ? location->getCFI() : std::string("none")));
  }
  void unhandledContentTap() override { events.push_back("unhandledContentTap"); }
  void unhandledContentTapWithLocation(NSPoint, NSSize, NSPoint, NSSize) override
  {
    events.push_back("unhandledContentTapWithLocation");
  }
  void selectionChanged(bool hasSelectedText, bool canBeHighlighted,
                        const std::shared_ptr<JQPopupMenuLocation>& selectionLocation,
                        const std::optional<JQBookTextRange>& range) override
  {
    lastMenuLocation = selectionLocation;
    lastSelection = range;
    events.push_back(std::string("selectionChanged ") + (hasSelectedText ? "text" : "none") +
                     (canBeHighlighted ? " highlightable" : ""));
  }
  void highlightSelected(JQHighlightToken token, const std::shared_ptr<JQPopupMenuLocation>& selectionLocation,
                         bool noteIconSelected) override
  {
    lastMenuLocation = selectionLocation;
    selectedHighlights.push_back(token);
    events.push_back("highlightSelected " + std::to_string(token.id()) + (noteIconSelected ? " note" : ""));
  }
  void askwynIconClicked(JQAskwynEnrichmentToken token) override
  {
    events.push_back("askwynIconClicked " + std::to_string(token.id));
  }
  void highlightCreated(JQHighlightToken token, const std::string& context,
                        const std::shared_ptr<JQPopupMenuLocation>& selectionLocation) override
  {
    lastMenuLocation = selectionLocation;
    createdHighlights.push_back(token);
    events.push_back("highlightCreated " + std::to_string(token.id()) + " " + context);
  }
  void imageSelected(const JQBookLocation& location, const std::string& path, const std::string& altText,
                     const std::shared_ptr<JQPopupMenuLocation>& selectionLocation) override
  {
    lastMenuLocation = selectionLocation;
    events.push_back("imageSelected " + location.getCFI() + " " + path + " " + altText);
  }
  void imageDoubleClicked(const JQBookLocation& location, const std::string& path) override
  {
    events.push_back("imageDoubleClicked " + location.getCFI() + " " + path);
  }
  void onNavigationHistoryCleared() override { events.push_back("onNavigationHistoryCleared"); }
  void showLoadingIndicator() override { events.push_back("showLoadingIndicator"); }
  void hideLoadingIndicator() override { events.push_back("hideLoadingIndicator"); }
  void customizeAppearance(const std::shared_ptr<JQAppearance>& appearance) override
  {
    for (const auto& [key, color] : appearanceColors)
      appearance->setColor(color, key);
    events.push_back("customizeAppearance");
  }
  void userSwipedToChangePage() override { events.push_back("userSwipedToChangePage"); }
  void onUserSwipedPastLastPage() override { events.push_back("onUserSwipedPastLastPage"); }
  void onUserSwipedBeforeFirstPage() override { events.push_back("onUserSwipedBeforeFirstPage"); }
  void didBlockNavigation(const std::optional<JQBookLocation>& location) override
  {
    events.push_back("didBlockNavigation " + (location ? location->getCFI() : std::string("none")));
  }
  void onLongPageLoad(const JQBookLocation& location) override { events.push_back("onLongPageLoad " + location.getCFI()); }
  void currentPageSizeUpdated(bool facing, double width, double height) override
  {
    events.push_back("currentPageSizeUpdated " + std::string(facing ? "facing " : "") +
                     std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height)));
  }
  void didScroll(bool toStartOfContent) override
  {
    events.push_back(std::string("didScrollToStart ") + (toStartOfContent ? "true" : "false"));
  }
  void didScroll(bool toEndOfContent, bool contentIsShorterThanPage) override
  {
    events.push_back(std::string("didScrollToEnd ") + (toEndOfContent ? "true" : "false") +
                     (contentIsShorterThanPage ? " short" : ""));
  }
  void didFastScroll(double) override { events.push_back("didFastScroll"); }
  void didStopFastScrolling() override { events.push_back("didStopFastScrolling"); }
  void userWillBeginScrollDragging(NSPoint) override { events.push_back("userWillBeginScrollDragging"); }
  void userDidEndScrollDragging(NSPoint, NSSize) override { events.push_back("userDidEndScrollDragging"); }
  void pageLoadComplete() override { events.push_back("pageLoadComplete"); }
  void onPageLoadFailed(const JQBookLocation& location, const std::string& error) override
  {
    events.push_back("onPageLoadFailed " + location.getCFI() + " " + error);
  }
  CGColor placeholderBackgroundColor() override { return placeholderColor; }
};
