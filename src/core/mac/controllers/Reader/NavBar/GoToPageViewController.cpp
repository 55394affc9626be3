#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"

#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

constexpr const char* pageNumberChangedSelector = "pageNumberChanged:";
constexpr CGFloat margin = 20;

} // namespace

GoToPageViewController::GoToPageViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction(pageNumberChangedSelector, [this](const std::any&) { pageNumberChanged(); });
}

GoToPageViewController::~GoToPageViewController() = default;

// The caption and the field on one line, Cancel and OK below at the trailing edge;
// Tab walks field, Cancel, OK.
void GoToPageViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 300, 100});
  auto caption = BasicTextField::label();
  auto field = make<BasicTextField>(NSRect{0, 0, 120, 22});
  auto cancel = make<BasicButton>(NSRect{0, 0, 80, 28});
  auto ok = make<BasicButton>(NSRect{0, 0, 80, 28});
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(caption), std::shared_ptr<NSView>(field),
                                              std::shared_ptr<NSView>(cancel), std::shared_ptr<NSView>(ok)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  field->setEditable(true);
  field->setTarget(shared_from_this());
  field->setAction(std::string(pageNumberChangedSelector));
  const auto& root = theView_;
  NSLayoutConstraint::activate({
      caption->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
      caption->centerYAnchor().constraintEqualTo(field->centerYAnchor()),
      field->leadingAnchor().constraintEqualTo(caption->trailingAnchor(), 8),
      field->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -margin),
      field->topAnchor().constraintEqualTo(root->topAnchor(), margin),
      field->heightAnchor().constraintEqualToConstant(22),
      ok->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -margin),
      ok->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -margin),
      ok->widthAnchor().constraintEqualToConstant(80),
      cancel->trailingAnchor().constraintEqualTo(ok->leadingAnchor(), -8),
      cancel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -margin),
      cancel->widthAnchor().constraintEqualToConstant(80),
  });
  field->setNextKeyView(cancel);
  cancel->setNextKeyView(ok);
  ok->setNextKeyView(field);
  setView(root);
  gotoLabel_ = caption;
  pageNumber_ = field;
  cancelButton_ = cancel;
  okButton_ = ok;
}

void GoToPageViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
  gotoLabel()->setStringValue(NSLocalizedString("Go to page:"));
  gotoLabel()->setAccessibilityRole(NSAccessibilityTextAreaRole);
  gotoLabel()->setAcceptsFirst(false);
  pageNumber()->setAccessibilityRole(NSAccessibilityTextFieldRole);
  pageNumber()->setAccessibilityLabel(NSLocalizedString("Page Number"));
  pageNumber()->setToolTip(NSLocalizedString("Page Number"));
  cancelButton()->setTitle(NSLocalizedString("Cancel"));
  okButton()->setTitle(NSLocalizedString("OK"));
}

void GoToPageViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  popupDelegate_ = delegate;
}

void GoToPageViewController::bindButtons()
{
  subscriptions_.clear();
  const auto weak = std::static_pointer_cast<GoToPageViewController>(shared_from_this());
  const std::weak_ptr<GoToPageViewController> self = weak;
  subscriptions_.push_back(okButton()->pressed().sink(self, [](GoToPageViewController& popup) { popup.onOK(); }));
  subscriptions_.push_back(cancelButton()->pressed().sink(self, [](GoToPageViewController& popup) {
    if (auto popupDelegate = popup.popupDelegate_.lock())
      popupDelegate->dismissPopup();
  }));
}

void GoToPageViewController::pageNumberChanged() { onOK(); }

void GoToPageViewController::onOK()
{
  if (auto coordinator = bookNavBarCoordinator.lock())
    coordinator->goToPageLabel(pageNumber()->stringValue());
  if (auto popupDelegate = popupDelegate_.lock())
    popupDelegate->dismissPopup();
}
