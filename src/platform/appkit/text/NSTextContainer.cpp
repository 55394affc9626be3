#include "platform/appkit/text/NSTextContainer.h"

#include "platform/appkit/text/NSLayoutManager.h"

void NSTextContainer::setContainerSize(NSSize size)
{
  containerSize_ = size;
  changed();
}

void NSTextContainer::setLineFragmentPadding(CGFloat padding)
{
  lineFragmentPadding_ = padding;
  changed();
}

void NSTextContainer::setMaximumNumberOfLines(int lines)
{
  maximumNumberOfLines_ = lines;
  changed();
}

void NSTextContainer::setLineBreakMode(NSLineBreakMode mode)
{
  lineBreakMode_ = mode;
  changed();
}

void NSTextContainer::changed()
{
  if (layoutManager_)
    layoutManager_->textContainerChangedGeometry(*this);
}
