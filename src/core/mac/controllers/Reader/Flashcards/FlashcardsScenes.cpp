#include "core/mac/controllers/Reader/Flashcards/FlashcardsScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardCardsViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardDecksViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardsNullViewController.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"

void registerFlashcardsScenes()
{
  registerControllerScene<WorkbookFlashcardsViewController>("Flashcards", "WorkbookFlashcardsViewController");
  registerControllerScene<FlashcardDecksViewController>("Flashcards", "FlashcardDecksViewController");
  registerControllerScene<FlashcardCardsViewController>("Flashcards", "FlashcardCardsViewController");
  registerControllerScene<FlashcardsNullViewController>("Flashcards", "FlashcardsNullViewController");
  registerControllerScene<FlashcardFigurePickerViewController>("Flashcards", "FlashcardFigurePickerViewController");
}
