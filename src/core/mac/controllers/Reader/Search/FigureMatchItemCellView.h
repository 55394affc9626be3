#pragma once

#include "core/mac/controllers/Reader/Search/ResultItemCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/TaskHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FigureViewModel;
class JQImageHandler;
class NSFont;
class NSLayoutConstraint;
class SearchResultsFigureButton;

// One figure hit of a search: its thumbnail, its title and its caption (or, when only
// the alternative text holds the term, that text in italics) with the term emphasised,
// its page label, the current-hit bar and a line under the row. Each configure starts
// loading the thumbnail; a reconfigured row cancels the load and drops an image that
// arrives for a figure it no longer shows. The caption follows the row's width when
// the row is resized. Main thread.
class FigureMatchItemCellView : public ResultItemCellView {
public:
  static constexpr const char* identifier = "FigureMatchItemCellView";
  static constexpr CGFloat maxLinesForCaption = 5;

  explicit FigureMatchItemCellView(NSRect frame = {});
  explicit FigureMatchItemCellView(const NSCoder& coder);
  ~FigureMatchItemCellView() override;

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<FigureMatchItemCellView> makeWithViews();

  // Whether the caption shows the alternative text: only it holds the term.
  static bool showsAltText(const FigureViewModel& figure, const std::string& searchTerm);

  virtual void configure(const std::shared_ptr<FigureViewModel>& figure, const std::string& pageLabel,
                         bool isCurrentPage, const std::string& searchTerm, CGFloat buttonHeight,
                         Callback actionMethod, Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  virtual void layoutCaption();

  std::shared_ptr<SearchResultsFigureButton> figureButton() const { return figureButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> figureButtonHeightConstraint() const { return figureButtonHeightConstraint_.get(); }
  std::shared_ptr<FigureViewModel> figureViewModel() const { return figureViewModel_.lock(); }
  bool useAltText() const { return useAltText_; }
  const std::string& captionText() const { return captionText_; }
  // Counts configurations: a thumbnail is applied only to the one it was loaded for.
  std::uint64_t configuration() const { return configuration_; }

private:
  void widthChanged() override;
  NSAttributedString makeCaption() const;
  void loadThumbnail(const std::shared_ptr<FigureViewModel>& figure);

  weak<SearchResultsFigureButton> figureButton_;
  weak<NSLayoutConstraint> figureButtonHeightConstraint_;
  std::weak_ptr<FigureViewModel> figureViewModel_;
  std::string searchTerm_;
  std::string captionText_;
  std::optional<NSAttributedString> lastCaptionTitle_;
  // The caption's text width the button's caption was made for.
  std::optional<CGFloat> captionWidth_;
  bool useAltText_ = false;
  std::shared_ptr<NSFont> normalFont_;
  std::shared_ptr<NSFont> termFont_;
  std::shared_ptr<JQImageHandler> handler_;
  std::uint64_t configuration_ = 0;
  std::optional<TaskHandle<>> thumbnailTask_;
};
