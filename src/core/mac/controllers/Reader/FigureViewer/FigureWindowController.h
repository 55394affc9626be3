#pragma once

#include "platform/appkit/views/NSWindowController.h"

// The controller of a figure viewer window: a document window around a
// FigureViewerViewController.
class FigureWindowController : public NSWindowController {
public:
  explicit FigureWindowController(const NSCoder& coder) : NSWindowController(coder) {}

  void loadWindow() override;
};
