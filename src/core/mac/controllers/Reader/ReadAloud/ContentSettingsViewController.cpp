#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"

#include "platform/appkit/views/NSView.h"

CGFloat ContentSettingsViewController::updateLayout(CGFloat width)
{
  layoutWidths.push_back(width);
  const auto view = this->view();
  view->setFrameSize({width, view->frame().height()});
  return view->frame().height();
}
