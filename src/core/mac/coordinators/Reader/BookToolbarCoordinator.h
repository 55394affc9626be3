#pragma once

#include "core/mac/coordinators/Coordinator.h"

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

// The reader window's toolbar buttons. An early form: it keeps what it is given and
// its commands do nothing until the toolbar is built.
class BookToolbarCoordinator : public Coordinator {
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

  BookToolbarCoordinator(Buttons buttons, const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                         const std::shared_ptr<MoreOptionsMenuCoordinator>& moreOptionsMenuCoordinator,
                         bool showAccountEnabled, const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<ReaderCoordinator>& readerCoordinator);

  virtual void populate(const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                        const std::shared_ptr<PrintCoordinator>& printCoordinator,
                        const std::shared_ptr<ReadAloudCoordinator>& readAloudCoordinator);
  virtual void resetPopupButtons();
  virtual void resetPanelButtons();
  virtual void setSearchButtonActive(bool active);
  virtual void setWorkbookButtonActive(bool active);
  virtual void setStudyQuestionButtonActive(bool active);
  virtual void updateTOCButton(bool tocVisible);

  const Buttons& buttons() const { return buttons_; }

private:
  Buttons buttons_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  std::weak_ptr<MoreOptionsMenuCoordinator> moreOptionsMenuCoordinator_;
  bool showAccountEnabled_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
};
