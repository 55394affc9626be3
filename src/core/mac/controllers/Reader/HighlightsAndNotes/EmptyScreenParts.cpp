#include "core/mac/controllers/Reader/HighlightsAndNotes/EmptyScreenParts.h"

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

namespace emptyscreen {

namespace {
constexpr CGFloat illustrationSide = 28;
constexpr CGFloat stepPicture = 25;
// Text fields and borderless buttons draw their text this far in from each side: a
// measured view stands out by it so that its text gets the width it is measured at.
constexpr CGFloat textInset = 2;
} // namespace

Frame makeFrame()
{
  Frame frame;
  frame.root = make<BasicView>(NSRect{0, 0, 340, 480});
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 340, 480});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
  frame.root->addSubview(scroll);
  addFullViewConstraints(scroll, frame.root);
  auto clip = make<FlippedClipped>(NSRect{0, 0, 340, 480});
  scroll->setContentView(clip);
  frame.inner = make<FlippedBasicView>(NSRect{0, 0, 340, 480});
  frame.inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll->setDocumentView(frame.inner);
  frame.innerHeight = frame.inner->heightAnchor().constraintEqualToConstant(480);
  NSLayoutConstraint::activate({
      frame.inner->topAnchor().constraintEqualTo(clip->topAnchor()),
      frame.inner->leadingAnchor().constraintEqualTo(clip->leadingAnchor()),
      frame.inner->widthAnchor().constraintEqualTo(clip->widthAnchor()),
      frame.innerHeight,
  });
  frame.scroll = scroll;
  return frame;
}

std::shared_ptr<NSLayoutConstraint> place(NSView& inner, const std::shared_ptr<NSView>& view,
                                          const std::shared_ptr<NSView>& above, CGFloat gap, CGFloat leading,
                                          CGFloat trailing, CGFloat height)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner.addSubview(view);
  auto heightConstraint = view->heightAnchor().constraintEqualToConstant(height);
  NSLayoutConstraint::activate({
      above ? view->topAnchor().constraintEqualTo(above->bottomAnchor(), gap)
            : view->topAnchor().constraintEqualTo(inner.topAnchor(), gap),
      view->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), leading - textInset),
      inner.trailingAnchor().constraintEqualTo(view->trailingAnchor(), trailing - textInset),
      heightConstraint,
  });
  return heightConstraint;
}

std::shared_ptr<NSLayoutConstraint> placeStep(NSView& inner, const std::shared_ptr<NSImageView>& image,
                                              const std::shared_ptr<NSTextField>& text,
                                              const std::shared_ptr<NSView>& above)
{
  auto height = place(inner, text, above, 16, illustrationSide + stepPicture + 12, illustrationSide, 17);
  image->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner.addSubview(image);
  NSLayoutConstraint::activate({
      image->topAnchor().constraintEqualTo(text->topAnchor()),
      image->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), illustrationSide),
      image->widthAnchor().constraintEqualToConstant(stepPicture),
      image->heightAnchor().constraintEqualToConstant(stepPicture),
  });
  return height;
}

StudyTip placeStudyTip(NSView& inner, const std::shared_ptr<NSView>& above)
{
  StudyTip tip;
  tip.box = make<BasicView>(NSRect{0, 0, 284, 120});
  tip.box->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner.addSubview(tip.box);
  tip.imageBackground = make<BasicView>(NSRect{0, 0, 62, 120});
  tip.imageBackground->setTranslatesAutoresizingMaskIntoConstraints(false);
  tip.box->addSubview(tip.imageBackground);
  tip.image = make<NSImageView>(NSRect{0, 0, 28, 28});
  tip.image->setTranslatesAutoresizingMaskIntoConstraints(false);
  tip.imageBackground->addSubview(tip.image);
  tip.header = NSTextField::wrappingLabelWithString("");
  tip.button = make<BasicButton>(NSRect{0, 0, 200, 40});
  tip.button->setBordered(false);
  // The texts stand 102 points in from the content's left and 28 from its right.
  tip.header->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner.addSubview(tip.header);
  tip.button->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner.addSubview(tip.button);
  tip.headerHeight = tip.header->heightAnchor().constraintEqualToConstant(17);
  tip.buttonHeight = tip.button->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      tip.box->topAnchor().constraintEqualTo(above->bottomAnchor(), 24),
      tip.box->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), illustrationSide),
      inner.trailingAnchor().constraintEqualTo(tip.box->trailingAnchor(), illustrationSide),
      tip.box->bottomAnchor().constraintEqualTo(tip.button->bottomAnchor(), 8),
      tip.imageBackground->leadingAnchor().constraintEqualTo(tip.box->leadingAnchor()),
      tip.imageBackground->topAnchor().constraintEqualTo(tip.box->topAnchor()),
      tip.imageBackground->bottomAnchor().constraintEqualTo(tip.box->bottomAnchor()),
      tip.imageBackground->widthAnchor().constraintEqualToConstant(62),
      tip.image->centerXAnchor().constraintEqualTo(tip.imageBackground->centerXAnchor()),
      tip.image->centerYAnchor().constraintEqualTo(tip.imageBackground->centerYAnchor()),
      tip.image->widthAnchor().constraintEqualToConstant(28),
      tip.image->heightAnchor().constraintEqualToConstant(28),
      tip.header->topAnchor().constraintEqualTo(tip.box->topAnchor(), 10),
      tip.header->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), 102 - textInset),
      inner.trailingAnchor().constraintEqualTo(tip.header->trailingAnchor(), illustrationSide - textInset),
      tip.headerHeight,
      tip.button->topAnchor().constraintEqualTo(tip.header->bottomAnchor(), 4),
      tip.button->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), 102 - textInset),
      inner.trailingAnchor().constraintEqualTo(tip.button->trailingAnchor(), illustrationSide - textInset),
      tip.buttonHeight,
  });
  return tip;
}

CGFloat measure(const NSTextField& field, CGFloat width) { return height(field.attributedStringValue(), width, 0); }

CGFloat measure(const BasicButton& button, CGFloat width) { return height(button.attributedTitle(), width, 0); }

void setConstant(NSLayoutConstraint& constraint, CGFloat value)
{
  if (constraint.constant() != value)
    constraint.setConstant(value);
}

} // namespace emptyscreen
