#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"

#include <functional>
#include <memory>

class AnnotationItemCellView;
class NSButton;
class NSStoryboard;
class NoScrollStackViewController;
class PanelViewController2;
class PopupWindows;

// The options menu of one highlight row: "View in Book", and for the user's own
// highlight "Delete highlight" and "Add Note" or "Edit Note", in a title-less popup
// beside the row. The row owns it; the menu acts on the row.
class AnnotationMenuCoordinator : public PopupsWillCloseProtocol,
                                  public std::enable_shared_from_this<AnnotationMenuCoordinator> {
public:
  static constexpr double menuWidth = 260;

  AnnotationMenuCoordinator();
  ~AnnotationMenuCoordinator() override;

  // Shows the row's menu under its options button (popupOriginUnder); nothing while the
  // button is in no window.
  virtual void showMenu(bool hasNote, bool showNoteItem, bool showDeleteItem, const std::shared_ptr<NSButton>& button,
                        std::function<void()> closedMethod);
  virtual void buildMenuItems(bool hasNote, bool showNoteItem, bool showDeleteItem);
  void popupWillClose() override;

  const std::shared_ptr<NSStoryboard>& commonStoryboard();
  const std::shared_ptr<PanelViewController2>& panelViewController();
  const std::shared_ptr<NoScrollStackViewController>& stackViewController();

  bool popupShowing() const { return popupShowing_; }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  std::weak_ptr<AnnotationItemCellView> annotationItemDelegate;

private:
  bool popupShowing_ = false;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::weak_ptr<NSButton> button_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::function<void()> closedMethod_;
  std::shared_ptr<PanelViewController2> panelViewController_;
  std::shared_ptr<NoScrollStackViewController> stackViewController_;
};
