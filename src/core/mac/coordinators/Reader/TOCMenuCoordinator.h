#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>

class NSStoryboard;
class NSView;
class NoScrollStackViewController;
class PanelViewController2;
class PopupWindows;
class TOCCoordinator;

// The book-options menu of the index panel's three-dot button: "Citation" and the
// copy-link row, each closing the menu and opening its popup through the table of
// contents' coordinator. The panel keeps it; the storyboard and the two controllers
// are made once and reused for every showing.
class TOCMenuCoordinator : public Coordinator, public std::enable_shared_from_this<TOCMenuCoordinator> {
public:
  static constexpr double menuWidth = 185;
  static constexpr double menuHeight = 80;

  explicit TOCMenuCoordinator(std::weak_ptr<TOCCoordinator> tocCoordinator);
  ~TOCMenuCoordinator() override;

  const std::shared_ptr<NSStoryboard>& commonStoryboard();
  const std::shared_ptr<PanelViewController2>& panelViewController();
  const std::shared_ptr<NoScrollStackViewController>& stackViewController();
  virtual void buildMenuItems();
  // Opens the menu under its button (popupOriginUnder), closing the one shown before.
  // Nothing opens while the button is in no window.
  virtual void showMenu(const NSView& button);
  void focusFirstItem();

  std::shared_ptr<PopupWindows> currentPopup() const { return currentPopup_; }

private:
  std::weak_ptr<TOCCoordinator> tocCoordinator_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<PanelViewController2> panelViewController_;
  std::shared_ptr<NoScrollStackViewController> stackViewController_;
};
