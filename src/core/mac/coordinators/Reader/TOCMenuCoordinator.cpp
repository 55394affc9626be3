#include "core/mac/coordinators/Reader/TOCMenuCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <functional>

TOCMenuCoordinator::TOCMenuCoordinator(std::weak_ptr<TOCCoordinator> tocCoordinator)
    : tocCoordinator_(std::move(tocCoordinator))
{
}

TOCMenuCoordinator::~TOCMenuCoordinator() = default;

const std::shared_ptr<NSStoryboard>& TOCMenuCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return commonStoryboard_;
}

const std::shared_ptr<PanelViewController2>& TOCMenuCoordinator::panelViewController()
{
  if (!panelViewController_) {
    panelViewController_ = instantiateControllerOrFail<PanelViewController2>(*commonStoryboard());
    panelViewController_->loadViewIfNeeded();
  }
  return panelViewController_;
}

const std::shared_ptr<NoScrollStackViewController>& TOCMenuCoordinator::stackViewController()
{
  if (!stackViewController_) {
    stackViewController_ = instantiateControllerOrFail<NoScrollStackViewController>(*commonStoryboard());
    stackViewController_->loadViewIfNeeded();
  }
  return stackViewController_;
}

void TOCMenuCoordinator::buildMenuItems()
{
  struct Row {
    const char* title;
    const char* help;
    const char* image;
    void (TOCCoordinator::*action)();
  };
  const Row rows[] = {
      {"Citation", "Show citations", "icon_citation", &TOCCoordinator::showCitations},
      {"copy_link_title", "Show copy url window", "icon_copy_link", &TOCCoordinator::showCopyURL},
  };
  std::weak_ptr<TOCMenuCoordinator> weakSelf = weak_from_this();
  for (const auto& row : rows) {
    auto item = instantiateControllerOrFail<SingleButtonViewController>(*commonStoryboard());
    item->loadViewIfNeeded();
    auto action = row.action;
    item->configure(NSLocalizedString(row.title), NSLocalizedString(row.help), NSImage::imageNamed(row.image),
                    paletteBrightText(), 16, paletteBrighterText(), systemFont13(), {}, NSSize{menuWidth, 25},
                    [weakSelf, action](const std::any&) {
                      auto self = weakSelf.lock();
                      if (!self)
                        return;
                      if (self->currentPopup_)
                        self->currentPopup_->close();
                      if (auto toc = self->tocCoordinator_.lock())
                        (toc.get()->*action)();
                    });
    stackViewController()->addItem(item);
  }
}

void TOCMenuCoordinator::showMenu(const NSView& button)
{
  assertMainThread("TOCMenuCoordinator.showMenu");
  if (currentPopup_)
    currentPopup_->close();
  const auto origin = popupOriginUnder(button, {menuWidth, menuHeight});
  if (!origin)
    return;
  stackViewController()->removeAllItems();
  buildMenuItems();
  auto panel = panelViewController();
  panel->pushPanel(PanelStackViewController::Panel(stackViewController()));
  auto view = panel->view();
  // The menu keeps the size that shows both rows whole.
  view->setFrameSize({menuWidth, menuHeight});
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::noTitleBar, panel, NSLocalizedString("More book options"));
  currentPopup_->showAt(*origin);
  focusFirstItem();
}

void TOCMenuCoordinator::focusFirstItem()
{
  const auto& items = stackViewController()->itemVCs();
  if (items.empty())
    return;
  auto first = std::dynamic_pointer_cast<SingleButtonViewController>(items.front());
  if (!first)
    return;
  DispatchQueue::main().async([first] { first->focusButton(); });
}
