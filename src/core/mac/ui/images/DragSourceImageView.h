#pragma once

#include "core/mac/ui/images/BasicImageView.h"
#include "platform/appkit/views/NSDraggingSession.h"

// Lets the user drag its image out of the application, while its owner allows it.
class DragSourceImageView : public BasicImageView, public NSDraggingSource {
public:
  using BasicImageView::BasicImageView;

  bool allowImageCopy() const { return allowImageCopy_; }
  void setAllowImageCopy(bool allow) { allowImageCopy_ = allow; }

  void mouseDragged(const NSEvent& event) override;
  NSDragOperation draggingSession(NSDraggingSession& session, NSDraggingContext sourceOperationMaskFor) override;

private:
  bool allowImageCopy_ = false;
};
