#include "core/mac/controllers/Reader/Flashcards/FlashcardMenuViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {
constexpr CGFloat menuWidth = 193;
constexpr CGFloat titleHeight = 25;
// The list is as tall as its rows up to this, then scrolls; a little room stays below.
constexpr CGFloat listHeight = 195;
constexpr CGFloat listBottomMargin = 6;
} // namespace

FlashcardMenuViewController::FlashcardMenuViewController(const NSCoder& coder) : NSViewController(coder) {}

void FlashcardMenuViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, menuWidth, 220});
  theView_ = root;
  auto title = make<BasicView>(NSRect{0, 195, menuWidth, titleHeight});
  auto label = make<BasicTextField>(NSRect{16, 2, menuWidth - 32, 20});
  label->setEditable(false);
  label->setBezeled(false);
  title->addSubview(label);
  auto content = make<BasicView>(NSRect{0, 0, menuWidth, 195});
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{title, content}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto height = title->heightAnchor().constraintEqualToConstant(titleHeight);
  NSLayoutConstraint::activate({title->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                title->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                title->topAnchor().constraintEqualTo(root->topAnchor()), height,
                                content->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                content->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                content->topAnchor().constraintEqualTo(title->bottomAnchor()),
                                content->bottomAnchor().constraintEqualTo(root->bottomAnchor())});
  titleView_ = title;
  titleLabel_ = label;
  contentView_ = content;
  titleViewHeightConstraint_ = height;
  setView(root);
}

void FlashcardMenuViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(6);
  theView_->setBackgroundColor(paletteAllOnes());
  titleView()->setBackgroundColor(paletteDefaultBackground());
  theView_->setAcceptsFirst(false);
  titleView()->setAcceptsFirst(false);
  titleLabel()->setAcceptsFirst(false);
}

NSStoryboard& FlashcardMenuViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

void FlashcardMenuViewController::embed(const std::shared_ptr<NSViewController>& controller,
                                        const std::shared_ptr<BasicView>& container,
                                        const std::shared_ptr<NSLayoutConstraint>& heightConstraint)
{
  const auto subviews = container->subviews();
  for (const auto& subview : subviews)
    subview->removeFromSuperview();
  if (!controller) {
    container->setHidden(true);
    if (heightConstraint)
      heightConstraint->setConstant(0);
    return;
  }
  const auto view = controller->view();
  container->addSubview(view);
  if (heightConstraint)
    heightConstraint->setConstant(view->frame().height());
  container->setHidden(false);
  addFullViewConstraints(view, container);
  if (const auto basic = std::dynamic_pointer_cast<BasicView>(view))
    theView_->setBackgroundColor(basic->backgroundColor());
}

void FlashcardMenuViewController::configure(const std::optional<std::string>& title,
                                            const std::optional<std::string>& subtitle, const std::string& listLabel,
                                            const std::string& listHelp)
{
  assertMainThread("FlashcardMenuViewController::configure");
  loadViewIfNeeded();
  auto list = instantiateControllerOrFail<StackViewController>(commonStoryboard());
  list->loadViewIfNeeded();
  list->setup(listLabel, listHelp);
  // A scroller only when the rows pass the list's height.
  list->scrollView()->setAutohidesScrollers(true);
  contentViewController_ = list;
  embed(list, contentView(), nullptr);
  const auto header = titleView();
  const auto label = titleLabel();
  const auto show = [&](const std::string& text, const std::shared_ptr<NSColor>& background,
                        const std::shared_ptr<NSColor>& color) {
    header->setBackgroundColor(background);
    titleViewHeightConstraint()->setConstant(titleHeight);
    header->setHidden(false);
    label->setAttributedStringValue(styled(text, NSFont::systemFont(14), color));
    label->setAccessibilityRole(NSLocalizedString("heading level 1"));
    label->setAccessibilityLabel(label->stringValue());
  };
  if (title)
    show(*title, paletteAllOnes(), paletteUnselectedButton());
  else if (subtitle)
    show(*subtitle, paletteDefaultBackground(), fromHex("#2f2f39"));
  else {
    titleViewHeightConstraint()->setConstant(0);
    header->setHidden(true);
  }
  lastTableItems_.clear();
}

void FlashcardMenuViewController::showDeckChoices(const std::vector<std::string>& titles)
{
  assertMainThread("FlashcardMenuViewController::showDeckChoices");
  if (titles == lastTableItems_)
    return;
  lastTableItems_ = titles;
  if (contentViewController_)
    contentViewController_->removeAllItems();
  const std::weak_ptr<FlashcardMenuViewController> weakThis =
      std::static_pointer_cast<FlashcardMenuViewController>(shared_from_this());
  for (std::size_t index = 0; index < titles.size(); ++index) {
    auto row = instantiateControllerOrFail<SingleButtonViewController>(commonStoryboard());
    row->loadViewIfNeeded();
    const std::weak_ptr<SingleButtonViewController> weakRow = row;
    row->configure(
        titles[index], titles[index], nullptr, paletteBrighterText(), 16, paletteBrighterText(), NSFont::systemFont(14),
        std::any(int(index)), std::nullopt,
        [weakThis](const std::any& context) {
          const auto self = weakThis.lock();
          if (const auto* chosen = std::any_cast<int>(&context); self && chosen)
            self->rowSelected_.send(*chosen);
        },
        [weakThis, weakRow] {
          const auto self = weakThis.lock();
          const auto focused = weakRow.lock();
          if (self && focused && self->contentViewController_)
            self->contentViewController_->scrollToItem(focused);
        });
    row->theButton()->setAccessibilityLabel(titles[index]);
    if (contentViewController_)
      contentViewController_->addItem(row);
  }
  fitToRows();
}

void FlashcardMenuViewController::fitToRows()
{
  if (!contentViewController_)
    return;
  const CGFloat rows = contentViewController_->itemsView()->frame().height();
  const CGFloat list = std::min(rows + listBottomMargin, listHeight);
  theView_->setFrameSize({theView_->frame().width(), titleViewHeightConstraint()->constant() + list});
}

void FlashcardMenuViewController::focusFirstItem()
{
  if (!contentViewController_ || contentViewController_->itemVCs().empty())
    return;
  const auto first = std::dynamic_pointer_cast<SingleButtonViewController>(contentViewController_->itemVCs().front());
  if (!first)
    return;
  DispatchQueue::main().async([first] { first->focusButton(); });
}
