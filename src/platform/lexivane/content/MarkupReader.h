#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A forgiving reader of the markup in books (XHTML, navigation documents, NCX): tags,
// attributes, text, comments and CDATA, without ever requiring well-formedness.
// Entities are the five of XML, numeric references and the HTML names books use; any
// other reference stays as written. A DTD is skipped, never read, so nothing declared
// in it and nothing outside the document is ever fetched. Names are lower case; script
// and style contents are never reported as text. Thread-safe.
namespace MarkupReader {

struct Attribute {
  std::string name; // lower case, with its prefix
  std::u16string value;
};

class Attributes {
public:
  Attributes() = default;
  explicit Attributes(std::vector<Attribute> list) : list_(std::move(list)) {}
  // By local name ("href" finds "xlink:href"); the unprefixed one first. Never finds
  // epub:type under "type".
  const std::u16string* find(std::string_view local) const;
  // UTF-8; "" when missing.
  std::string text(std::string_view local) const;
  // epub:type under whatever prefix the book declared for it.
  std::string epubType() const;

private:
  std::vector<Attribute> list_;
};

class Handler {
public:
  virtual ~Handler() = default;
  // `tagStart` and `tagEnd` delimit the tag in the source.
  virtual void startElement(const std::string& qualified, const Attributes& attributes, bool selfClosing,
                            std::size_t tagStart, std::size_t tagEnd) = 0;
  virtual void endElement(const std::string& qualified, std::size_t tagStart, std::size_t tagEnd) = 0;
  // Text with its references decoded, in pieces.
  virtual void text(std::u16string_view text) = 0;
};

// The tokens of the markup in source order, for a reader that keeps its own account of
// the open elements: a start tag with its attributes and place in the source, an end
// tag by its local name, and text (references decoded, CDATA as it stands). The
// contents of script and style are skipped unless the handler says otherwise.
class TokenHandler {
public:
  virtual ~TokenHandler() = default;
  virtual void startTag(const std::string& qualified, const Attributes& attributes, bool selfClosing,
                        std::size_t tagStart, std::size_t tagEnd) = 0;
  virtual void endTag(const std::string& local, std::size_t tagStart, std::size_t tagEnd) = 0;
  virtual void text(std::u16string_view text) = 0;
  virtual void endOfDocument(std::size_t end) = 0;
  // Asked at each script or style start tag.
  virtual bool skipsScripts() const { return true; }
};

// The document's characters: UTF-8 unless a byte-order mark or the XML declaration
// says otherwise (the single-byte labels books use are read as Latin-1); invalid
// sequences become U+FFFD.
std::u16string decode(const std::string& bytes);
void read(std::u16string_view source, Handler& handler);
void scan(std::u16string_view source, TokenHandler& handler);

// The reader's own pieces, shared with the chapter builder.
std::string localName(const std::string& qualified);
bool isSpace(char16_t c);
bool isNameStart(char16_t c);
// ASCII lower case; any other character becomes '?'.
std::string lowerName(std::u16string_view name);
std::u16string decodeEntities(std::u16string_view raw);

} // namespace MarkupReader
