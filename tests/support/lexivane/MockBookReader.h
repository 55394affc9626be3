#pragma once

#include "platform/lexivane/viewer/JQBookReaderProtocol.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

// The viewer as the application drives it, for tests of the system's reader models.
class MockBookReader : public JQBookReaderProtocol {
public:
  // Defined in MockBookReader.cpp, with the class's vtable: a test unit then compiles
  // only the mocked methods it sets expectations on, not all of them.
  MockBookReader();
  ~MockBookReader() override;

  MOCK_METHOD(std::shared_ptr<Book>, book, (), (const, override));
  MOCK_METHOD(std::shared_ptr<JQBookReaderDelegate>, bookReaderDelegate, (), (const, override));
  MOCK_METHOD(void, setBookReaderDelegate, (const std::shared_ptr<JQBookReaderDelegate>&), (override));
  MOCK_METHOD(void, beginAnimatedResize, (), (override));
  MOCK_METHOD(void, endAnimatedResize, (), (override));
  MOCK_METHOD(void, refreshPlaceholder, (), (override));
  MOCK_METHOD(void, setOverscrollPercentage, (double), (override));
  MOCK_METHOD(void, setContentPointOfInterestRenderingStyle, (std::int32_t), (override));
  MOCK_METHOD(void, setScrollBarVisibility, (bool, bool), (override));
  MOCK_METHOD(std::shared_ptr<JQAppearance>, appearance, (), (const, override));
  MOCK_METHOD(std::shared_ptr<JQBookContentControls>, contentControls, (), (override));
  MOCK_METHOD(std::shared_ptr<JQContentPointOfInterestSet>, contentPointOfInterestSet, (), (override));
  MOCK_METHOD(std::shared_ptr<JQBookSpeechController>, createSpeechController, (), (override));

  MOCK_METHOD(void, navigate, (const JQBookLocation&), (override));
  MOCK_METHOD(void, nextPage, (), (override));
  MOCK_METHOD(void, previousPage, (), (override));
  MOCK_METHOD(bool, hasNextPage, (), (const, override));
  MOCK_METHOD(bool, hasPreviousPage, (), (const, override));
  MOCK_METHOD(bool, canGoBack, (), (const, override));
  MOCK_METHOD(void, back, (), (override));
  MOCK_METHOD(std::vector<JQBookLocation>, backNavigationList, (), (const, override));
  MOCK_METHOD(std::vector<JQBookLocation>, forwardNavigationList, (), (const, override));
  MOCK_METHOD(void, clearNavigationHistory, (), (override));
  MOCK_METHOD(void, clearNavigationHistory, (OnPageTurn), (override));
  MOCK_METHOD(void, clearNavigationHistory, (OnScroll), (override));

  MOCK_METHOD(bool, isBookReflowable, (), (const, override));
  MOCK_METHOD(bool, canResizeText, (), (const, override));
  MOCK_METHOD(std::int32_t, textSize, (), (const, override));
  MOCK_METHOD(void, setTextSize, (std::int32_t), (override));
  MOCK_METHOD(std::int32_t, minTextSize, (), (const, override));
  MOCK_METHOD(std::int32_t, maxTextSize, (), (const, override));
  MOCK_METHOD(bool, canScale, (), (const, override));
  MOCK_METHOD(double, scale, (), (const, override));
  MOCK_METHOD(void, setScale, (double), (override));
  MOCK_METHOD(double, minScale, (), (const, override));
  MOCK_METHOD(double, maxScale, (), (const, override));
  MOCK_METHOD(bool, canFitToWidth, (), (const, override));
  MOCK_METHOD(bool, canFitToHeight, (), (const, override));
  MOCK_METHOD(void, fitToWidth, (), (override));
  MOCK_METHOD(void, fitToHeight, (), (override));
  MOCK_METHOD(bool, isFitToWidth, (), (const, override));
  MOCK_METHOD(bool, isFitToHeight, (), (const, override));
  MOCK_METHOD(bool, canSetFacingPages, (), (const, override));
  MOCK_METHOD(bool, preferFacingPages, (), (const, override));
  MOCK_METHOD(void, setPreferFacingPages, (bool), (override));
  MOCK_METHOD(bool, canSetContinuousScroll, (), (const, override));
  MOCK_METHOD(bool, continuousScroll, (), (const, override));
  MOCK_METHOD(void, setContinuousScroll, (bool), (override));
  MOCK_METHOD(bool, swipeOrientationVertical, (), (const, override));
  MOCK_METHOD(void, setSwipeOrientationVertical, (bool), (override));
  MOCK_METHOD(bool, fastHighlightMode, (), (const, override));
  MOCK_METHOD(void, setFastHighlightMode, (bool), (override));

  MOCK_METHOD(void, clearTextSelection, (), (override));
  MOCK_METHOD(void, getSelectionTextAsync, (const std::shared_ptr<JQTaskDelegateForString>&), (override));
  MOCK_METHOD(void, highlightSelectedText, (const std::string&), (override));
  MOCK_METHOD(void, copySelectedText, (JQAttributionFormatEnum), (override));
  MOCK_METHOD(void, copyHighlightText, (JQHighlightToken, JQAttributionFormatEnum), (override));
  MOCK_METHOD(void, search, (const std::string&), (override));
  MOCK_METHOD(bool, makeUserBookmark, (), (override));
};

// Made once, in MockBookReader.cpp, for the same reason.
extern template class testing::NiceMock<MockBookReader>;
