#include "core/mac/controllers/Reader/ManageHighlighterItemViewController.h"

#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQHighlighter.h"

namespace {
constexpr CGFloat rowWidth = 360;
constexpr CGFloat innerHeight = 45;
} // namespace

ManageHighlighterItemViewController::ManageHighlighterItemViewController(const NSCoder& coder) : NSViewController(coder)
{
}

void ManageHighlighterItemViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, rowWidth, innerHeight + 1});
  theView_ = root;
  auto inner = make<BasicView>(NSRect{0, 1, rowWidth, innerHeight});
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(inner);
  auto innerHeightConstraint = inner->heightAnchor().constraintEqualToConstant(innerHeight);
  NSLayoutConstraint::activate({inner->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                inner->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                inner->topAnchor().constraintEqualTo(root->topAnchor()),
                                root->heightAnchor().constraintEqualTo(inner->heightAnchor(), 1, 1),
                                innerHeightConstraint});
  auto title = make<ButtonWithImageSpace>(NSRect{0, 8, 240, 30});
  auto remove = make<BasicButton>(NSRect{rowWidth - 60, 8, 60, 30});
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{title, remove}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  auto removeWidth = remove->widthAnchor().constraintEqualToConstant(60);
  NSLayoutConstraint::activate({title->leadingAnchor().constraintEqualTo(inner->leadingAnchor()),
                                title->centerYAnchor().constraintEqualTo(inner->centerYAnchor()),
                                title->heightAnchor().constraintEqualToConstant(30),
                                title->trailingAnchor().constraintEqualTo(remove->leadingAnchor(), -8),
                                remove->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
                                remove->centerYAnchor().constraintEqualTo(inner->centerYAnchor()),
                                remove->heightAnchor().constraintEqualToConstant(30), removeWidth});
  auto line = make<BasicBox>(NSRect{0, 0, rowWidth, 1});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);
  NSLayoutConstraint::activate({line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
                                line->heightAnchor().constraintEqualToConstant(1)});
  innerView_ = inner;
  innerViewHeightConstraint_ = innerHeightConstraint;
  titleButton_ = title;
  deleteButton_ = remove;
  deleteButtonWidthConstraint_ = removeWidth;
  bottomLine_ = line;
  setView(root);
}

void ManageHighlighterItemViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
}

std::string ManageHighlighterItemViewController::describe(const JQHighlighter& highlighter, const std::string& format)
{
  return String::format(NSLocalizedString(format), HighlightersCoordinator::colorWord(highlighter.getHexColor()),
                  highlighter.isShared() ? NSLocalizedString("Public") : std::string(), highlighter.getLabel());
}

void ManageHighlighterItemViewController::populate(
    const std::shared_ptr<JQHighlighter>& highlighter,
    const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator, const std::shared_ptr<PopupWindows>& popup,
    const std::vector<std::shared_ptr<JQHighlighter>>& existingHighlighters, int tableRow)
{
  assertMainThread("ManageHighlighterItemViewController::populate");
  loadViewIfNeeded();
  subscriptions_.clear();
  theView_->setBorderWidth(0);
  innerViewHeightConstraint()->setConstant(innerHeight);
  deleteButton()->setHidden(false);
  bottomLine()->setHidden(false);
  highlightersCoordinator_ = highlightersCoordinator;
  highlighter_ = highlighter;
  existingHighlighters_ = existingHighlighters;
  tableRow_ = tableRow;
  currentPopup_ = popup;
  if (!highlighter)
    return;

  const std::string rowText = describe(*highlighter, "%@ %@ Highlighter %@, activate to manage");
  ButtonWithImageSpace::Setup setup;
  setup.title = highlighter->getLabel();
  setup.textColor = paletteBrightText();
  setup.font = NSFont::systemFont(13);
  setup.toolTip = rowText;
  setup.maxRows = 1;
  setup.imageSpacing = 10;
  setup.horizontalBorder = 0;
  setup.backgroundColor = paletteDefaultBackground();
  setup.mouseOverBackgroundColor = paletteDefaultBackground();
  setup.centered = false;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = highlighterSwatchImage(*highlighter, paletteSharedHighlight(), 28, 28);
  const auto title = titleButton();
  title->setup(setup);
  title->setImageScaling(NSImageScaling::scaleNone);
  title->setAccessibilityLabel(rowText);
  title->setEnabled(true);

  const auto weakThis = weakSelf();
  title->pressed()
      .sink([weakThis] {
        const auto self = weakThis.lock();
        const auto coordinator = self ? self->highlightersCoordinator_.lock() : nullptr;
        if (coordinator && self->titleButton()->isEnabled())
          coordinator->showAddHighlighter(self->existingHighlighters_, self->highlighter_, nullptr, nullptr,
                                          self->currentPopup_);
      })
      .store(subscriptions_);

  auto alignedRight = std::make_shared<NSMutableParagraphStyle>();
  alignedRight->setAlignment(NSTextAlignment::right);
  const NSAttributedString deleteTitle(
      NSLocalizedString("Delete"),
      {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(alignedRight)},
       {NSAttributedString::Key::foregroundColor, paletteLinkText()},
       {NSAttributedString::Key::font, NSFont::systemFont(13)},
       {NSAttributedString::Key::underlineStyle, NSUnderlineStyle::single},
       {NSAttributedString::Key::underlineColor, paletteLinkText()}});
  const auto remove = deleteButton();
  remove->setBordered(false);
  remove->setAttributedTitle(deleteTitle);
  deleteButtonWidthConstraint()->setConstant(deleteTitle.size().width + 5);
  remove->setEnabled(existingHighlighters.size() >= 2);
  remove->pressed()
      .sink([weakThis, highlighter, popup] {
        const auto self = weakThis.lock();
        const auto coordinator = self ? self->highlightersCoordinator_.lock() : nullptr;
        if (coordinator && self->deleteButton()->isEnabled())
          coordinator->showRemoveHighlighter(highlighter, popup);
      })
      .store(subscriptions_);
  const std::string deleteText = describe(*highlighter, "Delete %@ %@ Highlighter %@");
  remove->setToolTip(deleteText);
  remove->setAccessibilityLabel(deleteText);

  const auto line = bottomLine();
  line->setBorderColor(fromHex("#DADADA"));
  line->setBoxType(NSBoxType::custom);
  line->setFrame({line->frame().origin, {line->frame().width(), 1}});

  remove->focusChange()
      .sink([weakThis](bool gained) {
        if (const auto self = weakThis.lock(); self && gained)
          self->focusMe_.send(self->tableRow_);
      })
      .store(subscriptions_);
}

void ManageHighlighterItemViewController::focusTitleButton()
{
  const auto window = view()->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->selectKeyViewPrecedingView(deleteButton());
}
