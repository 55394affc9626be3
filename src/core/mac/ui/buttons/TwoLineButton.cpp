#include "core/mac/ui/buttons/TwoLineButton.h"

#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainThread.h"

CGFloat TwoLineButton::measuredTitleHeight() const
{
  return height(attributedTitle(), bounds().width() - 2 * indent, 2);
}

void TwoLineButton::updateHeightConstraint()
{
  if (!constraint_)
    return;
  const CGFloat wanted = measuredTitleHeight() <= 32 ? 32 : 48;
  // An unchanged constant does not invalidate layout.
  if (constraint_->constant() != wanted)
    constraint_->setConstant(wanted);
}

void TwoLineButton::setHeightConstraint(std::shared_ptr<NSLayoutConstraint> constraint)
{
  assertMainThread("TwoLineButton.setHeightConstraint");
  constraint_ = std::move(constraint);
  updateHeightConstraint();
}

void TwoLineButton::setTitle(std::string title)
{
  BasicButton::setTitle(std::move(title));
  updateHeightConstraint();
  setNeedsDisplay(true);
}

void TwoLineButton::setAttributedTitle(NSAttributedString title)
{
  BasicButton::setAttributedTitle(std::move(title));
  updateHeightConstraint();
  setNeedsDisplay(true);
}

void TwoLineButton::setFrame(NSRect frame)
{
  BasicButton::setFrame(frame);
  updateHeightConstraint();
}

void TwoLineButton::layout()
{
  BasicButton::layout();
  updateHeightConstraint();
}

void TwoLineButton::draw(NSRect)
{
  assertMainThread("TwoLineButton.draw");
  updateLayer();
  const NSRect b = bounds();
  const CGFloat textHeight = measuredTitleHeight();
  attributedTitle().draw(NSRect{indent, (b.height() - textHeight) * 0.5, b.width() - 2 * indent, textHeight},
                         NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics |
                             NSStringDrawingTruncatesLastVisibleLine);
}
