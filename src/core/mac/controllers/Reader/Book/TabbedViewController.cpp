#include "core/mac/controllers/Reader/Book/TabbedViewController.h"

#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

namespace {

constexpr CGFloat tabRowHeight = 40;
constexpr CGFloat underlineHeight = 3;
constexpr CGFloat compactCountExtra = 31;
constexpr CGFloat compactIconWidth = 21;

std::shared_ptr<NSBox> makeLine()
{
  auto line = make<NSBox>(NSRect{});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  return line;
}

} // namespace

TabbedViewController::TabbedViewController(const NSCoder& coder) : NSViewController(coder) { setDefaults(); }

TabbedViewController::~TabbedViewController() = default;

void TabbedViewController::setDefaults()
{
  paragraphCenterStyle_ = std::make_shared<NSMutableParagraphStyle>();
  const auto placeholder = NSImage::imageNamed("question circle");
  for (auto& tab : tabs_) {
    tab.focusedImage = placeholder;
    tab.nonFocusedImage = placeholder;
  }
}

// The row: leading margin, underline 1, gap, underline 2, gap, underline 3, trailing
// margin, each button over its underline and as wide; the rule under the row and the
// content area below it.
void TabbedViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 400, 600});
  auto box = make<NSBox>(NSRect{});
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->setBoxType(NSBoxType::custom);
  box->setContentViewMargins({0, 0});
  auto scroll = make<NSScrollView>(NSRect{0, 0, 400, tabRowHeight});
  scroll->setHasHorizontalScroller(false);
  scroll->setDrawsBackground(false);
  scroll->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto row = make<NSView>(NSRect{0, 0, 400, tabRowHeight});
  row->setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll->setDocumentView(row);
  box->setContentView(scroll);
  auto content = make<BasicView>(NSRect{});
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto rule = make<NSBox>(NSRect{});
  rule->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{box, rule, content})
    theView_->addSubview(view);

  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints = {
      box->topAnchor().constraintEqualTo(theView_->topAnchor()),
      box->leadingAnchor().constraintEqualTo(theView_->leadingAnchor()),
      box->trailingAnchor().constraintEqualTo(theView_->trailingAnchor()),
      box->heightAnchor().constraintEqualToConstant(tabRowHeight),
      rule->topAnchor().constraintEqualTo(box->bottomAnchor()),
      rule->leadingAnchor().constraintEqualTo(theView_->leadingAnchor()),
      rule->trailingAnchor().constraintEqualTo(theView_->trailingAnchor()),
      rule->heightAnchor().constraintEqualToConstant(1),
      content->topAnchor().constraintEqualTo(rule->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(theView_->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(theView_->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(theView_->bottomAnchor()),
      row->topAnchor().constraintEqualTo(scroll->contentView()->topAnchor()),
      row->leadingAnchor().constraintEqualTo(scroll->contentView()->leadingAnchor()),
      row->heightAnchor().constraintEqualToConstant(tabRowHeight),
  };
  std::shared_ptr<NSBox> previousLine;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    auto& tab = tabs_[i];
    auto button = make<BasicButton>(NSCoder{});
    button->setBordered(false);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto line = makeLine();
    row->addSubview(button);
    row->addSubview(line);
    auto width = button->widthAnchor().constraintEqualToConstant(60);
    auto lineWidth = line->widthAnchor().constraintEqualToConstant(60);
    auto lineLeading = previousLine ? line->leadingAnchor().constraintEqualTo(previousLine->trailingAnchor())
                                    : line->leadingAnchor().constraintEqualTo(row->leadingAnchor());
    constraints.insert(constraints.end(),
                       {width, lineWidth, lineLeading, line->heightAnchor().constraintEqualToConstant(underlineHeight),
                        line->bottomAnchor().constraintEqualTo(row->bottomAnchor()),
                        button->leadingAnchor().constraintEqualTo(line->leadingAnchor()),
                        button->topAnchor().constraintEqualTo(row->topAnchor()),
                        button->bottomAnchor().constraintEqualTo(line->topAnchor())});
    tab.button = button;
    tab.widthConstraint = width;
    tab.line = line;
    tab.lineLeadingConstraint = lineLeading;
    tab.lineWidthConstraint = lineWidth;
    previousLine = line;
  }
  auto trailing = row->trailingAnchor().constraintEqualTo(previousLine->trailingAnchor());
  constraints.push_back(trailing);
  NSLayoutConstraint::activate(constraints);
  tabContainerBox_ = box;
  tabContainerSrollView_ = scroll;
  tabButton3LineTrailingConstraint_ = trailing;
  bottomLine_ = rule;
  contentView_ = content;
  setView(theView_);
}

void TabbedViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto box = tabContainerBox();
  box->setAccessibilityRole(NSAccessibilityTabGroupRole);
  box->setBorderWidth(0);
  box->setAccessibilityLabel(String::format(NSLocalizedString("Tab bar, %d tabs"), 3));
  paragraphCenterStyle_->setAlignment(NSTextAlignment::center);
  for (auto& tab : tabs_) {
    auto button = tab.button.get();
    button->setAccessibilityRoleDescription("tab");
    button->setBackgroundColor(NSColor::clear());
    auto line = tab.line.get();
    line->setBorderWidth(0);
    line->setBoxType(NSBoxType::custom);
    line->setAccessibilityRole({});
  }
  markSelectedButton(tabButton(1));
  updateSelectedTab(1);
  auto rule = bottomLine();
  rule->setBoxType(NSBoxType::custom);
  const NSRect frame = rule->frame();
  rule->setFrame({frame.origin, {frame.width(), 1}});
}

