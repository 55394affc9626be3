#include "platform/appkit/controls/NSSearchField.h"

#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// The pause after the last change before a search goes out by itself.
constexpr double searchPause = 0.5;
constexpr long mostRecents = 254;
// The field's own selectors for its buttons.
const std::string searchButtonAction = "_searchFieldSearch:";
const std::string cancelButtonAction = "_searchFieldCancel:";

} // namespace

void NSSearchFieldDelegate::searchFieldDidStartSearching(NSSearchField&) {}
void NSSearchFieldDelegate::searchFieldDidEndSearching(NSSearchField&) {}

NSSearchField::NSSearchField(NSRect frame) : NSTextField(frame, std::make_shared<NSSearchFieldCell>())
{
  addAction(searchButtonAction, [this](const std::any& sender) { searchButtonPressed(sender); });
  addAction(cancelButtonAction, [this](const std::any& sender) { cancelButtonPressed(sender); });
}

NSSearchField::NSSearchField(const NSCoder&) : NSSearchField(NSZeroRect) {}

NSSearchField::~NSSearchField() { pendingSearch_.cancel(); }

void NSSearchField::didMake()
{
  NSTextField::didMake();
  auto cell = searchFieldCell();
  cell->searchButtonCell()->setTarget(shared_from_this());
  cell->searchButtonCell()->setAction(searchButtonAction);
  cell->cancelButtonCell()->setTarget(shared_from_this());
  cell->cancelButtonCell()->setAction(cancelButtonAction);
}

std::shared_ptr<NSSearchFieldCell> NSSearchField::searchFieldCell() const
{
  return std::static_pointer_cast<NSSearchFieldCell>(textFieldCell());
}

void NSSearchField::setCell(std::shared_ptr<NSCell> cell)
{
  auto searchCell = std::dynamic_pointer_cast<NSSearchFieldCell>(cell);
  if (!searchCell)
    return;
  NSTextField::setCell(cell);
  if (weak_from_this().expired())
    return; // still being made: didMake points the buttons here
  if (!searchCell->searchButtonCell()->target()) {
    searchCell->searchButtonCell()->setTarget(shared_from_this());
    searchCell->searchButtonCell()->setAction(searchButtonAction);
  }
  if (!searchCell->cancelButtonCell()->target()) {
    searchCell->cancelButtonCell()->setTarget(shared_from_this());
    searchCell->cancelButtonCell()->setAction(cancelButtonAction);
  }
}

// Recent searches

void NSSearchField::setMaximumRecents(long maximum)
{
  maximumRecents_ = std::clamp(maximum, 0L, mostRecents);
  auto searches = recentSearches();
  if (long(searches.size()) > maximumRecents_)
    setRecentSearches(std::move(searches));
}

std::string NSSearchField::defaultsKey() const { return "NSSearchFieldRecents " + autosaveName_.value_or(""); }

void NSSearchField::setRecentsAutosaveName(std::optional<std::string> name)
{
  if (name && name->empty())
    name.reset();
  autosaveName_ = std::move(name);
}

std::vector<std::string> NSSearchField::recentSearches() const
{
  if (!autosaveName_)
    return recents_;
  std::vector<std::string> searches;
  const auto stored = UserDefaults::standard().object(defaultsKey());
  if (const auto* array = stored ? stored->getIf<DefaultsValue::Array>() : nullptr)
    for (const auto& value : *array)
      if (const auto* text = value.getIf<std::string>())
        searches.push_back(*text);
  return searches;
}

void NSSearchField::setRecentSearches(std::vector<std::string> searches)
{
  assertMainThread("NSSearchField::setRecentSearches");
  if (long(searches.size()) > maximumRecents_)
    searches.resize(std::size_t(maximumRecents_));
  if (!autosaveName_) {
    recents_ = std::move(searches);
    return;
  }
  DefaultsValue::Array array(searches.begin(), searches.end());
  UserDefaults::standard().set(DefaultsValue(std::move(array)), defaultsKey());
}

void NSSearchField::rememberSearch(const std::string& search)
{
  if (search.empty() || maximumRecents_ == 0)
    return;
  auto searches = recentSearches();
  searches.erase(std::remove(searches.begin(), searches.end(), search), searches.end());
  searches.insert(searches.begin(), search);
  setRecentSearches(std::move(searches));
}

// Sending

void NSSearchField::noteSearching()
{
  const bool searching = !stringValue().empty();
  if (searching == searching_)
    return;
  searching_ = searching;
  if (auto delegate = std::dynamic_pointer_cast<NSSearchFieldDelegate>(this->delegate())) {
    if (searching)
      delegate->searchFieldDidStartSearching(*this);
    else
      delegate->searchFieldDidEndSearching(*this);
  }
}

void NSSearchField::sendSearch()
{
  pendingSearch_.cancel();
  auto self = shared_from_this(); // the action may drop the field
  noteSearching();
  sendAction(action(), target());
}

