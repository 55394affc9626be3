#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"

#include "core/mac/controllers/Reader/Book/PanelPaneViewController.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/Book/PopupPanelViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

namespace {

template <class Controller>
void registerIn(const char* storyboard, const char* identifier)
{
  NSStoryboard::registerScene(storyboard, identifier, [] { return make<Controller>(NSCoder{}); });
}

} // namespace

void registerReaderPanelScenes()
{
  registerIn<PanelViewController2>("Common", "PanelViewController2");
  registerIn<PopupPanelViewController>("Common", "PopupPanelViewController");
  registerIn<SplitviewViewController>("Book", "SplitviewViewController");
  registerIn<TabbedViewController>("Common", "TabbedViewController");
  registerIn<PanelPaneViewController>("Highlighters", "PanelPaneViewController");
}
