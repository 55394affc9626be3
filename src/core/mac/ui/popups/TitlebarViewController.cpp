#include "core/mac/ui/popups/TitlebarViewController.h"

#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

TitlebarViewController::TitlebarViewController(const NSCoder& coder) : NSViewController(coder) { registerActions(); }

TitlebarViewController::TitlebarViewController(std::optional<std::string> nibName, const Bundle* bundle)
    : NSViewController(std::move(nibName), bundle)
{
  registerActions();
}

TitlebarViewController::~TitlebarViewController() = default;

void TitlebarViewController::registerActions()
{
  addAction("close:", [this](const std::any& sender) { close(sender); });
  addAction("toggleConfirmOnQuit:", [this](const std::any& sender) { toggleConfirmOnQuit(sender); });
  addAction("quitApplication:", [this](const std::any& sender) { quitApplication(sender); });
}

void TitlebarViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 300, titleAreaHeight});
  auto title = QuestionSheet::makeLabel(false);
  auto line = make<BasicBox>(NSCoder{});
  line->setBoxType(NSBoxType::separator);
  auto contents = make<BasicView>(NSCoder{});
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(title), std::shared_ptr<NSView>(line),
                                               std::shared_ptr<NSView>(contents)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  // The title starts after the window's close button in the top-left corner.
  NSLayoutConstraint::activate({
      title->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 30),
      root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), 12),
      title->topAnchor().constraintEqualTo(root->topAnchor(), 5),
      title->heightAnchor().constraintEqualToConstant(20),
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->topAnchor().constraintEqualTo(root->topAnchor(), titleAreaHeight - 1),
      line->heightAnchor().constraintEqualToConstant(1),
      contents->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      contents->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      contents->topAnchor().constraintEqualTo(root->topAnchor(), titleAreaHeight),
      contents->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  setView(root);
  theView_ = root;
  titleLabel_ = title;
  lineBelowTitle_ = line;
  contentsView_ = contents;
}

void TitlebarViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(4);
  theView_->setBackgroundColor(paletteAllOnes());
  auto title = titleLabel();
  auto line = lineBelowTitle();
  title->setAcceptsFirst(false);
  line->setAcceptsFirst(false);
  title->setTextColor(paletteBrightText());
  view()->setShadow(popupShadow(paletteDropShadow(), {0, -4}, 4));
  line->setShadow(popupShadow(paletteDropShadow(), {0, -4}, 4));
}

void TitlebarViewController::configure(const std::string& title, const std::shared_ptr<NSViewController>& viewController)
{
  viewController_ = viewController;
  subViewTitle_ = title;
  auto label = titleLabel();
  label->setStringValue(title);
  label->setFont(NSFont::boldSystemFont(13));
  label->setToolTip(title);
  label->setAccessibilityRole(NSAccessibilityWindowRole);
  label->setAccessibilityHelp(title);
  label->setAccessibilityLabel(title);
  // The window is built around this view at the first showing, at the size it has then.
  view()->setFrameSize(contentSize());
}

NSSize TitlebarViewController::contentSize()
{
  if (auto content = viewController()) {
    const NSSize size = content->view()->frame().size;
    return {size.width, size.height + titleAreaHeight};
  }
  return view()->frame().size;
}

void TitlebarViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  auto content = viewController();
  if (!content)
    return;
  auto contentView = content->view();
  const NSSize size = contentView->frame().size;
  // A later showing finds the content embedded already.
  if (contentView->superview() != contentsView()) {
    addChild(content);
    contentsView()->addSubview(contentView);
    view()->setFrame({view()->frame().origin, {size.width, size.height + titleAreaHeight}});
    addFullViewConstraints(contentView, contentsView());
  }
  if (auto delegate = popupsDelegate_.lock())
    setPopupsDelegate(delegate);
  auto window = view()->window();
  if (!window)
    return;
  // The loop follows the frames, so the freshly embedded content is laid out first.
  window->layoutIfNeeded();
  window->recalculateKeyViewLoop();
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    window->selectKeyViewFollowingView(titleLabel());
}

void TitlebarViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  popupsDelegate_ = delegate;
  if (auto content = std::dynamic_pointer_cast<PopupsViewController>(viewController()))
    content->setPopupsDelegate(delegate);
}

void TitlebarViewController::close(const std::any&)
{
  if (auto window = view()->window())
    window->close();
}

void TitlebarViewController::toggleConfirmOnQuit(const std::any& sender) { toggleConfirmOnQuitOfWindowManager(sender); }

void TitlebarViewController::quitApplication(const std::any&) { quitThroughWindowManager(); }

std::optional<bool> TitlebarViewController::validateMenuItem(NSMenuItem& item)
{
  const std::string& action = item.action();
  if (action == "toggleConfirmOnQuit:")
    return validateConfirmOnQuitItem(item);
  return action == "quitApplication:" || action == "close:";
}
