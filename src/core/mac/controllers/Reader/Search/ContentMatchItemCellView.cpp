#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSAttributedStringSearch.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/Merge.h"

#include <set>
#include <vector>

namespace {

constexpr CGFloat leadingRoom = 35;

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

ContentMatchItemCellView::ContentMatchItemCellView(NSRect frame) : BasicTableCellView(frame) {}

ContentMatchItemCellView::ContentMatchItemCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

std::shared_ptr<ContentMatchItemCellView> ContentMatchItemCellView::makeWithViews()
{
  auto cell = make<ContentMatchItemCellView>(NSRect{0, 0, 340, 45});
  auto root = make<BasicView>(NSRect{0, 0, 340, 45});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);
  auto button = make<SearchResultsTextButton>(NSRect{leadingRoom, 0, 340 - horizontalRoom, 45});
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  button->setBordered(false);
  root->addSubview(button);
  auto line = make<BasicBox>(NSRect{0, 0, 4, 45});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);
  auto bottom = make<BasicBox>(NSRect{0, 44, 340, 1});
  bottom->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(bottom);
  auto buttonHeight = button->heightAnchor().constraintEqualToConstant(45);
  // The row's frame follows the button; in between the two may differ.
  auto bottomPin = root->bottomAnchor().constraintEqualTo(button->bottomAnchor());
  bottomPin->setPriority(NSLayoutPriorityDefaultHigh);
  NSLayoutConstraint::activate({
      button->leadingAnchor().constraintEqualTo(root->leadingAnchor(), leadingRoom),
      root->trailingAnchor().constraintEqualTo(button->trailingAnchor(), horizontalRoom - leadingRoom),
      button->topAnchor().constraintEqualTo(root->topAnchor()),
      bottomPin,
      buttonHeight,
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->topAnchor().constraintEqualTo(root->topAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->widthAnchor().constraintEqualToConstant(4),
      bottom->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
      bottom->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bottom->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      bottom->heightAnchor().constraintEqualToConstant(1),
  });
  cell->theView_ = root;
  cell->titleButton_ = button;
  cell->titleButtonHeightConstraint_ = buttonHeight;
  cell->currentPageLine_ = line;
  cell->bottomLine_ = bottom;
  return cell;
}

void ContentMatchItemCellView::configure(const std::shared_ptr<SearchHitViewModelProtocol>& searchHit,
                                         const std::string& pageLabel, bool showBottomLine, bool isCurrentPage,
                                         CGFloat titleHeight, Callback actionMethod, Callback tabMethod,
                                         Callback backtabMethod, Callback resizedMethod)
{
  assertMainThread("ContentMatchItemCellView.configure");
  subscriptions_.clear();
  actionMethod_ = std::move(actionMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  resizedMethod_ = std::move(resizedMethod);
  auto button = titleButton();
  titleButtonHeightConstraint()->setConstant(titleHeight);
  setBackgroundColor(paletteAllOnes());
  theView()->setBackgroundColor(paletteAllOnes());
  styleCurrentPageLine(*currentPageLine(), isCurrentPage);
  searchHit_ = searchHit;
  attrPageLabel_ = styled(pageLabel, systemFont13(), paletteBrightText());
  button->setBackgroundColor(paletteAllOnes());
  const std::string text = searchHit ? searchHit->text() : "";
  button->setToolTip(String::format(NSLocalizedString("Go to Page %@, %@"), pageLabel, text));
  if (searchHit) {
    lastResultTitle_ = makeResultTitle(*searchHit, paletteBrandPrimary(), button->frame().width());
    button->setResult(lastResultTitle_, attrPageLabel_);
    button->setAccessibilityLabel(lastResultTitle_->string());
  }
  labelText_ = lastResultTitle_ ? lastResultTitle_->string() : "";
  setAccessibilityLabel(isCurrentPage ? currentPageLabel(labelText_) : labelText_);
  auto bottom = bottomLine();
  if (showBottomLine) {
    styleBottomLine(*bottom);
    bottom->setHidden(false);
  } else {
    bottom->setHidden(true);
  }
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
  auto root = theView();
  using Self = ContentMatchItemCellView;
  subscriptions_.push_back(Observable<void>::merge(button->pressed(), pressed()).sink(weakSelf, [](Self& self) {
    if (self.actionMethod_)
      self.actionMethod_();
  }));
  const auto hover = [](Self& self, const std::shared_ptr<NSColor>& color) {
    self.theView()->setBackgroundColor(color);
    self.titleButton()->setBackgroundColor(color);
  };
  subscriptions_.push_back(button->enteredTrackingArea().sink(
      weakSelf, [hover](Self& self) { hover(self, paletteHoverBackgroundColor()); }));
  subscriptions_.push_back(
      button->leftTrackingArea().sink(weakSelf, [hover](Self& self, NSPoint) { hover(self, paletteAllOnes()); }));
  root->setOverrideTabHandling(true);
  subscriptions_.push_back(root->tabPressed().sink(weakSelf, [](Self& self) {
    if (self.tabMethod_)
      self.tabMethod_();
  }));
  subscriptions_.push_back(root->backTabPressed().sink(weakSelf, [](Self& self) {
    if (self.backtabMethod_)
      self.backtabMethod_();
  }));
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
  if (searchHit_) {
    auto title = makeResultTitle(*searchHit_, paletteBrandPrimary(), button->frame().width());
    if (!lastResultTitle_ || !sameStyledText(*lastResultTitle_, title)) {
      button->setAccessibilityLabel(title.string());
      button->setResult(std::move(title), attrPageLabel_);
      changed = true;
    }
  }
  const CGFloat needed = button->titleHeight();
  if (needed != constraint->constant()) {
    constraint->setConstant(needed);
    if (resizedMethod_)
      resizedMethod_();
  } else if (changed && resizedMethod_) {
    resizedMethod_();
  }
}

void ContentMatchItemCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before) {
    if (auto button = titleButton())
      button->setFrameSize({newFrame.width() - horizontalRoom, button->frame().height()});
    layoutTitle();
  }
}

void ContentMatchItemCellView::setCurrentPage()
{
  currentPageLine()->setHidden(false);
  setAccessibilityLabel(currentPageLabel(labelText_));
}

void ContentMatchItemCellView::clearCurrentPage()
{
  currentPageLine()->setHidden(true);
  setAccessibilityLabel(labelText_);
}
