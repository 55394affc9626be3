#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynAAPopoverViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynTooltipViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynUnavilableToastViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/controllers/Reader/Book/PanelPaneViewController.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/Book/PopupPanelViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"

void registerReaderPanelScenes()
{
  registerControllerScene<GutterViewController>("Gutter", "GutterViewController");
  registerControllerScene<GutterTextViewController>("Gutter", "GutterTextViewController");
  registerControllerScene<AskwynGutterItemViewController>("Askwyn", "AskwynGutterItemViewController");
  registerControllerScene<AskwynGutterCardViewController>("Askwyn", "AskwynGutterCardViewController");
  registerControllerScene<AskwynPanelViewController>("Askwyn", "AskwynPanelViewController");
  registerControllerScene<AskwynNudgeViewController>("Askwyn", "AskwynNudgeViewController");
  registerControllerScene<AskwynAAPopoverViewController>("Askwyn", "AskwynAAPopoverViewController");
  registerControllerScene<AskwynTooltipViewController>("Askwyn", "AskwynTooltipViewController");
  registerControllerScene<AskwynPreferencesViewController>("Askwyn", "AskwynPreferencesViewController");
  registerControllerScene<AskwynNotAvailablePreferencesViewController>("Askwyn",
                                                                       "AskwynNotAvailablePreferencesViewController");
  registerControllerScene<AskwynUnavilableToastViewController>("Askwyn", "AskwynUnavilableToastViewController");
  registerControllerScene<PanelViewController2>("Common", "PanelViewController2");
  registerControllerScene<PopupPanelViewController>("Common", "PopupPanelViewController");
  registerControllerScene<SplitviewViewController>("Book", "SplitviewViewController");
  registerControllerScene<TabbedViewController>("Common", "TabbedViewController");
  registerControllerScene<PanelPaneViewController>("Highlighters", "PanelPaneViewController");
}
