#include "core/mac/controllers/Reader/Search/SearchScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Search/LibraryMatchViewController.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookMatchViewController.h"

void registerSearchScenes()
{
  registerControllerScene<SearchViewController>("Search", "SearchViewController");
  registerControllerScene<SearchBoxViewController>("Search", "SearchBoxViewController");
  registerControllerScene<WorkbookMatchViewController>("Search", "WorkbookMatchViewController");
  registerControllerScene<LibraryMatchViewController>("Search", "LibraryMatchViewController");
  registerControllerScene<SearchNullScreenViewController>("Search", "SearchNullScreenViewController");
  registerControllerScene<SearchNoResultsViewController>("Search", "SearchNoResultsViewController");
  registerControllerScene<NoSearchResultsViewController>("Search", "NoSearchResultsViewController");
  registerControllerScene<ContentResultsViewController>("Search", "ContentResultsViewController");
  registerControllerScene<FigureResultsViewController>("Search", "FigureResultsViewController");
  registerControllerScene<WorkbookResultsViewController>("Search", "WorkbookResultsViewController");
}
