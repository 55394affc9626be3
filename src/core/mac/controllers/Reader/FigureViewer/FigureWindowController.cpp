#include "core/mac/controllers/Reader/FigureViewer/FigureWindowController.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "platform/appkit/views/make.h"

void FigureWindowController::loadWindow()
{
  auto window = make<MyWindow>(NSRect{0, 0, 640, 480});
  window->setContentViewController(make<FigureViewerViewController>(NSCoder{}));
  setWindow(window);
}
