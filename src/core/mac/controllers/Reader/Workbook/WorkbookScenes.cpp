#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsHighlightFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNoteFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FilterOverflowViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FiltersViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Workbook/BookmarksNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookBookmarksViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookViewController.h"

void registerWorkbookScenes()
{
  registerControllerScene<WorkbookViewController>("Workbook", "WorkbookViewController");
  registerControllerScene<WorkbookAnnotationsViewController>("Workbook", "WorkbookAnnotationsViewController");
  registerControllerScene<FiltersViewController>("Workbook", "FiltersViewController");
  registerControllerScene<FilterOverflowViewController>("Workbook", "FilterOverflowViewController");
  registerControllerScene<WorkbookBookmarksViewController>("Workbook", "WorkbookBookmarksViewController");
  registerControllerScene<BookmarksNullViewController>("Workbook", "BookmarksNullViewController");
  registerControllerScene<AnnotationsNullViewController>("Workbook", "AnnotationsNullViewController");
  registerControllerScene<AnnotationsHighlightFilterNullViewController>("Workbook",
                                                                        "AnnotationsHighlightFilterNullViewController");
  registerControllerScene<AnnotationsNoteFilterNullViewController>("Workbook",
                                                                   "AnnotationsNoteFilterNullViewController");
  registerControllerScene<SearchNullScreenViewController>("Search", "SearchNullScreenViewController");
}
