#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>

class NoScrollStackViewController;
class NSStoryboard;
class PanelViewController2;
class PopupWindows;
class PrintCoordinator;

// The reader's more-options popup ("More book options"): read aloud, print, help and,
// when asked for, my account. A chosen row closes the popup and is reported on its
// subject; the toolbar coordinator acts on it. The print row is enabled, and explained
// in its tooltip, as the reader's print coordinator says when the menu is built.
class MoreOptionsMenuCoordinator : public Coordinator,
                                   public PopupsWillCloseProtocol,
                                   public std::enable_shared_from_this<MoreOptionsMenuCoordinator> {
public:
  static constexpr CGFloat menuWidth = 260;
  static constexpr CGFloat menuHeight = 138;

  MoreOptionsMenuCoordinator();
  ~MoreOptionsMenuCoordinator() override;

  NSStoryboard& commonStoryboard();
  const std::shared_ptr<PanelViewController2>& panelViewController();
  const std::shared_ptr<NoScrollStackViewController>& stackViewController();
  virtual void buildMenuItems(bool showAccount);
  // Closes an earlier popup and shows the menu afresh, its window's lower-left corner
  // at the screen point (x, y).
  virtual void showMenu(const std::shared_ptr<PopupsWillCloseProtocol>& willCloseDelegate, bool showAccount, CGFloat x,
                        CGFloat y);
  void popupWillClose() override;

  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }

  PassthroughSubject<void> showMyAccount;
  PassthroughSubject<void> showBookHelp;
  PassthroughSubject<void> showPrintPage;
  PassthroughSubject<void> showReadAloud;
  std::weak_ptr<PopupsWillCloseProtocol> willCloseDelegate;
  std::weak_ptr<PrintCoordinator> printCoordinator;

private:
  void chooseRow(const PassthroughSubject<void>& subject);

  std::shared_ptr<PopupWindows> currentPopup_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<PanelViewController2> panelViewController_;
  std::shared_ptr<NoScrollStackViewController> stackViewController_;
};
