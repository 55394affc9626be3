#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/reactive/PublishSubject.h"

#include <memory>
#include <string>
#include <vector>

class AddHighlighterViewController;
class HighlightItem;
class HighlighterListViewModel;
class JQHighlighter;
class ManageHighlightersViewController;
class NSColor;
class NSStoryboard;
class NSView;
class NSViewController;
class PopupWindows;
class ReaderViewModel;
class RemoveHighlighterViewController;
class ViewerBookViewController;
struct UserServiceClient;
template <class Client>
class Dependency;

// The highlighters of one reader: fast highlighting, deleting single highlights, and
// creating, editing and deleting highlighters through their popups. It holds the table
// of the ten highlighter colours. Main thread.
class HighlightersCoordinator : public Coordinator, public std::enable_shared_from_this<HighlightersCoordinator> {
public:
  HighlightersCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                          const std::shared_ptr<ReaderViewModel>& readerViewModel,
                          const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel, std::string isbn);
  ~HighlightersCoordinator() override;

  void start() override;

  // False without a viewer or for a side-loaded book.
  virtual bool highlightsAllowed() const;
  virtual bool isFastHighlightingOn() const;
  virtual void setFastHighlighting(bool on);
  virtual void toggleFastHighlighting();

  // Asks first when the highlight has a note (spaces count) and confirmIfNote; runs on
  // a later turn of the main queue.
  virtual void deleteHighlight(const std::shared_ptr<HighlightItem>& item, bool confirmIfNote);

  // The edit popup for a highlighter, else the add popup: a popover from the view
  // controller beside the source view when both are given, else a sheet of the popup.
  virtual void showAddHighlighter(const std::vector<std::shared_ptr<JQHighlighter>>& existingHighlighters,
                                  const std::shared_ptr<JQHighlighter>& highlighter,
                                  const std::shared_ptr<NSViewController>& presentingViewController,
                                  const std::shared_ptr<NSView>& sourceView,
                                  const std::shared_ptr<PopupWindows>& popup);
  virtual void showRemoveHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                     const std::shared_ptr<PopupWindows>& popup);
  virtual void closeAddHighlighter();
  virtual void closeRemoveHighlighter();
  // The Highlighters tab, populated, while the list model lives.
  virtual std::shared_ptr<ManageHighlightersViewController> prepareManageHighlightersVC();
  virtual void saveNewHighlighter(JQHighlighterColorEnum color, const std::string& name, bool shared);
  virtual void saveEditedHighlighter(const std::shared_ptr<JQHighlighter>& highlighter, JQHighlighterColorEnum color,
                                     const std::string& name, bool shared);
  virtual void deleteHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                 const std::shared_ptr<JQHighlighter>& mergeInto);
  virtual void setHighlighterCount(int count);

  // Made once, on first use, from the "Highlighters" storyboard.
  std::shared_ptr<AddHighlighterViewController> addHighlighterViewController();
  std::shared_ptr<RemoveHighlighterViewController> removeHighlighterViewController();
  std::shared_ptr<ManageHighlightersViewController> manageHighlightersVC();

  const std::string& isbn() const { return isbn_; }
  std::shared_ptr<ReaderViewModel> readerViewModel() const { return readerViewModel_.lock(); }
  int highlighterCount() const { return highlighterCount_; }

  // The colour table. Values outside 0 to 9 are "Need Clarification" and "Pink"; the
  // colours of every value but 1 to 9 are the pink pair.
  static std::string defaultHighlighterName(JQHighlighterColorEnum color);
  static std::string colorWord(JQHighlighterColorEnum color);
  static std::string lightHex(JQHighlighterColorEnum color);
  static std::string darkHex(JQHighlighterColorEnum color);
  static std::shared_ptr<NSColor> lightColor(JQHighlighterColorEnum color);
  static std::shared_ptr<NSColor> darkColor(JQHighlighterColorEnum color);
  // Exact text of one of the ten light colours; anything else is "Yellow".
  static std::string colorWord(const std::string& hex);
  static constexpr int colorCount = 10;

private:
  NSStoryboard& highlightersStoryboard();
  // Dismisses a popup shown as a sheet or popover, whoever presented it.
  static void dismissPresented(const std::shared_ptr<NSViewController>& popup);

  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<HighlighterListViewModel> highlighterListViewModel_;
  std::string isbn_;
  std::unique_ptr<Dependency<UserServiceClient>> userService_;
  int highlighterCount_ = 0;
  PublishSubject<bool> fastHighlightingIsOn_;
  std::shared_ptr<NSStoryboard> highlightersStoryboard_;
  std::shared_ptr<AddHighlighterViewController> addHighlighterViewController_;
  std::shared_ptr<RemoveHighlighterViewController> removeHighlighterViewController_;
  std::shared_ptr<ManageHighlightersViewController> manageHighlightersVC_;
};
