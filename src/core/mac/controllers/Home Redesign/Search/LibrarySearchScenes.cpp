#include "core/mac/controllers/Home Redesign/Search/LibrarySearchScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchScenes.h"

void registerLibrarySearchScenes()
{
  registerControllerScene<HomeSearchViewController>("LibrarySearch", "HomeSearchViewController");
  registerControllerScene<ResultsContainerViewController>("LibrarySearch", "ResultsContainerViewController");
  registerControllerScene<ResultTabViewController>("LibrarySearch", "ResultTabViewController");
  registerControllerScene<NoSearchNullViewController>("LibrarySearch", "NoSearchNullViewController");
  registerControllerScene<NoSearchResultsNullViewController>("LibrarySearch", "NoSearchResultsNullViewController");
  registerControllerScene<PartialSearchResultsNullViewController>("LibrarySearch",
                                                                  "PartialSearchResultsNullViewController");
  registerControllerScene<TitleResultsViewController>("LibrarySearch", "TitleResultsViewController");
  registerControllerScene<LibraryContentResultsViewController>("LibrarySearch",
                                                               "LibraryContentResultsViewController");
  registerControllerScene<SearchPanelViewController>("LibrarySearch", "SearchPanelViewController");
  // The search page's box.
  registerSearchScenes();
}
