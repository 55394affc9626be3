#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class FilterOverflowViewController;
class HighlighterButton;
class HighlightersCoordinator;
class JQHighlighter;
class NSImage;
class NSLayoutConstraint;
class NSStoryboard;
class PopupWindows;
class UserViewModel;
class WorkbookAnnotationsViewController;

// The bar above the Highlights & Notes list: it narrows the list to one highlighter or
// to highlights with notes, names the filter in force, and reaches the highlighters
// that have no swatch through the more-highlighters popup. At most one filter is on.
class FiltersViewController : public NSViewController {
public:
  explicit FiltersViewController(const NSCoder& coder);
  ~FiltersViewController() override;

  static constexpr CGFloat buttonSize = 34;
  static constexpr CGFloat buttonSpacing = 10;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;

  virtual void populate(const std::shared_ptr<UserViewModel>& userViewModel,
                        const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                        const std::shared_ptr<WorkbookAnnotationsViewController>& workbookAnnotationsViewController);
  virtual void clearAllFilters();
  virtual void toggleNotesFilter();
  virtual void selectHighlighter(const std::shared_ptr<JQHighlighter>& highlighter);
  virtual void highlighterButtonEntered(BasicButton& button);
  virtual void highlighterButtonExited(BasicButton& button);
  virtual void showOverflowPopup();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> selectedHighlightTextField() const { return selectedHighlightTextField_.get(); }
  std::shared_ptr<BasicBox> colorsGroup() const { return colorsGroup_.get(); }
  std::shared_ptr<NSLayoutConstraint> colorsGroupWidthConstraint() const { return colorsGroupWidthConstraint_.get(); }
  const std::vector<std::shared_ptr<HighlighterButton>>& buttons() const { return buttons_; }
  std::shared_ptr<BasicButton> notesButton() const { return notesButton_.get(); }
  std::shared_ptr<BasicButton> overflowButton() const { return overflowButton_.get(); }
  std::shared_ptr<BasicButton> clearFiltersButton() const { return clearFiltersButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> clearFiltersWidthConstraint() const { return clearFiltersWidthConstraint_.get(); }
  std::shared_ptr<BasicButton> addHighlighterButton() const { return addHighlighterButton_.get(); }

  const std::vector<std::shared_ptr<JQHighlighter>>& highlighters() const { return highlighters_; }
  int shownCount() const { return shownCount_; }
  bool isFilteredByNotes() const { return isFilteredByNotes_; }
  const std::shared_ptr<JQHighlighter>& filteredByHighlighter() const { return filteredByHighlighter_; }
  const std::optional<std::string>& textFieldString() const { return textFieldString_; }
  const std::shared_ptr<NSImage>& selectedNoteImage() const { return selectedNoteImage_; }
  const std::shared_ptr<NSImage>& unSelectedNoteImage() const { return unSelectedNoteImage_; }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::shared_ptr<FilterOverflowViewController>& filterOverflowVC();

  // The drawn images, 36 points square.
  std::shared_ptr<NSImage> highlighterImage(std::size_t index, bool selected) const;
  static std::shared_ptr<NSImage> makeNoteImage(bool selected);
  static std::shared_ptr<NSImage> makeOverflowImage();

private:
  void bind();
  void bindHighlighters();
  void bindHighlighterButtons();
  void layoutHighlighterButtons();
  void setNotesButtonLook(bool selected);
  void showFilterText(const std::string& text);
  std::weak_ptr<FiltersViewController> weakSelf();
  const std::shared_ptr<NSStoryboard>& workbookStoryboard();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> selectedHighlightTextField_;
  weak<BasicBox> colorsGroup_;
  weak<NSLayoutConstraint> colorsGroupWidthConstraint_;
  weak<BasicView> colorsInnerView_;
  weak<HighlighterButton> button1_;
  weak<HighlighterButton> button2_;
  weak<HighlighterButton> button3_;
  weak<HighlighterButton> button4_;
  weak<BasicButton> notesButton_;
  weak<BasicButton> overflowButton_;
  weak<BasicButton> clearFiltersButton_;
  weak<NSLayoutConstraint> clearFiltersWidthConstraint_;
  weak<BasicButton> addHighlighterButton_;
  weak<NSLayoutConstraint> overflowLeadingConstraint_;

  std::shared_ptr<FilterOverflowViewController> filterOverflowVC_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::vector<std::shared_ptr<JQHighlighter>> highlighters_;
  std::vector<std::shared_ptr<HighlighterButton>> buttons_;
  int shownCount_ = 0;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::shared_ptr<NSImage> selectedNoteImage_;
  std::shared_ptr<NSImage> unSelectedNoteImage_;
  bool isFilteredByNotes_ = false;
  std::shared_ptr<JQHighlighter> filteredByHighlighter_;
  std::weak_ptr<WorkbookAnnotationsViewController> workbookAnnotationsViewController_;
  std::optional<std::string> textFieldString_;
  std::shared_ptr<NSStoryboard> workbookStoryboard_;
  std::vector<AnyCancellable> subscriptions_;
  std::vector<AnyCancellable> buttonSubscriptions_;
};
