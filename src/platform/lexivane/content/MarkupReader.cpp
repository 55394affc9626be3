#include "platform/lexivane/content/MarkupReader.h"

#include "platform/foundation/CaseMapping.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/content/detail/ReadingWork.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

using View = std::u16string_view;

// Reading the bytes

std::u16string fromUtf16(const std::string& bytes, bool bigEndian)
{
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  return text;
}

// The encoding label of the XML declaration, lower case; "" without one.
std::string declaredEncoding(const std::string& bytes)
{
  const auto head = String::asciiLowercased(bytes.substr(0, std::min<std::size_t>(bytes.size(), 256)));
  if (!head.starts_with("<?xml"))
    return "";
  const auto end = head.find("?>");
  const auto at = head.find("encoding");
  if (at == std::string::npos || (end != std::string::npos && at > end))
    return "";
  const auto quote = head.find_first_of("\"'", at);
  if (quote == std::string::npos)
    return "";
  const auto close = head.find(head[quote], quote + 1);
  return close == std::string::npos ? "" : head.substr(quote + 1, close - quote - 1);
}

// Entities: the five of XML, numeric references and the HTML names books use.

constexpr std::array<const char*, 96> latin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

constexpr std::array<const char*, 25> upperGreek = {"Alpha", "Beta",  "Gamma", "Delta",   "Epsilon", "Zeta",    "Eta",
                                                    "Theta", "Iota",  "Kappa", "Lambda",  "Mu",      "Nu",      "Xi",
                                                    "Omicron", "Pi",  "Rho",   "",        "Sigma",   "Tau",     "Upsilon",
                                                    "Phi",   "Chi",   "Psi",   "Omega"};
constexpr std::array<const char*, 25> lowerGreek = {"alpha", "beta",  "gamma", "delta",  "epsilon", "zeta",  "eta",
                                                    "theta", "iota",  "kappa", "lambda", "mu",      "nu",    "xi",
                                                    "omicron", "pi",  "rho",   "sigmaf", "sigma",   "tau",   "upsilon",
                                                    "phi",   "chi",   "psi",   "omega"};

