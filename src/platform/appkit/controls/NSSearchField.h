#pragma once

#include "platform/appkit/controls/NSSearchFieldCell.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextFieldDelegate.h"
#include "platform/foundation/Cancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSMenuItem;
class NSSearchField;

// Tags of the search menu template's items that the field fills in.
inline constexpr long NSSearchFieldRecentsTitleMenuItemTag = 1000;
inline constexpr long NSSearchFieldRecentsMenuItemTag = 1001;
inline constexpr long NSSearchFieldClearRecentsMenuItemTag = 1002;
inline constexpr long NSSearchFieldNoRecentsMenuItemTag = 1003;

class NSSearchFieldDelegate : public NSTextFieldDelegate {
public:
  // The field sent its action with text after having none, or without text after
  // having some; either comes just before that action.
  virtual void searchFieldDidStartSearching(NSSearchField& sender);
  virtual void searchFieldDidEndSearching(NSSearchField& sender);
};

// A text field for search terms, with a search button and a cancel button.
//
// The action goes out:
//   - with sendsSearchStringImmediately, on every change the user makes;
//   - otherwise, unless sendsWholeSearchString, 0.5 s after the last change;
//   - always on Return (after editing has ended, as in any text field), when the
//     search is also put first in the recent searches;
//   - from the cancel button, which clears the text first.
//
// Recent searches are kept newest first, without duplicates, at most maximumRecents.
// With a recentsAutosaveName they live in the user defaults under
// "NSSearchFieldRecents <name>", shared by every field of that name.
//
// The search button opens the menu built from searchMenuTemplate when there is one
// (see searchMenuItems); otherwise it sends its cell's action. The button cells'
// targets and actions may be replaced; by default both reach the field.
class NSSearchField : public NSTextField {
public:
  explicit NSSearchField(NSRect frame = {});
  explicit NSSearchField(const NSCoder& coder);
  ~NSSearchField() override;

  void didMake() override;

  std::shared_ptr<NSSearchFieldCell> searchFieldCell() const;
  // Takes only search field cells; the new cell's buttons reach this field.
  void setCell(std::shared_ptr<NSCell> cell) override;

  bool sendsSearchStringImmediately() const { return sendsImmediately_; }
  void setSendsSearchStringImmediately(bool sends) { sendsImmediately_ = sends; }
  bool sendsWholeSearchString() const { return sendsWhole_; }
  void setSendsWholeSearchString(bool sends) { sendsWhole_ = sends; }
  bool centersPlaceholder() const { return searchFieldCell()->centersPlaceholder(); }
  void setCentersPlaceholder(bool centers) { searchFieldCell()->setCentersPlaceholder(centers); }

  long maximumRecents() const { return maximumRecents_; }
  // 0 to 254; lists longer than that lose their oldest entries.
  void setMaximumRecents(long maximum);
  const std::optional<std::string>& recentsAutosaveName() const { return autosaveName_; }
  void setRecentsAutosaveName(std::optional<std::string> name);
  std::vector<std::string> recentSearches() const;
  void setRecentSearches(std::vector<std::string> searches);

  const std::vector<std::shared_ptr<NSMenuItem>>& searchMenuTemplate() const { return menuTemplate_; }
  void setSearchMenuTemplate(std::vector<std::shared_ptr<NSMenuItem>> items) { menuTemplate_ = std::move(items); }
  // The menu the search button opens: the template's items, where the recents title
  // and "clear" items show only with recent searches, the "no recents" item only
  // without, and the recents item stands for one item per recent search (its title the
  // search). Hidden items are left out.
  std::vector<std::shared_ptr<NSMenuItem>> searchMenuItems() const;
  // What choosing one of searchMenuItems does: a recent search fills the field and is
  // sent; "clear" empties the recents; any other item sends its own action.
  void chooseSearchMenuItem(const NSMenuItem& item);

  void mouseDown(const NSEvent& event) override;
  void textDidChange(const Notification& notification) override;
  void textDidEndEditing(const Notification& notification) override;

private:
  // Sends the action, telling the delegate first when searching starts or ends.
  void sendSearch();
  void noteSearching();
  void rememberSearch(const std::string& search);
  void searchButtonPressed(const std::any& sender);
  void cancelButtonPressed(const std::any& sender);
  void openSearchMenu();
  std::string defaultsKey() const;

  std::vector<std::string> recents_;
  std::optional<std::string> autosaveName_;
  long maximumRecents_ = 10;
  std::vector<std::shared_ptr<NSMenuItem>> menuTemplate_;
  bool sendsImmediately_ = false;
  bool sendsWhole_ = false;
  bool searching_ = false;
  Cancellable pendingSearch_;
};
