#include "core/mac/controllers/Reader/FigureViewer/FigureWindowController.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "platform/appkit/views/make.h"

void FigureWindowController::loadWindow()
{
  auto window = make<MyWindow>(NSRect{0, 0, 640, 480});
  window->setContentViewController(make<FigureViewerViewController>(NSCoder{}));
  // Opens in the middle of the screen, not at its corner (where part of it fell off).
  window->center();
  setWindow(window);
}
