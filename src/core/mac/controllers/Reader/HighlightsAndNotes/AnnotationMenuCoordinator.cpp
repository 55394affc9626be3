#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationMenuCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

AnnotationMenuCoordinator::AnnotationMenuCoordinator() = default;

AnnotationMenuCoordinator::~AnnotationMenuCoordinator() = default;

const std::shared_ptr<NSStoryboard>& AnnotationMenuCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return commonStoryboard_;
}

const std::shared_ptr<PanelViewController2>& AnnotationMenuCoordinator::panelViewController()
{
  if (!panelViewController_) {
    panelViewController_ = instantiateControllerOrFail<PanelViewController2>(*commonStoryboard());
    panelViewController_->loadViewIfNeeded();
  }
  return panelViewController_;
}

const std::shared_ptr<NoScrollStackViewController>& AnnotationMenuCoordinator::stackViewController()
{
  if (!stackViewController_) {
    stackViewController_ = instantiateControllerOrFail<NoScrollStackViewController>(*commonStoryboard());
    stackViewController_->loadViewIfNeeded();
  }
  return stackViewController_;
}

void AnnotationMenuCoordinator::showMenu(bool hasNote, bool showNoteItem, bool showDeleteItem,
                                         const std::shared_ptr<NSButton>& button, std::function<void()> closedMethod)
{
  assertMainThread("AnnotationMenuCoordinator.showMenu");
  closedMethod_ = std::move(closedMethod);
  if (currentPopup_)
    currentPopup_->close();
  stackViewController()->removeAllItems();
  buildMenuItems(hasNote, showNoteItem, showDeleteItem);
  auto panel = panelViewController();
  panel->pushPanel(PanelStackViewController::Panel(stackViewController()));
  // Three items take 100 points, not 75.
  const double height = showNoteItem ? 100 : showDeleteItem ? 50 : 25;
  const auto origin = button ? popupOriginUnder(*button, {menuWidth, height}) : std::nullopt;
  if (!origin)
    return;
  auto view = panel->view();
  view->setFrameSize({menuWidth, height});
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::noTitleBar, panel, NSLocalizedString("Annotation action menu"));
  currentPopup_->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(shared_from_this());
  button_ = button;
  popupShowing_ = true;
  currentPopup_->showAt(*origin);
  if (auto window = view->window())
    window->setContentSize({menuWidth, height});
}

void AnnotationMenuCoordinator::buildMenuItems(bool hasNote, bool showNoteItem, bool showDeleteItem)
{
  using RowAction = void (*)(AnnotationItemCellView&);
  struct Item {
    const char* title;
    const char* help;
    RowAction action;
  };
  std::vector<Item> items{{"View in Book", "View in Book navigates to the Highlight in the Book",
                           [](AnnotationItemCellView& row) { row.viewInBook(); }}};
  if (showDeleteItem)
    items.push_back({"Delete highlight", "Delete the highlight from the book",
                     [](AnnotationItemCellView& row) { row.deleteHighlight(); }});
  if (showNoteItem) {
    if (hasNote)
      items.push_back({"Edit Note", "Edit the note attached to the highlight", [](AnnotationItemCellView& row) {
                         if (row.noteEditable())
                           row.setEditMode(true);
                       }});
    else
      items.push_back({"Add Note", "Enter a note to add to the highlight",
                       [](AnnotationItemCellView& row) { row.addNote(); }});
  }
  std::weak_ptr<AnnotationMenuCoordinator> weakSelf = weak_from_this();
  for (const auto& item : items) {
    auto single = instantiateControllerOrFail<SingleButtonViewController>(*commonStoryboard());
    single->loadViewIfNeeded();
    const RowAction action = item.action;
    single->configure(NSLocalizedString(item.title), NSLocalizedString(item.help), nullptr, paletteBrightText(), 16,
                      paletteBrighterText(), systemFont13(), {}, NSSize{menuWidth, 25},
                      [weakSelf, action](const std::any&) {
                        auto self = weakSelf.lock();
                        if (!self)
                          return;
                        if (self->currentPopup_)
                          self->currentPopup_->close();
                        if (auto row = self->annotationItemDelegate.lock())
                          action(*row);
                      });
    stackViewController()->addItem(single);
  }
}

void AnnotationMenuCoordinator::popupWillClose()
{
  popupShowing_ = false;
  if (auto button = button_.lock())
    button->setHidden(true);
  if (closedMethod_)
    closedMethod_();
}