const std::unordered_map<std::string_view, char32_t>& entityTable()
{
  static const auto table = [] {
    std::unordered_map<std::string_view, char32_t> names = {
        {"amp", '&'},        {"lt", '<'},         {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
        {"ndash", 0x2013},   {"mdash", 0x2014},   {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},
        {"ldquo", 0x201C},   {"rdquo", 0x201D},   {"bdquo", 0x201E},  {"dagger", 0x2020}, {"Dagger", 0x2021},
        {"bull", 0x2022},    {"hellip", 0x2026},  {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033},
        {"lsaquo", 0x2039},  {"rsaquo", 0x203A},  {"oline", 0x203E},  {"frasl", 0x2044},  {"euro", 0x20AC},
        {"trade", 0x2122},   {"larr", 0x2190},    {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},
        {"harr", 0x2194},    {"minus", 0x2212},   {"thinsp", 0x2009}, {"ensp", 0x2002},   {"emsp", 0x2003},
        {"zwnj", 0x200C},    {"zwj", 0x200D},     {"lrm", 0x200E},    {"rlm", 0x200F},    {"OElig", 0x152},
        {"oelig", 0x153},    {"Scaron", 0x160},   {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},
        {"circ", 0x2C6},     {"tilde", 0x2DC},    {"infin", 0x221E},  {"ne", 0x2260},     {"le", 0x2264},
        {"ge", 0x2265},      {"asymp", 0x2248},   {"sum", 0x2211},    {"radic", 0x221A},  {"deg", 0xB0}};
    for (std::size_t i = 0; i < latin1Names.size(); ++i)
      names.emplace(latin1Names[i], static_cast<char32_t>(0xA0 + i));
    for (std::size_t i = 0; i < upperGreek.size(); ++i) {
      if (*upperGreek[i])
        names.emplace(upperGreek[i], static_cast<char32_t>(0x391 + i));
      names.emplace(lowerGreek[i], static_cast<char32_t>(0x3B1 + i));
    }
    return names;
  }();
  return table;
}

bool isAsciiAlnum(char16_t c)
{
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The character of the reference at the start of `text` ("&...;") and its length; none
// for anything that is no reference we know, which then stays as written.
std::optional<std::pair<char32_t, std::size_t>> entityAt(View text)
{
  const auto semicolon = text.find(u';');
  if (semicolon == View::npos || semicolon < 2 || semicolon > 32)
    return std::nullopt;
  const auto body = text.substr(1, semicolon - 1);
  if (body.front() == u'#') {
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    std::string digits;
    for (const char16_t c : body.substr(hex ? 2 : 1)) {
      if (!isAsciiAlnum(c))
        return std::nullopt;
      digits += static_cast<char>(c);
    }
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      return std::nullopt;
    const bool valid = code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000);
    return std::pair(valid ? static_cast<char32_t>(code) : char32_t{0xFFFD}, semicolon + 1);
  }
  std::string name;
  for (const char16_t c : body) {
    if (!isAsciiAlnum(c))
      return std::nullopt;
    name += static_cast<char>(c);
  }
  const auto& table = entityTable();
  const auto found = table.find(name);
  if (found == table.end())
    return std::nullopt;
  return std::pair(found->second, semicolon + 1);
}

void appendCodePoint(std::u16string& out, char32_t c)
{
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

} // namespace

namespace MarkupReader {

std::u16string decode(const std::string& bytes)
{
  if (bytes.starts_with("\xEF\xBB\xBF"))
    return TextCoding::utf16(std::string_view(bytes).substr(3));
  if (bytes.starts_with("\xFF\xFE"))
    return fromUtf16(bytes, false);
  if (bytes.starts_with("\xFE\xFF"))
    return fromUtf16(bytes, true);
  const auto encoding = declaredEncoding(bytes);
  if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1" || encoding == "windows-1252" ||
      encoding == "cp1252" || encoding == "us-ascii" || encoding == "ascii" || encoding == "iso-8859-15") {
    std::u16string text(bytes.size(), u'\0');
    std::ranges::transform(bytes, text.begin(), [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return text;
  }
  return TextCoding::utf16(bytes);
}

std::u16string decodeEntities(View raw)
{
  std::u16string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == u'&')
      if (const auto entity = entityAt(raw.substr(i))) {
        appendCodePoint(out, entity->first);
        i += entity->second - 1;
        continue;
      }
    out += raw[i];
  }
  return out;
}

bool isSpace(char16_t c)
{
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isNameStart(char16_t c)
{
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c > 0x7F;
}

std::string lowerName(View name)
{
  std::string out;
  out.reserve(name.size());
  for (const char16_t c : name)
    out += c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  return out;
}

std::string localName(const std::string& qualified)
{
  const auto colon = qualified.rfind(':');
  return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}

} // namespace MarkupReader

namespace {

using MarkupReader::Attribute;
using MarkupReader::Attributes;
using MarkupReader::decodeEntities;
using MarkupReader::isNameStart;
using MarkupReader::isSpace;
using MarkupReader::localName;
using MarkupReader::lowerName;

// The tokens in source order: text with its references decoded, CDATA as it stands,
// tags with their attributes; comments and declarations are skipped.
class Scanner {
public:
  Scanner(View source, MarkupReader::TokenHandler& handler) : source_(source), handler_(handler) {}

  void run()
  {
    const View src(source_);
    while (pos_ < src.size()) {
      if (src[pos_] != u'<') {
        const auto next = std::min(src.find(u'<', pos_), src.size());
        text(src.substr(pos_, next - pos_));
        pos_ = next;
      } else if (src.substr(pos_).starts_with(u"<!--")) {
        pos_ = skipPast(u"-->", pos_ + 4);
      } else if (src.substr(pos_).starts_with(u"<![CDATA[")) {
        const auto end = std::min(src.find(u"]]>", pos_ + 9), src.size());
        handler_.text(src.substr(pos_ + 9, end - pos_ - 9));
        pos_ = std::min(end + 3, src.size());
      } else if (src.substr(pos_).starts_with(u"<!") || src.substr(pos_).starts_with(u"<?")) {
        skipDeclaration();
      } else if (pos_ + 1 < src.size() && src[pos_ + 1] == u'/') {
        endTag();
      } else if (pos_ + 1 < src.size() && isNameStart(src[pos_ + 1])) {
        startTag();
      } else {
        handler_.text(u"<");
        ++pos_;
      }
    }
    handler_.endOfDocument(src.size());
  }

private:
  // Decoding is needed only where a reference may stand.
  void text(View raw)
  {
    if (raw.find(u'&') == View::npos)
      handler_.text(raw);
    else
      handler_.text(decodeEntities(raw));
  }

  std::size_t skipPast(View marker, std::size_t from) const
  {
    const auto found = View(source_).find(marker, from);
    return found == View::npos ? source_.size() : found + marker.size();
  }

  // <!DOCTYPE ...>, with an internal subset that is skipped, never read; <?...?>.
  void skipDeclaration()
  {
    const View src(source_);
    const auto close = src.find(u'>', pos_);
    // A subset only opens before the declaration's own end: the search stops there.
    const auto own = src.substr(pos_, close == View::npos ? View::npos : close - pos_);
    const auto bracket = own.find(u'[');
    ReadingWork::counts.declarationCharacters += own.size() + (bracket == View::npos ? own.size() : bracket);
    if (bracket != View::npos && src.substr(pos_).starts_with(u"<!"))
      pos_ = skipPast(u"]>", pos_ + bracket);
    else
      pos_ = close == View::npos ? src.size() : close + 1;
  }

  std::string readName(std::size_t& at) const
  {
    const View src(source_);
    const auto start = at;
    while (at < src.size() && !isSpace(src[at]) && src[at] != u'>' && src[at] != u'/' && src[at] != u'=')
      ++at;
    return lowerName(src.substr(start, at - start));
  }

  std::u16string readValue(std::size_t& at) const
  {
    const View src(source_);
    if (at < src.size() && (src[at] == u'"' || src[at] == u'\'')) {
      const auto close = std::min(src.find(src[at], at + 1), src.size());
      auto value = decodeEntities(src.substr(at + 1, close - at - 1));
      at = std::min(close + 1, src.size());
      return value;
    }
    const auto start = at;
    while (at < src.size() && !isSpace(src[at]) && src[at] != u'>')
      ++at;
    return decodeEntities(src.substr(start, at - start));
  }

  // The attributes up to the tag's end; whether the tag closes itself.
  bool readAttributes(std::size_t& at, std::vector<Attribute>& attributes) const
  {
    const View src(source_);
    while (at < src.size()) {
      while (at < src.size() && isSpace(src[at]))
        ++at;
      if (at >= src.size())
        return false;
      if (src[at] == u'>') {
        ++at;
        return false;
      }
      if (src[at] == u'/') {
        ++at;
        if (at < src.size() && src[at] == u'>') {
          ++at;
          return true;
        }
        continue;
      }
      auto name = readName(at);
      if (name.empty()) {
        ++at;
        continue;
      }
      while (at < src.size() && isSpace(src[at]))
        ++at;
      std::u16string value;
      if (at < src.size() && src[at] == u'=') {
        ++at;
        while (at < src.size() && isSpace(src[at]))
          ++at;
        value = readValue(at);
      }
      attributes.push_back({std::move(name), std::move(value)});
    }
    return false;
  }

  void startTag()
  {
    const auto tagStart = pos_;
    std::size_t at = pos_ + 1;
    const auto qualified = readName(at);
    std::vector<Attribute> attributes;
    const bool selfClosing = readAttributes(at, attributes);
    pos_ = at;
    const auto local = localName(qualified);
    if ((local == "script" || local == "style") && !selfClosing && handler_.skipsScripts()) {
      skipRawText(local);
      return;
    }
    handler_.startTag(qualified, Attributes(std::move(attributes)), selfClosing, tagStart, at);
  }

  void endTag()
  {
    const auto tagStart = pos_;
    std::size_t at = pos_ + 2;
    const auto local = localName(readName(at));
    const auto close = View(source_).find(u'>', at);
    pos_ = close == View::npos ? source_.size() : close + 1;
    handler_.endTag(local, tagStart, pos_);
  }

  void skipRawText(const std::string& name)
  {
    const View src(source_);
    auto at = pos_;
    while ((at = src.find(u"</", at)) != View::npos) {
      std::size_t end = at + 2;
      if (localName(readName(end)) == name) {
        pos_ = skipPast(u">", end);
        return;
      }
      at += 2;
    }
    pos_ = src.size();
  }

  View source_;
  MarkupReader::TokenHandler& handler_;
  std::size_t pos_ = 0;
};

// Elements from the tokens: an end tag closes the innermost open element of its name
// and whatever was left open in it (a stray one closes nothing); what is still open
// ends with the document.
class ElementReader : public MarkupReader::TokenHandler {
public:
  explicit ElementReader(MarkupReader::Handler& handler) : handler_(handler) {}

  void startTag(const std::string& qualified, const Attributes& attributes, bool selfClosing, std::size_t tagStart,
                std::size_t tagEnd) override
  {
    lastStart_ = tagStart;
    lastEnd_ = tagEnd;
    handler_.startElement(qualified, attributes, selfClosing, tagStart, tagEnd);
    if (selfClosing)
      handler_.endElement(qualified, tagEnd, tagEnd);
    else
      stack_.push_back(qualified);
  }

  void endTag(const std::string& local, std::size_t tagStart, std::size_t tagEnd) override
  {
    lastStart_ = tagStart;
    lastEnd_ = tagEnd;
    for (auto i = stack_.size(); i-- > 0;) {
      if (localName(stack_[i]) == local) {
        while (stack_.size() > i)
          pop(tagStart, tagEnd);
        return;
      }
    }
  }

  void text(View text) override { handler_.text(text); }

  void endOfDocument(std::size_t) override
  {
    while (!stack_.empty())
      pop(lastStart_, lastEnd_);
  }

private:
  void pop(std::size_t tagStart, std::size_t tagEnd)
  {
    const auto qualified = std::move(stack_.back());
    stack_.pop_back();
    handler_.endElement(qualified, tagStart, tagEnd);
  }

  MarkupReader::Handler& handler_;
  std::vector<std::string> stack_;
  // The last tag's place: what is left open ends there.
  std::size_t lastStart_ = 0;
  std::size_t lastEnd_ = 0;
};

} // namespace

namespace MarkupReader {

const std::u16string* Attributes::find(std::string_view local) const
{
  const std::u16string* prefixed = nullptr;
  for (const auto& attribute : list_) {
    if (attribute.name == local)
      return &attribute.value;
    if (!prefixed && localName(attribute.name) == local && attribute.name != "epub:" + std::string(local))
      prefixed = &attribute.value;
  }
  return prefixed;
}

std::string Attributes::text(std::string_view local) const
{
  const auto* value = find(local);
  return value ? TextCoding::utf8(*value) : "";
}

std::string Attributes::epubType() const
{
  for (const auto& attribute : list_)
    if (attribute.name.size() > 5 && attribute.name.ends_with(":type"))
      return TextCoding::utf8(attribute.value);
  return "";
}

void scan(std::u16string_view source, TokenHandler& handler) { Scanner(source, handler).run(); }

void read(std::u16string_view source, Handler& handler)
{
  ElementReader elements(handler);
  scan(source, elements);
}

} // namespace MarkupReader
