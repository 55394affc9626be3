#include "core/mac/ui/controllers/SingleStringViewController.h"

#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

void SingleStringViewController::loadView()
{
  auto root = make<NSView>(NSRect{0, 0, 300, 80});
  auto field = NSTextField::wrappingLabelWithString("");
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(field);
  auto leading = field->leadingAnchor().constraintEqualTo(root->leadingAnchor());
  auto trailing = root->trailingAnchor().constraintEqualTo(field->trailingAnchor());
  auto top = field->topAnchor().constraintEqualTo(root->topAnchor());
  NSLayoutConstraint::activate({leading, trailing, top});
  setView(root);
  theStringTextField_ = field;
  leadingConstraint_ = leading;
  trailingConstraint_ = trailing;
  topConstraint_ = top;
}

void SingleStringViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  leadingConstraint()->setConstant(20);
  trailingConstraint()->setConstant(20);
  topConstraint()->setConstant(20);
}
