#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSAttributedStringSearch.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <set>
#include <vector>

namespace {

std::vector<std::string> words(const std::string& text)
{
  std::vector<std::string> list;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(' ', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start)
      list.push_back(text.substr(start, stop - start));
    if (end == std::string::npos)
      return list;
    start = end + 1;
  }
}

} // namespace

NSAttributedString makeResultTitle(SearchHitViewModelProtocol& searchHit, const std::shared_ptr<NSColor>& termColor,
                                   CGFloat width)
{
  const auto lineWidth = [](const std::string& s) { return styled(s, systemFont13(), paletteBrightText()).size().width; };
  const auto& pairs = searchHit.textWithLocatedTerms();
  std::string title = searchHit.text();
  if (lineWidth(title) > 2 * width && pairs.size() > 1 && lineWidth(pairs[0].first) > width) {
    const auto leading = words(pairs[0].first);
    const bool leadingEndsWithSpace = !pairs[0].first.empty() && pairs[0].first.back() == ' ';
    std::string trailingText;
    for (std::size_t i = 1; i < pairs.size(); ++i)
      trailingText += pairs[i].first;
    const auto trailing = words(trailingText);
    const bool trailingGlued = trailingText.empty() || trailingText.front() != ' ';
    std::string candidate = pairs[0].second;
    std::size_t taken = 0;
    std::size_t used = 0;
    bool exhausted = false;
    while (lineWidth(candidate) < 2 * width) {
      if (leading.size() - taken <= 1) {
        exhausted = true;
        break;
      }
      const bool direct = taken == 0 && !leadingEndsWithSpace;
      candidate = leading[leading.size() - 1 - taken] + (direct ? "" : " ") + candidate;
      ++taken;
      if (used < trailing.size()) {
        candidate += (used == 0 && trailingGlued ? "" : " ") + trailing[used];
        ++used;
      }
    }
    if (!exhausted && leading.size() - taken >= 2)
      candidate = "..." + candidate;
    for (; used < trailing.size(); ++used)
      candidate += (used == 0 && trailingGlued ? "" : " ") + trailing[used];
    title = candidate;
  }
  NSMutableAttributedString result(styled(title, systemFont13(), paletteBrightText()));
  std::set<std::string> terms;
  for (const auto& [text, term] : pairs)
    terms.insert(term);
  for (const auto& term : terms) {
    std::size_t from = 0;
    while (from < result.length()) {
      const NSRange found = rangeOf(result, term, from);
      if (found.location == NSNotFound || found.length == 0)
        break;
      result.addAttributes(
          {{NSAttributedString::Key::font, boldSystemFont13()}, {NSAttributedString::Key::foregroundColor, termColor}},
          found);
      from = found.location + found.length;
    }
  }
  return result;
}

ContentMatchItemCellView::ContentMatchItemCellView(NSRect frame) : ResultItemCellView(frame) {}

ContentMatchItemCellView::ContentMatchItemCellView(const NSCoder& coder) : ResultItemCellView(coder) {}

std::shared_ptr<ContentMatchItemCellView> ContentMatchItemCellView::makeWithViews()
{
  auto cell = make<ContentMatchItemCellView>(NSRect{0, 0, 340, 45});
  auto root = placeRoot(*cell);
  auto button = make<SearchResultsTextButton>(NSRect{leadingRoom, 0, 340 - horizontalRoom, 45});
  button->setBordered(false);
  auto buttonHeight = placeWideButton(root, button, 45, 0);
  placeLines(*cell, root);
  cell->titleButton_ = button;
  cell->titleButtonHeightConstraint_ = buttonHeight;
  return cell;
}

