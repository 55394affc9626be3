#include "core/mac/ui/controllers/SingleMessageViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

void SingleMessageViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 520, 104});
  auto image = make<BasicImageView>(NSCoder{});
  auto label = QuestionSheet::makeLabel(false);
  for (const std::shared_ptr<NSView>& view : std::vector<std::shared_ptr<NSView>>{image, label}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto width = label->widthAnchor().constraintEqualToConstant(400);
  NSLayoutConstraint::activate({
      image->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
      image->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      image->widthAnchor().constraintEqualToConstant(64),
      image->heightAnchor().constraintEqualToConstant(64),
      label->leadingAnchor().constraintEqualTo(image->trailingAnchor(), 16),
      label->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      width,
  });
  setView(root);
  theView_ = root;
  appImage_ = image;
  messageLabel_ = label;
  messageLabelWidthConstraint_ = width;
}

void SingleMessageViewController::setMessage(const std::string& message)
{
  assertMainThread("SingleMessageViewController.setMessage");
  auto label = messageLabel();
  label->setAttributedStringValue(NSAttributedString(message, {{NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                                               {NSAttributedString::Key::font, systemFont24Semibold()}}));
  messageLabelWidthConstraint()->setConstant(label->attributedStringValue().size().width + 10);
  appImage()->setImage(NSImage::imageNamed("AppIcon"));
  theView_->setBackgroundColor(paletteDefaultBackground());
}