void TabbedViewController::viewWillLayout() { layoutTabs(); }

void TabbedViewController::viewDidLayout() { layoutTabs(); }

int TabbedViewController::visibleTabs() const
{
  int visible = 0;
  for (const auto& tab : tabs_)
    if (!tab.button->isHidden())
      ++visible;
  return visible;
}

void TabbedViewController::updateSelectedTab(int tab)
{
  selectedTab_ = tab;
  tabContainerBox()->setAccessibilityLabel(String::format(NSLocalizedString("Tab bar, %d tabs"), visibleTabs()));
  layoutTabs();
}

void TabbedViewController::markSelectedButton(const std::shared_ptr<NSButton>& button)
{
  if (lastButton_)
    lastButton_->setState(NSControlStateValue::off);
  // Any button other than the first two counts as the third.
  int shown = 2;
  if (button == tabButton(1))
    shown = 0;
  else if (button == tabButton(2))
    shown = 1;
  for (int i = 0; i < 3; ++i)
    tabs_[std::size_t(i)].line->setHidden(i != shown);
  button->setState(NSControlStateValue::on);
  lastButton_ = button;
}

void TabbedViewController::select(int tab)
{
  auto& chosen = tabs_.at(std::size_t(tab - 1));
  markSelectedButton(chosen.button.get());
  updateSelectedTab(tab);
  if (!chosen.viewController)
    return;
  auto self = std::static_pointer_cast<NSViewController>(shared_from_this());
  currentPresentedViewController_ =
      embedChildViewController(chosen.viewController, self, contentView(), currentPresentedViewController_);
}

void TabbedViewController::selectTab1() { select(1); }
void TabbedViewController::selectTab2() { select(2); }
void TabbedViewController::selectTab3() { select(3); }

void TabbedViewController::selectTab(int tab)
{
  if (tab == 1)
    selectTab1();
  else if (tab == 2)
    selectTab2();
  else if (tab == 3)
    selectTab3();
}

void TabbedViewController::bindTabButtons()
{
  subscriptions_.clear();
  std::weak_ptr<TabbedViewController> weakSelf = std::static_pointer_cast<TabbedViewController>(shared_from_this());
  void (TabbedViewController::*selections[])() = {&TabbedViewController::selectTab1,
                                                   &TabbedViewController::selectTab2,
                                                   &TabbedViewController::selectTab3};
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    tabs_[i]
        .button->pressed()
        .sink([weakSelf, selection = selections[i]] {
          if (auto self = weakSelf.lock())
            (self.get()->*selection)();
        })
        .store(subscriptions_);
}

