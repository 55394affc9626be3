#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <optional>
#include <string>

namespace {

constexpr CGFloat rowHorizontalBorder = 16;
constexpr NSSize rowSize{70, 25};

} // namespace

MoreOptionsMenuCoordinator::MoreOptionsMenuCoordinator() = default;

MoreOptionsMenuCoordinator::~MoreOptionsMenuCoordinator()
{
  if (currentPopup_)
    currentPopup_->close();
}

NSStoryboard& MoreOptionsMenuCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<PanelViewController2>& MoreOptionsMenuCoordinator::panelViewController()
{
  if (!panelViewController_) {
    panelViewController_ = instantiateControllerOrFail<PanelViewController2>(commonStoryboard());
    panelViewController_->loadViewIfNeeded();
  }
  return panelViewController_;
}

const std::shared_ptr<NoScrollStackViewController>& MoreOptionsMenuCoordinator::stackViewController()
{
  if (!stackViewController_) {
    stackViewController_ = instantiateControllerOrFail<NoScrollStackViewController>(commonStoryboard());
    stackViewController_->loadViewIfNeeded();
  }
  return stackViewController_;
}

void MoreOptionsMenuCoordinator::buildMenuItems(bool showAccount)
{
  assertMainThread("MoreOptionsMenuCoordinator.buildMenuItems");
  struct Row {
    std::string title;
    std::optional<std::string> toolTip;
    const char* image;
    const PassthroughSubject<void>* subject;
    bool enabled = true;
  };
  const std::string readAloud = NSLocalizedString("tts_controls_label");
  const auto print = printCoordinator.lock();
  std::optional<std::string> printTooltip;
  if (print && !print->printTooltip().empty())
    printTooltip = print->printTooltip();
  std::vector<Row> rows{
      {readAloud, readAloud, "icon_tts_controls", &showReadAloud},
      {NSLocalizedString("print_title"), printTooltip, "icon_print", &showPrintPage, print && print->canPrint()},
      {NSLocalizedString("Help"), NSLocalizedString("Open the help window"), "question circle", &showBookHelp},
  };
  if (showAccount)
    rows.push_back({NSLocalizedString("My Account"), NSLocalizedString("Go to your account page in your browser"),
                    "account", &showMyAccount});
  const std::weak_ptr<MoreOptionsMenuCoordinator> weak = weak_from_this();
  for (const auto& row : rows) {
    auto item = instantiateControllerOrFail<SingleButtonViewController>(commonStoryboard());
    item->loadViewIfNeeded();
    const auto* subject = row.subject;
    item->configure(row.title, row.toolTip, NSImage::imageNamed(row.image), paletteBrightText(),
                    rowHorizontalBorder, paletteBrighterText(), systemFont13(), {}, rowSize,
                    [weak, subject](const std::any&) {
                      if (const auto self = weak.lock())
                        self->chooseRow(*subject);
                    });
    item->theButton()->setEnabled(row.enabled);
    stackViewController()->addItem(item);
  }
}

void MoreOptionsMenuCoordinator::chooseRow(const PassthroughSubject<void>& subject)
{
  // Closing first lets the toolbar put its button back before the request is served.
  if (currentPopup_)
    currentPopup_->close();
  subject.send();
}

void MoreOptionsMenuCoordinator::showMenu(const std::shared_ptr<PopupsWillCloseProtocol>& willCloseDelegate,
                                          bool showAccount, CGFloat x, CGFloat y)
{
  assertMainThread("MoreOptionsMenuCoordinator.showMenu");
  this->willCloseDelegate.reset();
  if (currentPopup_)
    currentPopup_->close();
  stackViewController()->removeAllItems();
  buildMenuItems(showAccount);
  const auto& panel = panelViewController();
  panel->pushPanel(stackViewController());
  const auto panelView = panel->view();
  panelView->setFrame({panelView->frame().origin, {menuWidth, menuHeight}});
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::noTitleBar, panel,
                                                 NSLocalizedString("More book options"));
  currentPopup_->willCloseDelegate = willCloseDelegate;
  this->willCloseDelegate = willCloseDelegate;
  currentPopup_->showAt({x, y});
  if (const auto window = panelView->window())
    window->setContentSize({menuWidth, menuHeight});
}

void MoreOptionsMenuCoordinator::popupWillClose()
{
  if (const auto delegate = willCloseDelegate.lock())
    delegate->popupWillClose();
}
