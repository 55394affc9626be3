#include "core/mac/controllers/Reader/Workbook/BookmarksNullViewController.h"

#include "platform/foundation/Localization.h"

void BookmarksNullViewController::viewDidLoad()
{
  IllustratedHintsViewController::viewDidLoad();
  showHints(NSLocalizedString("Quickly jump back to your most important pages!"),
            NSLocalizedString("We will always save where you last left off! But you can use bookmarks to save:"),
            {
                {"workbook-empty-visited", NSLocalizedString("Your most visited pages")},
                {"workbook-empty-glossary", NSLocalizedString("Glossary terms")},
                {"workbook-empty-questions", NSLocalizedString("Questions at the end of a section")},
                {"workbook-empty-whatever", NSLocalizedString("Whatever you want!")},
            });
}
