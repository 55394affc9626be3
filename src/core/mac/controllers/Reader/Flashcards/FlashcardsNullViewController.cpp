#include "core/mac/controllers/Reader/Flashcards/FlashcardsNullViewController.h"

#include "platform/foundation/Localization.h"

void FlashcardsNullViewController::viewDidLoad()
{
  IllustratedHintsViewController::viewDidLoad();
  showHints(NSLocalizedString("Create a new deck and add cards with key terms and images right from the book."),
            NSLocalizedString("Some ways to create a flashcard:"),
            {
                {"search_copy", NSLocalizedString("Copy and paste text from the book right into a flashcard")},
                {"search_figure", NSLocalizedString("Hover over any image to add it directly to a card")},
                {"workbook-empty-highlight",
                 NSLocalizedString("Select a created highlight in the book to send it right to a card")},
            });
}
