#pragma once

// A reader of the field guide whose deck "Shore life" holds two text cards, one with a
// long back, for the card list's pictures.
#include "FlashcardsFixture.h"

#include "core/shared/viewmodels/FigureViewModel.h"

#include <string>

struct ShoreLifeReader : FlashcardsReader {
  static constexpr const char* fieldGuide = "9780000000019";
  static inline const std::string longBack =
      "The band of shore between the highest and the lowest tides, covered and uncovered twice a day; its animals "
      "and plants live by the rhythm of the water, and each level holds its own kinds, from barnacles high up to "
      "kelp and anemones near the lowest water mark.";

  ShoreLifeReader()
      : FlashcardsReader(fieldGuide, [] {
          spawn(
              [](std::shared_ptr<Flashcards> service) -> Task<> {
                const auto deck = co_await service->addDeck("Shore life", fieldGuide);
                co_await service->addCard(deck.uuid, {0, "Limpet"}, {0, "A snail with a cone-shaped shell"});
                co_await service->addCard(deck.uuid, {0, "Intertidal zone"}, {0, longBack});
              },
              userService(DependencyValues::current()).flashcards());
          ApplicationRun::advance(2.0);
        })
  {
  }
  void openDeck(const std::string& title)
  {
    openTab();
    const auto list = panel->decks();
    for (std::size_t index = 0; index < list.size(); ++index)
      if (list[index]->deck.title == title)
        row(long(index))->addCardsButton()->firePressed();
    ApplicationRun::advance(1.5);
  }
  void addEmptyDeck(const std::string& title)
  {
    spawn([](std::shared_ptr<Flashcards> service,
             std::string title) -> Task<> { co_await service->addDeck(title, fieldGuide); },
          userService(DependencyValues::current()).flashcards(), title);
    ApplicationRun::advance(0.5);
  }
  // A figure card of the book's first figure, put into the newest deck as the
  // figure picker would save it.
  void addFigureCard()
  {
    const auto figure = panel->figures().front().figures.front();
    const JQFlashcardContentRecord front{1, figure->imagePath(),
                                        {{0, figure->altText}, {1, figure->captionTitle}, {2, std::string()}}};
    const JQFlashcardContentRecord back{0, "A figure of the book"};
    spawn(
        [](std::shared_ptr<Flashcards> service, std::string deck, JQFlashcardContentRecord front,
           JQFlashcardContentRecord back) -> Task<> { co_await service->addCard(deck, front, back); },
        userService(DependencyValues::current()).flashcards(), panel->decks().front()->deck.uuid, front, back);
    ApplicationRun::advance(0.5);
  }
  // The open deck's second card turned to its back and that side expanded, the focus
  // taken off the list.
  void expandTheSecondCardsBack()
  {
    const auto longRow = cards().cardRow(1);
    longRow->flipCard();
    ApplicationRun::advance(0.5);
    longRow->moreButton()->firePressed();
    ApplicationRun::advance(1.0);
    window()->makeFirstResponder(nullptr);
  }
  // A new card started from the book's first figure, as "Add to Flashcards" on a figure
  // does, with the workbook showing its flashcards.
  void startACardFromTheFirstFigure()
  {
    const auto figure = panel->figures().front().figures.front();
    panel->setPendingFigure(panel->decks().front(), figure->location, figure->imagePath(), "");
    panels->showFlashcardsInWorkbook();
    ApplicationRun::advance(3.0);
  }
};

