#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NSTextAttachment;

// Options of measuring and drawing, raw values as on the platform.
enum NSStringDrawingOptions : unsigned {
  NSStringDrawingUsesLineFragmentOrigin = 1,
  NSStringDrawingUsesFontLeading = 2,
  NSStringDrawingUsesDeviceMetrics = 8,
  NSStringDrawingTruncatesLastVisibleLine = 32,
};

enum class NSUnderlineStyle { none = 0, single = 1 };

// Text with attributes over ranges. Ranges count bytes of the UTF-8 text; a range
// that splits a character, or reaches past the end, is a programming error.
//
// Attribute values: font → std::shared_ptr<NSFont>, foregroundColor,
// backgroundColor, underlineColor → std::shared_ptr<NSColor>, paragraphStyle →
// std::shared_ptr<NSParagraphStyle>, underlineStyle → NSUnderlineStyle, link → URL
// or std::string, attachment → std::shared_ptr<NSTextAttachment> (on the attachment
// character U+FFFC).
class NSAttributedString {
public:
  struct Key {
    std::string rawValue;
    static const Key font, foregroundColor, backgroundColor, paragraphStyle, underlineStyle, underlineColor, link,
        attachment;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  using Attributes = std::map<Key, std::any>;

  NSAttributedString() = default;
  explicit NSAttributedString(std::string string, Attributes attributes = {});
  // The attachment character carrying the attachment.
  explicit NSAttributedString(std::shared_ptr<NSTextAttachment> attachment);

  const std::string& string() const { return string_; }
  std::size_t length() const { return string_.size(); }

  Attributes attributes(std::size_t at, NSRange* effectiveRange = nullptr) const;
  std::any attribute(const Key& key, std::size_t at, NSRange* effectiveRange = nullptr) const;
  // Calls `using` for each run of the key's value within the range (an empty value
  // where the key is absent); setting stop ends the walk.
  void enumerateAttribute(const Key& key, NSRange in,
                          const std::function<void(const std::any& value, NSRange range, bool& stop)>& using_) const;

  // Measured with the kit's text engine; see NSStringDrawingOptions.
  NSSize size() const;
  NSRect boundingRect(NSSize with, unsigned options) const;
  void draw(NSPoint at) const;
  void draw(const NSRect& in) const;
  void draw(const NSRect& with, unsigned options) const;

  struct Run {
    std::size_t length;
    Attributes attributes;
  };
  const std::vector<Run>& runs() const { return runs_; }

protected:
  void checkRange(NSRange range) const;
  // Splits runs so that `offset` begins one; answers that run's index.
  std::size_t splitAt(std::size_t offset);

  std::string string_;
  std::vector<Run> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
public:
  using NSAttributedString::NSAttributedString;
  NSMutableAttributedString() = default;
  NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}
  NSMutableAttributedString(const NSMutableAttributedString&) = default;
  NSMutableAttributedString(NSMutableAttributedString&&) = default;
  NSMutableAttributedString& operator=(const NSMutableAttributedString&) = default;
  NSMutableAttributedString& operator=(NSMutableAttributedString&&) = default;
  virtual ~NSMutableAttributedString() = default;

  void addAttribute(const Key& key, std::any value, NSRange range);
  void addAttributes(const Attributes& attributes, NSRange range);
  void setAttributes(const Attributes& attributes, NSRange range);
  void removeAttribute(const Key& key, NSRange range);
  void append(const NSAttributedString& other);
  // The new text takes the attributes of the first replaced byte (or of the byte
  // before an insertion point).
  void replaceCharacters(NSRange in, const std::string& with);
  // The new text keeps its own attributes.
  void replaceCharacters(NSRange in, const NSAttributedString& with);
  // The first occurrence of `text`, compared without case; NSNotFound when absent.
  NSRange rangeOf(const std::string& text) const;

protected:
  // Runs after every change of the text or its attributes.
  virtual void didEdit() {}

private:
  void forEachRun(NSRange range, const std::function<void(Attributes&)>& change);
};

inline const NSAttributedString::Key NSAttributedString::Key::font{"NSFont"};
inline const NSAttributedString::Key NSAttributedString::Key::foregroundColor{"NSColor"};
inline const NSAttributedString::Key NSAttributedString::Key::backgroundColor{"NSBackgroundColor"};
inline const NSAttributedString::Key NSAttributedString::Key::paragraphStyle{"NSParagraphStyle"};
inline const NSAttributedString::Key NSAttributedString::Key::underlineStyle{"NSUnderline"};
inline const NSAttributedString::Key NSAttributedString::Key::underlineColor{"NSUnderlineColor"};
inline const NSAttributedString::Key NSAttributedString::Key::link{"NSLink"};
inline const NSAttributedString::Key NSAttributedString::Key::attachment{"NSAttachment"};
