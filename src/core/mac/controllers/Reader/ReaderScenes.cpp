#include "core/mac/controllers/Reader/ReaderScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/AddHighlighterViewController.h"
#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardMenuViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardsScenes.h"
#include "core/mac/controllers/Reader/ManageHighlighterItemViewController.h"
#include "core/mac/controllers/Reader/ManageHighlightersViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarScenes.h"
#include "core/mac/controllers/Reader/PreferencesScenes.h"
#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudScenes.h"
#include "core/mac/controllers/Reader/RemoveHighlighterViewController.h"
#include "core/mac/controllers/Reader/Search/SearchScenes.h"
#include "core/mac/controllers/Reader/OnBoarding/HelpViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderOnboardingViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"

void registerReaderScenes()
{
  registerControllerScene<BookContainerViewController>("Book", "BookContainerViewController");
  registerControllerScene<ContextMenuViewController>("Highlighters", "ContextMenuViewController");
  registerControllerScene<FlashcardMenuViewController>("Common", "FlashcardMenuViewController");
  registerControllerScene<AddHighlighterViewController>("Highlighters", "AddHighlighterViewController");
  registerControllerScene<RemoveHighlighterViewController>("Highlighters", "RemoveHighlighterViewController");
  registerControllerScene<ManageHighlightersViewController>("Highlighters", "ManageHighlightersViewController");
  registerControllerScene<ManageHighlighterItemViewController>("Highlighters", "ManageHighlighterItemViewController");
  registerControllerScene<ReaderFeaturesOverlayViewController>("OnBoarding", "ReaderFeaturesOverlayViewController");
  registerControllerScene<ReaderOnboardingViewController>("OnBoarding", "ReaderOnboardingViewController");
  registerControllerScene<HelpViewController>("OnBoarding", "HelpViewController");
  registerNavBarScenes();
  registerWorkbookScenes();
  registerFlashcardsScenes();
  registerSearchScenes();
  registerPreferencesScenes();
  registerReadAloudScenes();
  registerPrintScenes();
}