void NSSearchField::textDidChange(const Notification& notification)
{
  NSTextField::textDidChange(notification);
  if (sendsImmediately_) {
    sendSearch();
  } else if (!sendsWhole_) {
    pendingSearch_.cancel();
    std::weak_ptr<NSObject> weakSelf = weak_from_this();
    pendingSearch_ = MainScheduler::main().schedule(searchPause, [weakSelf] {
      if (auto self = std::static_pointer_cast<NSSearchField>(weakSelf.lock()))
        self->sendSearch();
    });
  }
}

void NSSearchField::textDidEndEditing(const Notification& notification)
{
  auto movement = notification.userInfo.find(NSTextMovementUserInfoKey);
  const bool byReturn = movement != notification.userInfo.end() &&
                        std::any_cast<long>(movement->second) == long(NSTextMovement::returnMovement);
  NSTextField::textDidEndEditing(notification);
  if (!byReturn)
    return;
  // The text field sends the action next.
  pendingSearch_.cancel();
  rememberSearch(stringValue());
  noteSearching();
}

// Buttons

void NSSearchField::mouseDown(const NSEvent& event)
{
  if (!isEnabled()) {
    NSTextField::mouseDown(event);
    return;
  }
  auto cell = searchFieldCell();
  const NSPoint at = convertFrom(event.locationInWindow(), nullptr);
  if (!stringValue().empty() && cell->cancelButtonRect(bounds()).contains(at)) {
    auto button = cell->cancelButtonCell();
    sendAction(button->action(), button->target());
    return;
  }
  if (cell->searchButtonRect(bounds()).contains(at)) {
    if (!menuTemplate_.empty()) {
      openSearchMenu();
      return;
    }
    auto button = cell->searchButtonCell();
    sendAction(button->action(), button->target());
    return;
  }
  NSTextField::mouseDown(event);
}

void NSSearchField::searchButtonPressed(const std::any&) { sendSearch(); }

void NSSearchField::cancelButtonPressed(const std::any&)
{
  setStringValue("");
  setNeedsDisplay(true);
  sendSearch();
}

// The search menu

std::vector<std::shared_ptr<NSMenuItem>> NSSearchField::searchMenuItems() const
{
  const auto recents = recentSearches();
  std::vector<std::shared_ptr<NSMenuItem>> items;
  for (const auto& item : menuTemplate_) {
    if (!item || item->isHidden())
      continue;
    switch (item->tag()) {
    case NSSearchFieldRecentsTitleMenuItemTag:
    case NSSearchFieldClearRecentsMenuItemTag:
      if (!recents.empty())
        items.push_back(item);
      break;
    case NSSearchFieldNoRecentsMenuItemTag:
      if (recents.empty())
        items.push_back(item);
      break;
    case NSSearchFieldRecentsMenuItemTag:
      for (const auto& search : recents) {
        auto recent = std::make_shared<NSMenuItem>(search, item->action(), item->keyEquivalent());
        recent->setTag(NSSearchFieldRecentsMenuItemTag);
        recent->setTarget(item->target());
        recent->setEnabled(item->isEnabled());
        recent->setRepresentedObject(search);
        items.push_back(recent);
      }
      break;
    default:
      items.push_back(item);
      break;
    }
  }
  return items;
}

void NSSearchField::chooseSearchMenuItem(const NSMenuItem& item)
{
  auto self = shared_from_this();
  switch (item.tag()) {
  case NSSearchFieldRecentsMenuItemTag:
    setStringValue(item.title());
    setNeedsDisplay(true);
    rememberSearch(item.title());
    sendSearch();
    break;
  case NSSearchFieldClearRecentsMenuItemTag:
    setRecentSearches({});
    break;
  case NSSearchFieldRecentsTitleMenuItemTag:
  case NSSearchFieldNoRecentsMenuItemTag:
    break;
  default:
    if (!item.action().empty())
      sendAction(item.action(), item.target());
    break;
  }
}

void NSSearchField::openSearchMenu()
{
  auto* menu = new QMenu(&widget());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  std::weak_ptr<NSObject> weakSelf = weak_from_this();
  for (const auto& item : searchMenuItems()) {
    QAction* action = menu->addAction(QString::fromStdString(item->title()));
    const long tag = item->tag();
    const bool informational = tag == NSSearchFieldRecentsTitleMenuItemTag || tag == NSSearchFieldNoRecentsMenuItemTag;
    action->setEnabled(item->isEnabled() && !informational);
    action->setCheckable(item->state() != NSControlStateValue::off);
    action->setChecked(item->state() == NSControlStateValue::on);
    QObject::connect(action, &QAction::triggered, menu, [weakSelf, item] {
      if (auto self = std::static_pointer_cast<NSSearchField>(weakSelf.lock()))
        self->chooseSearchMenuItem(*item);
    });
  }
  const NSRect button = searchFieldCell()->searchButtonRect(bounds());
  // Below the button, in the widget's top-down pixels.
  const QPoint local(int(button.minX()), int(isFlipped() ? button.maxY() : bounds().height() - button.minY()));
  menu->popup(widget().mapToGlobal(local));
}
