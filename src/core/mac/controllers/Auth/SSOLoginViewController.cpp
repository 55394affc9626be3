#include "core/mac/controllers/Auth/SSOLoginViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

void SSOLoginViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 480, 320});
  auto label = NSTextField::labelWithString(NSLocalizedString("Signing in..."));
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(label);
  NSLayoutConstraint::activate({label->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                label->centerYAnchor().constraintEqualTo(root->centerYAnchor())});
  setView(root);
}
