#pragma once

#include "platform/foundation/NSObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using FourCharCode = std::uint32_t;
using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEKeyword = FourCharCode;

constexpr FourCharCode fourCharCode(const char (&code)[5])
{
  return FourCharCode(std::uint8_t(code[0])) << 24 | FourCharCode(std::uint8_t(code[1])) << 16 |
         FourCharCode(std::uint8_t(code[2])) << 8 | FourCharCode(std::uint8_t(code[3]));
}

inline constexpr AEEventClass kCoreEventClass = fourCharCode("aevt");
inline constexpr AEEventID kAEOpenDocuments = fourCharCode("odoc");
inline constexpr AEEventClass kInternetEventClass = fourCharCode("GURL");
inline constexpr AEEventID kAEGetURL = fourCharCode("GURL");
inline constexpr AEKeyword keyDirectObject = fourCharCode("----");

// A value of an Apple event: the event itself (a class, an ID and parameters by
// keyword), a list of descriptors or a string. The desktop has no Apple events: the
// application makes them from the command line and from later starts of itself.
class NSAppleEventDescriptor : public NSObject {
public:
  static std::shared_ptr<NSAppleEventDescriptor> appleEvent(AEEventClass eventClass, AEEventID eventID);
  static std::shared_ptr<NSAppleEventDescriptor> list();
  static std::shared_ptr<NSAppleEventDescriptor> descriptor(std::string string);

  // Zero for a descriptor that is not an event.
  AEEventClass eventClass() const { return eventClass_; }
  AEEventID eventID() const { return eventID_; }

  std::shared_ptr<NSAppleEventDescriptor> paramDescriptor(AEKeyword keyword) const;
  void setParam(std::shared_ptr<NSAppleEventDescriptor> descriptor, AEKeyword keyword);

  // A list's items, counted from 1; none outside the list. Zero items for anything
  // but a list.
  long numberOfItems() const;
  std::shared_ptr<NSAppleEventDescriptor> atIndex(long index) const;
  // At the index counted from 1; 0 (or past the end) appends.
  void insert(std::shared_ptr<NSAppleEventDescriptor> descriptor, long index);

  // The text of a string descriptor; none for the others.
  const std::optional<std::string>& stringValue() const { return string_; }

private:
  enum class Kind { event, list, string };
  explicit NSAppleEventDescriptor(Kind kind) : kind_(kind) {}

  Kind kind_;
  AEEventClass eventClass_ = 0;
  AEEventID eventID_ = 0;
  std::map<AEKeyword, std::shared_ptr<NSAppleEventDescriptor>> params_;
  std::vector<std::shared_ptr<NSAppleEventDescriptor>> items_;
  std::optional<std::string> string_;
};
