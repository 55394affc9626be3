#include "core/mac/ui/accessibility/Rotor.h"

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/HeaderTextField.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace {

template <class Item>
void appendOnce(std::vector<std::shared_ptr<Item>>& list, const std::shared_ptr<Item>& item)
{
  if (!item)
    return;
  const bool present =
      std::any_of(list.begin(), list.end(), [&](const auto& existing) { return existing->isEqual(item.get()); });
  if (!present)
    list.push_back(item);
}

std::string buttonsRotorLabel() { return NSLocalizedString("Buttons"); }

// The whole text as a base-10 integer: an optional sign and digits only.
std::optional<long> wholeInteger(const std::string& text)
{
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return negative ? -value : value;
}

bool labelMatches(const std::string& label, const std::string& loweredFilter)
{
  return String::lowercased(label).find(loweredFilter) != std::string::npos;
}

template <class Kind, class Item>
bool allAre(const std::vector<std::shared_ptr<Item>>& items)
{
  return std::all_of(items.begin(), items.end(), [](const auto& item) { return dynamic_cast<Kind*>(item.get()); });
}

// The view search's element of a landmark or field: the view itself, for the kinds
// a rotor result may point at.
bool isViewSearchTarget(const NSObject* object)
{
  return dynamic_cast<const BasicScrollView*>(object) || dynamic_cast<const BasicBox*>(object) ||
         dynamic_cast<const BasicTableView*>(object) || dynamic_cast<const JQCollectionView*>(object) ||
         dynamic_cast<const NSTextField*>(object);
}

// Whether the item is of the first of the view search's kinds that the target is of,
// and is the target.
bool sameKindAndEqual(const NSObject& item, const NSObject& target)
{
  const std::function<bool(const NSObject*)> kinds[] = {
      [](const NSObject* o) { return dynamic_cast<const BasicScrollView*>(o) != nullptr; },
      [](const NSObject* o) { return dynamic_cast<const BasicBox*>(o) != nullptr; },
      [](const NSObject* o) { return dynamic_cast<const BasicTableView*>(o) != nullptr; },
      [](const NSObject* o) { return dynamic_cast<const JQCollectionView*>(o) != nullptr; },
      [](const NSObject* o) { return dynamic_cast<const NSTextField*>(o) != nullptr; },
  };
  for (const auto& isKind : kinds)
    if (isKind(&target))
      return isKind(&item) && item.isEqual(&target);
  return false;
}

enum class SearchMethod { heading, control, view };

struct Candidate {
  std::shared_ptr<NSView> view;
  std::shared_ptr<NSObject> element;
};

// One search over a list: filter, start, step; no wrapping.
template <class Item>
std::shared_ptr<NSAccessibilityCustomRotorItemResult>
search(const std::vector<std::shared_ptr<Item>>& items, const NSAccessibilityCustomRotorSearchParameters& parameters)
{
  if (items.empty())
    return nullptr;
  SearchMethod method;
  if (allAre<HeaderTextField>(items))
    method = SearchMethod::heading;
  else if (allAre<BasicTextField>(items) || allAre<BasicSearchField>(items) || allAre<BasicButton>(items) ||
           allAre<BasicImageView>(items))
    method = SearchMethod::control;
  else if (allAre<NSTextField>(items) || allAre<NSView>(items))
    method = SearchMethod::view;
  else
    return nullptr;

  const std::string filter = String::lowercased(parameters.filterString);
  const auto level = wholeInteger(parameters.filterString);
  std::vector<Candidate> filtered;
  for (const auto& item : items) {
    Candidate candidate{item, nullptr};
    switch (method) {
    case SearchMethod::heading: {
      auto& heading = dynamic_cast<HeaderTextField&>(*item);
      const bool keep = filter.empty() || labelMatches(heading.stringValue(), filter) ||
                        (level && *level == heading.headingLevel());
      if (!keep)
        continue;
      candidate.element = heading.cell();
      break;
    }
    case SearchMethod::control: {
      auto& control = dynamic_cast<RotorItemProtocol&>(*item);
      if (!filter.empty() && !labelMatches(control.rotorItemLabel(), filter))
        continue;
      candidate.element = control.rotorItemElement();
      break;
    }
    case SearchMethod::view: {
      auto* listed = dynamic_cast<RotorItemProtocol*>(item.get());
      if (!listed)
        continue;
      if (!filter.empty() && !labelMatches(listed->rotorItemLabel(), filter))
        continue;
      if (isViewSearchTarget(item.get()))
        candidate.element = item;
      break;
    }
    }
    filtered.push_back(std::move(candidate));
  }

  const bool next = parameters.searchDirection == NSAccessibilityCustomRotorSearchDirectionNext;
  long position = next ? -1 : long(filtered.size());
  if (parameters.currentItem && parameters.currentItem->targetElement()) {
    const auto& target = parameters.currentItem->targetElement();
    std::function<bool(const Candidate&)> matches;
    if (method == SearchMethod::view)
      matches = [&](const Candidate& c) { return sameKindAndEqual(*c.view, *target); };
    else if (dynamic_cast<const NSCell*>(target.get()))
      matches = [&](const Candidate& c) { return c.element && c.element->isEqual(target.get()); };
    if (matches) {
      const auto found = std::find_if(filtered.begin(), filtered.end(), matches);
      if (found != filtered.end())
        position = long(found - filtered.begin());
    }
  }
  position += next ? 1 : -1;
  if (position < 0 || position >= long(filtered.size()))
    return nullptr;
  const auto& element = filtered[std::size_t(position)].element;
  if (!element)
    return nullptr;
  return std::make_shared<NSAccessibilityCustomRotorItemResult>(element);
}

} // namespace

