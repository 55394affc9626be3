#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class BookPanelsCoordinator;
class LibraryCoordinator;
class MoreOptionsMenuCoordinator;
class NSLayoutConstraint;
class PreferencesCoordinator;
class PrintCoordinator;
class ReadAloudCoordinator;
class ReaderCoordinator;
class TintedImageButton;

// The reader window's toolbar: contents, search, reader preferences, workbook, study
// questions and more options. It gives the buttons their texts, roles, images and hover
// circles, turns clicks into requests to the panels, preferences and more-options
// coordinators, serves the rows of the more-options menu, and keeps each button's look
// with its panel or popup: the base image while it is open, the alternate otherwise.
class BookToolbarCoordinator : public Coordinator,
                               public PopupsWillCloseProtocol,
                               public std::enable_shared_from_this<BookToolbarCoordinator> {
public:
  struct Buttons {
    std::weak_ptr<TintedImageButton> toggleTOCButton;
    std::weak_ptr<TintedImageButton> searchButton;
    std::weak_ptr<TintedImageButton> readerPreferencesButton;
    std::weak_ptr<TintedImageButton> workbookButton;
    std::weak_ptr<TintedImageButton> askwynButton;
    std::weak_ptr<NSLayoutConstraint> menuButtonHorizontalConstraint;
    std::weak_ptr<TintedImageButton> menuButton;
  };

  // Room the more-options button leaves for the study-question button, and without it.
  static constexpr double menuOffsetWithStudyQuestions = 86;
  static constexpr double menuOffsetWithoutStudyQuestions = 23;

  BookToolbarCoordinator(Buttons buttons, const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                         const std::shared_ptr<MoreOptionsMenuCoordinator>& moreOptionsMenuCoordinator,
                         bool showAccountEnabled, const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<ReaderCoordinator>& readerCoordinator);

  virtual void populate(const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                        const std::shared_ptr<PrintCoordinator>& printCoordinator,
                        const std::shared_ptr<ReadAloudCoordinator>& readAloudCoordinator);
  virtual void bindPanelStates();
  virtual void setUpStudyQuestionButton();
  // Without all six buttons nothing is set up.
  virtual void setUpButtons();
  virtual void bindMoreOptionsMenu();
  virtual void updateTOCButton(bool visible);
  virtual void setSearchButtonActive(bool active);
  virtual void setWorkbookButtonActive(bool active);
  virtual void setStudyQuestionButtonActive(bool active);
  virtual void resetPanelButtons();
  virtual void resetPopupButtons();
  void popupWillClose() override { resetPopupButtons(); }

  // The click handlers of the reader preferences and more-options buttons.
  void showReaderPreferences();
  void showMoreOptionsMenu();

  const Buttons& buttons() const { return buttons_; }
  bool tocVisible() const { return tocVisible_; }
  bool hasAskwyn() const { return hasAskwyn_; }
  bool showAccountEnabled() const { return showAccountEnabled_; }

private:
  std::weak_ptr<BookToolbarCoordinator> weakSelf() { return weak_from_this(); }
  void setMenuOffset(double constant);

  Buttons buttons_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  std::weak_ptr<MoreOptionsMenuCoordinator> moreOptionsMenuCoordinator_;
  std::weak_ptr<PrintCoordinator> printCoordinator_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<ReadAloudCoordinator> readAloudCoordinator_;
  Cancellables subscriptions_;
  // The study-question button's clicks: one subscription however often the button shows.
  AnyCancellable studyQuestionClicks_;
  bool tocVisible_ = false;
  bool showAccountEnabled_;
  bool hasAskwyn_ = false;
};