void TabbedViewController::configureTabs(
    const std::string& title1, const std::shared_ptr<NSImage>& icon1, const std::optional<std::string>& count1,
    const std::shared_ptr<NSViewController>& vc1, const std::string& title2, const std::shared_ptr<NSImage>& icon2,
    const std::optional<std::string>& count2, const std::shared_ptr<NSViewController>& vc2,
    const std::string& title3, const std::shared_ptr<NSImage>& icon3, const std::optional<std::string>& count3,
    const std::shared_ptr<NSViewController>& vc3)
{
  struct Given {
    const std::string& title;
    const std::shared_ptr<NSImage>& icon;
    const std::optional<std::string>& count;
    const std::shared_ptr<NSViewController>& viewController;
  };
  const Given given[] = {{title1, icon1, count1, vc1}, {title2, icon2, count2, vc2}, {title3, icon3, count3, vc3}};

  theView_->setBackgroundColor(paletteTOCBackground());
  tabContainerBox()->setBorderColor(NSColor::clear());
  bottomLine()->setBorderColor(fromHex("#DADADA"));
  const auto linkText = paletteLinkText();
  const auto unselected = paletteUnselectedButton();
  const auto style = std::static_pointer_cast<NSParagraphStyle>(paragraphCenterStyle_);
  const auto font = NSFont::systemFont(13);
  auto text = [&](const std::string& string, const std::shared_ptr<NSColor>& color) {
    return NSAttributedString(string, {{NSAttributedString::Key::paragraphStyle, style},
                                       {NSAttributedString::Key::font, font},
                                       {NSAttributedString::Key::foregroundColor, color}});
  };
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    auto& tab = tabs_[i];
    const auto& g = given[i];
    auto button = tab.button.get();
    tab.line->setBorderColor(NSColor::clear());
    const std::string label = g.count ? g.title + " " + *g.count : g.title;
    button->setToolTip(label);
    button->setAccessibilityLabel(label);
    button->setAccessibilityHelp(std::nullopt);
    tab.viewController = g.viewController;
    tab.focusedImage = tinted(g.icon, linkText);
    tab.nonFocusedImage = tinted(g.icon, unselected);
    tab.focusedTitle = text(g.title, linkText);
    tab.nonFocusedTitle = text(g.title, paletteBrightText());
    tab.countFocused = g.count ? std::optional(text(*g.count, linkText)) : std::nullopt;
    tab.countNonFocused = g.count ? std::optional(text(*g.count, paletteBrightText())) : std::nullopt;
    tab.line->setFillColor(linkText);
    button->setImage(tab.focusedImage);
    button->setAlternateImage(tab.nonFocusedImage);
  }
  bindTabButtons();
  selectTab1();
}

void TabbedViewController::layoutTabs()
{
  const int visible = visibleTabs();
  CGFloat titles = 0;
  for (int n = 1; n <= 3; ++n) {
    const bool selected = selectedTab_ == n;
    tabButton(n)->setToolTip(String::format(
        NSLocalizedString(selected ? "Tab %d of %d, selected" : "Tab %d of %d, not selected"), n, visible));
    titles += tabs_[std::size_t(n - 1)].focusedTitle.size().width;
  }
  const CGFloat required =
      2 * minButtonSpacing + 2 * buttonLeadingTrailingSpacing + 3 * buttonBufferSize + titles;
  const CGFloat width = view()->frame().width();
  const bool compact = required > width;
  CGFloat widths = 0;
  for (int n = 1; n <= 3; ++n) {
    auto& tab = tabs_[std::size_t(n - 1)];
    auto button = tab.button.get();
    const bool selected = selectedTab_ == n;
    CGFloat buttonWidth = 0;
    if (compact) {
      button->setImage(selected ? tab.focusedImage : tab.nonFocusedImage);
      const auto& count = selected ? tab.countFocused : tab.countNonFocused;
      if (count) {
        button->setAttributedTitle(*count);
        button->setImagePosition(NSCellImagePosition::imageLeading);
        buttonWidth = count->size().width + compactCountExtra;
      } else {
        button->setAttributedTitle(NSAttributedString());
        button->setImagePosition(NSCellImagePosition::imageOnly);
        buttonWidth = compactIconWidth;
      }
    } else {
      const auto& title = selected ? tab.focusedTitle : tab.nonFocusedTitle;
      button->setAttributedTitle(title);
      button->setImagePosition(NSCellImagePosition::noImage);
      buttonWidth = title.size().width + buttonBufferSize;
    }
    tab.widthConstraint->setConstant(buttonWidth);
    tab.lineWidthConstraint->setConstant(buttonWidth);
    widths += buttonWidth;
  }
  const CGFloat extra = width - (2 * buttonLeadingTrailingSpacing + 2 * minButtonSpacing + widths);
  const CGFloat gap = extra > 0 ? minButtonSpacing + extra * 0.5 : minButtonSpacing;
  tabs_[0].lineLeadingConstraint->setConstant(boxLeadingSize + buttonLeadingTrailingSpacing);
  tabs_[1].lineLeadingConstraint->setConstant(gap);
  tabs_[2].lineLeadingConstraint->setConstant(gap);
  tabButton3LineTrailingConstraint()->setConstant(buttonLeadingTrailingSpacing);

  auto scroll = tabContainerSrollView();
  auto document = scroll ? scroll->documentView() : nullptr;
  if (!document || !selectedTab_)
    return;
  document->scroll(*selectedTab_ == 1 ? NSPoint{0, 0} : NSPoint{tabButton(*selectedTab_)->frame().minX(), 0});
}
