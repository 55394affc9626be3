#include "core/mac/controllers/Reader/Search/ResultListParts.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <vector>

namespace {

} // namespace

ResultOutlineScreen makeResultOutlineScreen(const std::string& columnName)
{
  ResultOutlineScreen s;
  s.root = make<BasicView>(NSRect{0, 0, 340, 600});
  s.bar = placed(s.root, make<BasicView>(NSRect{0, 0, 340, 33}));
  s.expand = placed(s.bar, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  s.between = placed(s.bar, make<BasicBox>(NSRect{0, 0, 1, 17}));
  s.between->setBoxType(NSBoxType::separator);
  // The lines are drawing only: Tab passes them by.
  s.between->setAcceptsFirst(false);
  s.collapse = placed(s.bar, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  s.below = placed(s.bar, make<BasicBox>(NSRect{0, 0, 340, 1}));
  s.below->setBoxType(NSBoxType::separator);
  s.below->setAcceptsFirst(false);
  s.scroll = placed(s.root, make<NSScrollView>(NSRect{0, 33, 340, 567}));
  s.scroll->setVerticalScroller(make<BasicScroller>(NSRect{0, 0, 15, 567}));
  s.scroll->setHasVerticalScroller(true);
  s.outline = make<BasicOutlineView>(NSRect{0, 0, 340, 567});
  s.outline->addTableColumn(std::make_shared<NSTableColumn>(columnName));
  s.outline->setUsesAutomaticRowHeights(true);
  s.scroll->setDocumentView(s.outline);
  s.after = placed(s.root, NSTextField::labelWithString(""));
  s.nullContainer = placed(s.root, make<BasicView>(NSRect{0, 0, 340, 600}));
  const auto& root = s.root;
  const auto& bar = s.bar;
  NSLayoutConstraint::activate({
      bar->topAnchor().constraintEqualTo(root->topAnchor()),
      bar->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      bar->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bar->heightAnchor().constraintEqualToConstant(33),
      s.expand->leadingAnchor().constraintEqualTo(bar->leadingAnchor(), 8),
      s.expand->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
      s.expand->widthAnchor().constraintEqualToConstant(70),
      s.expand->heightAnchor().constraintEqualToConstant(25),
      s.between->leadingAnchor().constraintEqualTo(s.expand->trailingAnchor(), 4),
      s.between->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
      s.between->widthAnchor().constraintEqualToConstant(1),
      s.between->heightAnchor().constraintEqualToConstant(17),
      s.collapse->leadingAnchor().constraintEqualTo(s.between->trailingAnchor(), 4),
      s.collapse->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
      s.collapse->widthAnchor().constraintEqualToConstant(70),
      s.collapse->heightAnchor().constraintEqualToConstant(25),
      s.below->leadingAnchor().constraintEqualTo(bar->leadingAnchor()),
      s.below->trailingAnchor().constraintEqualTo(bar->trailingAnchor()),
      s.below->bottomAnchor().constraintEqualTo(bar->bottomAnchor()),
      s.below->heightAnchor().constraintEqualToConstant(1),
      s.scroll->topAnchor().constraintEqualTo(bar->bottomAnchor()),
      s.scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      s.scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      s.scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      s.after->topAnchor().constraintEqualTo(s.scroll->bottomAnchor()),
      s.after->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      s.nullContainer->topAnchor().constraintEqualTo(root->topAnchor()),
      s.nullContainer->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      s.nullContainer->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      s.nullContainer->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  return s;
}

std::optional<std::pair<bool, bool>> outlineExpandCollapseState(const NSOutlineView& outline)
{
  bool canExpand = false;
  bool canCollapse = false;
  bool any = false;
  for (long row = 0; row < outline.numberOfRows() && !(canExpand && canCollapse); ++row) {
    const auto item = outline.item(row);
    if (!outline.isExpandable(item))
      continue;
    any = true;
    (outline.isItemExpanded(item) ? canCollapse : canExpand) = true;
  }
  if (!any)
    return std::nullopt;
  return std::pair{canExpand, canCollapse};
}

void styleExpandCollapseButtons(DimmableButton& expand, DimmableButton& collapse, BasicBox& between,
                                const std::optional<std::pair<bool, bool>>& state)
{
  if (!state) {
    expand.setHidden(true);
    collapse.setHidden(true);
    between.setHidden(true);
    return;
  }
  const auto [canExpand, canCollapse] = *state;
  expand.setHidden(false);
  collapse.setHidden(false);
  between.setHidden(false);
  expand.setup(NSLocalizedString("Expand"), canExpand ? paletteThemeColor5A() : paletteNormalText(), systemFont13(),
               paletteBrightText());
  expand.setEnabled(canExpand);
  collapse.setup(NSLocalizedString("Collapse"), canCollapse ? paletteLinkText() : paletteNormalText(), systemFont13(),
                 paletteBrightText());
  collapse.setEnabled(canCollapse);
}

void embedResultScreen(const std::shared_ptr<NSView>& screen, const std::shared_ptr<BasicView>& container)
{
  for (const auto& subview : std::vector<std::shared_ptr<NSView>>(container->subviews()))
    subview->removeFromSuperview();
  screen->setFrame(container->frame());
  screen->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(screen);
  addFullViewConstraints(screen, container);
}

void leaveResultListForward(const std::shared_ptr<NSScrollView>& scroll, const std::shared_ptr<NSView>& root,
                            const std::shared_ptr<NSTextField>& labelAfterScrollview)
{
  auto scroller = scroll ? scroll->verticalScroller() : nullptr;
  if (!scroller)
    return;
  if (scroller->isEnabled()) {
    if (auto window = root->window())
      window->selectKeyViewPrecedingView(labelAfterScrollview);
  } else if (auto window = scroll->window()) {
    window->selectKeyViewFollowingView(scroller);
  }
}

void leaveResultListBackward(const std::shared_ptr<NSScrollView>& scroll)
{
  if (auto window = scroll ? scroll->window() : nullptr)
    window->selectKeyViewPrecedingView(scroll);
}

void styleCurrentPageLine(BasicBox& line, bool shown)
{
  line.setBackgroundColor(paletteThemeColor7A());
  line.setHidden(!shown);
  line.setBorderColor(NSColor::clear());
  line.setBorderWidth(0);
  line.setToolTip("Current Page");
  line.setAccessibilityLabel("Current Page");
  line.setAccessibilityHelp(std::nullopt);
  line.setBoxType(NSBoxType::custom);
}

void styleBottomLine(BasicBox& line)
{
  line.setBorderColor(paletteHexDADADA());
  line.setBoxType(NSBoxType::custom);
  line.setFrameSize({line.frame().width(), 1});
}

std::string currentPageLabel(const std::string& text)
{
  return String::format("%@ - %@", text, NSLocalizedString("Current Page"));
}

bool sameLocation(const std::optional<JQBookLocation>& a, const std::optional<JQBookLocation>& b)
{
  if (!a || !b)
    return !a && !b;
  return *a == *b;
}