void RotorItemGroup::addHeadingItem(const std::shared_ptr<NSView>& item)
{
  assertMainThread("RotorItemGroup.addHeadingItem");
  appendOnce(headingItems_, item);
}

void RotorItemGroup::addTextFieldItem(const std::shared_ptr<NSTextField>& item)
{
  assertMainThread("RotorItemGroup.addTextFieldItem");
  appendOnce(textFieldItems_, item);
}

void RotorItemGroup::addButtonItem(const std::shared_ptr<BasicButton>& item)
{
  assertMainThread("RotorItemGroup.addButtonItem");
  appendOnce(buttonItems_, item);
}

void RotorItemGroup::addGroupItem(const std::shared_ptr<NSView>& item)
{
  assertMainThread("RotorItemGroup.addGroupItem");
  appendOnce(groupItems_, item);
}

void RotorItemGroup::addItem(const std::shared_ptr<NSObject>& item)
{
  assertMainThread("RotorItemGroup.addItem");
  if (!item)
    return;
  if (auto heading = std::dynamic_pointer_cast<HeaderTextField>(item))
    addHeadingItem(heading);
  else if (auto field = std::dynamic_pointer_cast<NSTextField>(item))
    addTextFieldItem(field); // basic and search fields too, in that order of the rules
  else if (auto button = std::dynamic_pointer_cast<BasicButton>(item))
    addButtonItem(button);
  else if (auto box = std::dynamic_pointer_cast<BasicBox>(item))
    addGroupItem(box);
  else if (auto scrollView = std::dynamic_pointer_cast<BasicScrollView>(item))
    addGroupItem(scrollView);
  else if (auto collectionView = std::dynamic_pointer_cast<JQCollectionView>(item))
    addGroupItem(collectionView);
  else if (auto tableView = std::dynamic_pointer_cast<BasicTableView>(item))
    addGroupItem(tableView);
}

std::shared_ptr<NSAccessibilityCustomRotorItemResult>
RotorItemGroup::searchResult(NSAccessibilityCustomRotorType rotorType, const std::string& label,
                             const NSAccessibilityCustomRotorSearchParameters& parameters) const
{
  assertMainThread("RotorItemGroup.searchResult");
  switch (rotorType) {
  case NSAccessibilityCustomRotorType::heading:
    return search(headingItems_, parameters);
  case NSAccessibilityCustomRotorType::textField:
    return search(textFieldItems_, parameters);
  case NSAccessibilityCustomRotorType::link:
    return search(linkItems_, parameters);
  case NSAccessibilityCustomRotorType::landmark:
    return search(groupItems_, parameters);
  case NSAccessibilityCustomRotorType::custom:
    if (label != buttonsRotorLabel())
      return nullptr;
    return search(buttonItems_, parameters);
  }
  return nullptr;
}

void RotorItemGroup::removeAllItems()
{
  headingItems_.clear();
  textFieldItems_.clear();
  linkItems_.clear();
  buttonItems_.clear();
  groupItems_.clear();
}

void popRotorItemsToRoot(RotorItemStack& stack)
{
  stack.popToRoot();
}

void RotorHandler::installRotors(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("RotorHandler.installRotors");
  popRotorItemsToRoot(rotorItemsStack_);
  if (auto root = currentGroup())
    root->removeAllItems();
  else
    rotorItemsStack_.push(std::make_shared<RotorItemGroup>());
  if (!window)
    return;
  const auto self = std::dynamic_pointer_cast<RotorHandler>(shared_from_this());
  accessibilityCustomRotors_.clear();
  for (auto type : {NSAccessibilityCustomRotorTypeHeading, NSAccessibilityCustomRotorTypeTextField,
                    NSAccessibilityCustomRotorTypeLink})
    accessibilityCustomRotors_.push_back(std::make_shared<NSAccessibilityCustomRotor>(type, self));
  accessibilityCustomRotors_.push_back(std::make_shared<NSAccessibilityCustomRotor>(buttonsRotorLabel(), self));
  accessibilityCustomRotors_.push_back(
      std::make_shared<NSAccessibilityCustomRotor>(NSAccessibilityCustomRotorTypeLandmark, self));
  window->setAccessibilityCustomRotors(accessibilityCustomRotors_);
}

void RotorHandler::pushItemGroup()
{
  assertMainThread("RotorHandler.pushItemGroup");
  rotorItemsStack_.push(std::make_shared<RotorItemGroup>());
}

void RotorHandler::clearCurrentItems()
{
  assertMainThread("RotorHandler.clearCurrentItems");
  if (auto group = currentGroup())
    group->removeAllItems();
}

void RotorHandler::addHeadingItem(const std::shared_ptr<NSView>& item)
{
  assertMainThread("RotorHandler.addHeadingItem");
  if (auto group = currentGroup())
    group->addHeadingItem(item);
}

void RotorHandler::addItem(const std::shared_ptr<NSObject>& item)
{
  assertMainThread("RotorHandler.addItem");
  if (auto group = currentGroup())
    group->addItem(item);
}

std::shared_ptr<NSAccessibilityCustomRotorItemResult>
RotorHandler::rotor(NSAccessibilityCustomRotor& rotor, const NSAccessibilityCustomRotorSearchParameters& resultFor)
{
  assertMainThread("RotorHandler.rotor(_:resultFor:)");
  auto group = currentGroup();
  if (!group)
    return nullptr;
  return group->searchResult(rotor.type(), rotor.label(), resultFor);
}

std::shared_ptr<RotorItemGroup> RotorHandler::currentGroup() const
{
  return rotorItemsStack_.top().value_or(nullptr);
}
