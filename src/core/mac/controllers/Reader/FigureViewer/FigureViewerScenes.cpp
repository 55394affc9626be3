#include "core/mac/controllers/Reader/FigureViewer/FigureViewerScenes.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureDescriptionViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureWindowController.h"
#include "core/mac/ui/popups/KeyboardHelpViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

void registerFigureViewerScenes()
{
  NSStoryboard::registerScene("FigureViewer", "Figure Window Controller",
                              [] { return make<FigureWindowController>(NSCoder{}); });
  NSStoryboard::registerScene("FigureViewer", "FigureViewViewController",
                              [] { return make<FigureViewViewController>(NSCoder{}); });
  NSStoryboard::registerScene("FigureViewer", "FigureDescriptionViewController",
                              [] { return make<FigureDescriptionViewController>(NSCoder{}); });
  NSStoryboard::registerScene("FigureViewer", "KeyboardHelpViewController",
                              [] { return make<KeyboardHelpViewController>(NSCoder{}); });
}
