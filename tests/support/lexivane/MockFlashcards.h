#pragma once

#include "platform/lexivane/study/Flashcards.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>

// The flashcard service for tests of the system's flashcard models.
class MockFlashcards : public Flashcards {
public:
  MOCK_METHOD(Token, getDeckList,
              ((const std::map<std::string, std::string>&), std::shared_ptr<JQTaskCallbackForFlashcardDeckList>),
              (override));
  MOCK_METHOD(Task<JQFlashcardDeckRecord>, getDeck, (std::string), (override));
  MOCK_METHOD(Token, getDeck, (const std::string&, std::shared_ptr<JQTaskCallbackForFlashcardDeck>), (override));
  MOCK_METHOD(Task<JQFlashcardDeckRecord>, addDeck, (std::string, std::string), (override));
  MOCK_METHOD(Task<JQFlashcardDeckRecord>, updateDeck, (std::string, std::string), (override));
  MOCK_METHOD(Task<std::string>, removeDeck, (std::string), (override));
  MOCK_METHOD(Task<JQFlashcardCardRecord>, addCard,
              (std::string, JQFlashcardContentRecord, JQFlashcardContentRecord), (override));
  MOCK_METHOD(Task<JQFlashcardCardRecord>, updateCard,
              (std::string, JQFlashcardContentRecord, JQFlashcardContentRecord), (override));
  MOCK_METHOD(Task<std::string>, removeCard, (std::string), (override));
  MOCK_METHOD(Token, addProficiency,
              (const std::string&, std::int32_t, std::shared_ptr<JQTaskCallbackForFlashcardProficiency>), (override));
};
