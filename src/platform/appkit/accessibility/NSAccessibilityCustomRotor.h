#pragma once

#include "platform/foundation/NSObject.h"

#include <memory>
#include <string>

// Custom rotors as a model: installed on a window, searched through their item-search
// delegate. Raw values as on the platform.
enum class NSAccessibilityCustomRotorType : long { custom = 0, heading = 4, landmark = 13, link = 14, textField = 18 };
inline constexpr auto NSAccessibilityCustomRotorTypeCustom = NSAccessibilityCustomRotorType::custom;
inline constexpr auto NSAccessibilityCustomRotorTypeHeading = NSAccessibilityCustomRotorType::heading;
inline constexpr auto NSAccessibilityCustomRotorTypeLandmark = NSAccessibilityCustomRotorType::landmark;
inline constexpr auto NSAccessibilityCustomRotorTypeLink = NSAccessibilityCustomRotorType::link;
inline constexpr auto NSAccessibilityCustomRotorTypeTextField = NSAccessibilityCustomRotorType::textField;

enum class NSAccessibilityCustomRotorSearchDirection : long { previous = 0, next = 1 };
inline constexpr auto NSAccessibilityCustomRotorSearchDirectionPrevious =
    NSAccessibilityCustomRotorSearchDirection::previous;
inline constexpr auto NSAccessibilityCustomRotorSearchDirectionNext = NSAccessibilityCustomRotorSearchDirection::next;

// One found item: the element assistive technologies move to (a view or a cell).
class NSAccessibilityCustomRotorItemResult : public NSObject {
public:
  explicit NSAccessibilityCustomRotorItemResult(std::shared_ptr<NSObject> targetElement)
      : targetElement_(std::move(targetElement))
  {
  }
  const std::shared_ptr<NSObject>& targetElement() const { return targetElement_; }

private:
  std::shared_ptr<NSObject> targetElement_;
};

struct NSAccessibilityCustomRotorSearchParameters {
  std::shared_ptr<NSAccessibilityCustomRotorItemResult> currentItem;
  NSAccessibilityCustomRotorSearchDirection searchDirection = NSAccessibilityCustomRotorSearchDirection::next;
  std::string filterString;
};

class NSAccessibilityCustomRotor;

class NSAccessibilityCustomRotorItemSearchDelegate {
public:
  virtual ~NSAccessibilityCustomRotorItemSearchDelegate() = default;
  // The next or previous item from the parameters' current item; none when there is none.
  virtual std::shared_ptr<NSAccessibilityCustomRotorItemResult>
  rotor(NSAccessibilityCustomRotor& rotor, const NSAccessibilityCustomRotorSearchParameters& resultFor) = 0;
};

class NSAccessibilityCustomRotor : public NSObject {
public:
  // A rotor of a kind the system names.
  NSAccessibilityCustomRotor(NSAccessibilityCustomRotorType rotorType,
                             const std::shared_ptr<NSAccessibilityCustomRotorItemSearchDelegate>& itemSearchDelegate)
      : type_(rotorType), delegate_(itemSearchDelegate)
  {
  }
  // A custom rotor with its own label.
  NSAccessibilityCustomRotor(std::string label,
                             const std::shared_ptr<NSAccessibilityCustomRotorItemSearchDelegate>& itemSearchDelegate)
      : type_(NSAccessibilityCustomRotorType::custom), label_(std::move(label)), delegate_(itemSearchDelegate)
  {
  }

  NSAccessibilityCustomRotorType type() const { return type_; }
  void setType(NSAccessibilityCustomRotorType type) { type_ = type; }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  // Held weakly, as on the platform.
  std::shared_ptr<NSAccessibilityCustomRotorItemSearchDelegate> itemSearchDelegate() const { return delegate_.lock(); }
  void setItemSearchDelegate(const std::shared_ptr<NSAccessibilityCustomRotorItemSearchDelegate>& delegate)
  {
    delegate_ = delegate;
  }

private:
  NSAccessibilityCustomRotorType type_;
  std::string label_;
  std::weak_ptr<NSAccessibilityCustomRotorItemSearchDelegate> delegate_;
};