void ContentMatchItemCellView::configure(const std::shared_ptr<SearchHitViewModelProtocol>& searchHit,
                                         const std::string& pageLabel, bool showBottomLine, bool isCurrentPage,
                                         CGFloat titleHeight, Callback actionMethod, Callback tabMethod,
                                         Callback backtabMethod, Callback resizedMethod)
{
  assertMainThread("ContentMatchItemCellView.configure");
  setCallbacks(std::move(actionMethod), std::move(tabMethod), std::move(backtabMethod), std::move(resizedMethod));
  auto button = titleButton();
  titleButtonHeightConstraint()->setConstant(titleHeight);
  searchHit_ = searchHit;
  attrPageLabel_ = styled(pageLabel, systemFont13(), paletteBrightText());
  button->setBackgroundColor(paletteAllOnes());
  hovered_ = false;
  const std::string text = searchHit ? searchHit->text() : "";
  button->setToolTip(String::format(NSLocalizedString("Go to Page %@, %@"), pageLabel, text));
  titleWidth_.reset();
  if (searchHit) {
    titleWidth_ = button->frame().width();
    lastResultTitle_ = makeResultTitle(*searchHit, termColor(), *titleWidth_);
    button->setResult(lastResultTitle_, attrPageLabel_);
    button->setAccessibilityLabel(lastResultTitle_->string());
  }
  showMarks(lastResultTitle_ ? lastResultTitle_->string() : "", isCurrentPage);
  this->showBottomLine(showBottomLine);
  bindTrackingAndKeys();
  setItemResponders(std::vector<std::shared_ptr<NSView>>{button});
  layoutTitle();
  button->trackMouseForDelegate();
}

void ContentMatchItemCellView::bindTrackingAndKeys()
{
  std::weak_ptr<ContentMatchItemCellView> weakSelf =
      std::static_pointer_cast<ContentMatchItemCellView>(shared_from_this());
  auto button = titleButton();
  using Self = ContentMatchItemCellView;
  bindActionAndKeys(*button);
  subscriptions_.push_back(button->enteredTrackingArea().sink(weakSelf, [](Self& self) { self.setHovered(true); }));
  subscriptions_.push_back(
      button->leftTrackingArea().sink(weakSelf, [](Self& self, NSPoint) { self.setHovered(false); }));
}

std::shared_ptr<NSColor> ContentMatchItemCellView::termColor() const
{
  return hovered_ ? paletteBrightText() : paletteBrandPrimary();
}

void ContentMatchItemCellView::setHovered(bool hovered)
{
  const auto color = hovered ? paletteHoverBackgroundColor() : paletteAllOnes();
  theView()->setBackgroundColor(color);
  auto button = titleButton();
  button->setBackgroundColor(color);
  if (hovered_ == hovered)
    return;
  hovered_ = hovered;
  if (!searchHit_ || !titleWidth_)
    return;
  lastResultTitle_ = makeResultTitle(*searchHit_, termColor(), *titleWidth_);
  button->setResult(*lastResultTitle_, attrPageLabel_);
}

void ContentMatchItemCellView::layoutTitle()
{
  auto button = titleButton();
  auto constraint = titleButtonHeightConstraint();
  if (!button || !constraint)
    return;
  if (frame().width() < button->frame().width())
    button->setFrameSize({frame().width() - horizontalRoom, button->frame().height()});
  bool changed = false;
  // The title depends only on the hit and the width: it is made again only for a new width.
  if (const CGFloat width = button->frame().width(); searchHit_ && titleWidth_ != width) {
    auto title = makeResultTitle(*searchHit_, termColor(), width);
    titleWidth_ = width;
    if (!lastResultTitle_ || !sameStyledText(*lastResultTitle_, title)) {
      button->setAccessibilityLabel(title.string());
      lastResultTitle_ = title;
      button->setResult(std::move(title), attrPageLabel_);
      changed = true;
    }
  }
  const CGFloat needed = button->titleHeight();
  if (needed != constraint->constant()) {
    constraint->setConstant(needed);
    tellResized();
  } else if (changed) {
    tellResized();
  }
}

void ContentMatchItemCellView::widthChanged()
{
  if (auto button = titleButton())
    button->setFrameSize({frame().width() - horizontalRoom, button->frame().height()});
  layoutTitle();
}
