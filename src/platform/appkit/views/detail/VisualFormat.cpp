#include "platform/appkit/views/detail/VisualFormat.h"

#include "platform/appkit/views/NSView.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace detail {

namespace {

constexpr CGFloat standardSpacing = 8;
constexpr CGFloat standardSuperviewSpacing = 20;

struct Predicate {
  NSLayoutRelation relation = NSLayoutRelation::equal;
  CGFloat constant = 0;
  std::shared_ptr<NSView> view; // relative to another view's extent
  NSLayoutPriority priority = NSLayoutPriorityRequired;
};

struct Connection {
  std::vector<Predicate> predicates; // empty: adjacent
  bool standard = false;
};

struct Element {
  std::shared_ptr<NSView> view;       // none: the superview's edge
  std::vector<Predicate> predicates; // on the view's extent
};

class Parser {
public:
  Parser(const std::string& format, const NSLayoutConstraint::Metrics& metrics, const NSLayoutConstraint::Views& views)
      : text_(format), metrics_(metrics), views_(views)
  {
  }

  bool vertical = false;
  bool leadingSuperview = false;
  bool trailingSuperview = false;
  Connection leadingConnection;
  Connection trailingConnection;
  std::vector<Element> items;
  std::vector<Connection> between;

  void parse()
  {
    skipSpace();
    if (text_.compare(at_, 2, "H:") == 0 || text_.compare(at_, 2, "V:") == 0) {
      vertical = text_[at_] == 'V';
      at_ += 2;
    }
    skipSpace();
    if (peek() == '|') {
      ++at_;
      leadingSuperview = true;
      leadingConnection = connection();
    }
    items.push_back(view());
    for (;;) {
      skipSpace();
      if (at_ >= text_.size())
        break;
      Connection next = connection();
      skipSpace();
      if (peek() == '|') {
        ++at_;
        trailingSuperview = true;
        trailingConnection = next;
        skipSpace();
        if (at_ < text_.size())
          fail("nothing may follow the superview's trailing edge");
        break;
      }
      between.push_back(next);
      items.push_back(view());
    }
  }

private:
  [[noreturn]] void fail(const std::string& what) const
  {
    throw std::invalid_argument("Unable to parse constraint format: " + what + "\n" + text_ + "\n" +
                                std::string(at_, ' ') + "^");
  }

  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void skipSpace()
  {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
      ++at_;
  }

  void expect(char c)
  {
    skipSpace();
    if (peek() != c)
      fail(std::string("expected '") + c + "'");
    ++at_;
  }

  std::string name()
  {
    skipSpace();
    const std::size_t start = at_;
    if (!(std::isalpha(static_cast<unsigned char>(peek())) || peek() == '_'))
      fail("expected a view or metric name");
    while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')
      ++at_;
    return text_.substr(start, at_ - start);
  }

  std::optional<CGFloat> number()
  {
    skipSpace();
    const char* begin = text_.c_str() + at_;
    if (!(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.' || *begin == '-' || *begin == '+'))
      return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin)
      return std::nullopt;
    at_ += std::size_t(end - begin);
    return value;
  }

  CGFloat metric(const std::string& key)
  {
    auto found = metrics_.find(key);
    if (found == metrics_.end())
      fail("'" + key + "' is neither a number nor a metric");
    return found->second;
  }

  // A number or a metric.
  CGFloat constant()
  {
    if (auto value = number())
      return *value;
    return metric(name());
  }

  Predicate predicate(bool viewsAllowed)
  {
    Predicate p;
    skipSpace();
    if (text_.compare(at_, 2, "==") == 0) {
      at_ += 2;
    } else if (text_.compare(at_, 2, ">=") == 0) {
      p.relation = NSLayoutRelation::greaterThanOrEqual;
      at_ += 2;
    } else if (text_.compare(at_, 2, "<=") == 0) {
      p.relation = NSLayoutRelation::lessThanOrEqual;
      at_ += 2;
    }
    if (auto value = number()) {
      p.constant = *value;
    } else {
      const std::string key = name();
      if (auto found = metrics_.find(key); found != metrics_.end())
        p.constant = found->second;
      else if (auto view = views_.find(key); viewsAllowed && view != views_.end() && view->second)
        p.view = view->second;
      else
        fail("'" + key + "' is not a metric" + std::string(viewsAllowed ? " or a view" : ""));
    }
    skipSpace();
    if (peek() == '@') {
      ++at_;
      p.priority = NSLayoutPriority(constant());
      if (p.priority < 1 || p.priority > NSLayoutPriorityRequired)
        fail("a priority lies between 1 and 1000");
    }
    return p;
  }

  std::vector<Predicate> predicateList(bool viewsAllowed)
  {
    std::vector<Predicate> list;
    expect('(');
    do {
      list.push_back(predicate(viewsAllowed));
      skipSpace();
    } while (peek() == ',' && ++at_);
    expect(')');
    return list;
  }

  Connection connection()
  {
    Connection c;
    skipSpace();
    if (peek() != '-')
      return c; // adjacent
    ++at_;
    skipSpace();
    if (peek() == '[' || peek() == '|') {
      c.standard = true;
      return c;
    }
    if (peek() == '(') {
      c.predicates = predicateList(false);
    } else {
      Predicate p;
      p.constant = constant();
      c.predicates.push_back(p);
    }
    expect('-');
    return c;
  }

  Element view()
  {
    expect('[');
    const std::string key = name();
    auto found = views_.find(key);
    if (found == views_.end() || !found->second)
      fail("'" + key + "' is not a key in the views dictionary");
    Element element{found->second, {}};
    skipSpace();
    if (peek() == '(')
      element.predicates = predicateList(true);
    expect(']');
    return element;
  }

  const std::string& text_;
  const NSLayoutConstraint::Metrics& metrics_;
  const NSLayoutConstraint::Views& views_;
  std::size_t at_ = 0;
};

} // namespace

std::vector<std::shared_ptr<NSLayoutConstraint>> VisualFormat::constraints(const std::string& format,
                                                                           NSLayoutFormatOptions options,
                                                                           const NSLayoutConstraint::Metrics& metrics,
                                                                           const NSLayoutConstraint::Views& views)
{
  Parser parser(format, metrics, views);
  parser.parse();
  using A = NSLayoutAttribute;
  const bool vertical = parser.vertical;
  const unsigned long direction = options.rawValue & (3ul << 16);
  // The flow's start and end edges; right to left runs along a mirrored axis.
  const bool mirrored = !vertical && direction == NSLayoutFormatOptions::directionRightToLeft;
  A start = A::leading, end = A::trailing;
  if (vertical) {
    start = A::top;
    end = A::bottom;
  } else if (direction == NSLayoutFormatOptions::directionLeftToRight) {
    start = A::left;
    end = A::right;
  } else if (mirrored) {
    start = A::right;
    end = A::left;
  }
  const A extent = vertical ? A::height : A::width;

  std::vector<std::shared_ptr<NSLayoutConstraint>> result;
  auto add = [&](const std::shared_ptr<NSView>& a, A aAttr, NSLayoutRelation relation, const std::shared_ptr<NSView>& b,
                 A bAttr, CGFloat constant, NSLayoutPriority priority) {
    auto c = std::make_shared<NSLayoutConstraint>(a, aAttr, relation, b, bAttr, 1, constant);
    c->setPriority(priority);
    result.push_back(c);
  };
  // `later` starts `spacing` after `earlier` ends, along the flow.
  auto space = [&](const std::shared_ptr<NSView>& earlier, A earlierEdge, const std::shared_ptr<NSView>& later,
                   A laterEdge, const Connection& connection, CGFloat standard) {
    std::vector<Predicate> predicates = connection.predicates;
    if (predicates.empty()) {
      Predicate p;
      p.constant = connection.standard ? standard : 0;
      predicates.push_back(p);
    }
    for (const auto& p : predicates) {
      if (mirrored)
        add(earlier, earlierEdge, p.relation, later, laterEdge, p.constant, p.priority);
      else
        add(later, laterEdge, p.relation, earlier, earlierEdge, p.constant, p.priority);
    }
  };
  auto superviewOf = [&](const std::shared_ptr<NSView>& view) {
    auto superview = view->superview();
    if (!superview)
      throw std::invalid_argument("Unable to interpret '|' in \"" + format + "\": the related view has no superview");
    return superview;
  };

  const auto& items = parser.items;
  for (const auto& item : items)
    for (const auto& p : item.predicates) {
      if (p.view)
        add(item.view, extent, p.relation, p.view, extent, 0, p.priority);
      else
        add(item.view, extent, p.relation, nullptr, A::notAnAttribute, p.constant, p.priority);
    }
  if (parser.leadingSuperview) {
    auto superview = superviewOf(items.front().view);
    space(superview, start, items.front().view, start, parser.leadingConnection, standardSuperviewSpacing);
  }
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    space(items[i].view, end, items[i + 1].view, start, parser.between[i], standardSpacing);
  if (parser.trailingSuperview) {
    auto superview = superviewOf(items.back().view);
    space(items.back().view, end, superview, end, parser.trailingConnection, standardSuperviewSpacing);
  }

  // Every view aligned with the first on the edges the options name.
  const std::pair<unsigned long, A> alignments[] = {
      {NSLayoutFormatOptions::alignAllLeft, A::left},       {NSLayoutFormatOptions::alignAllRight, A::right},
      {NSLayoutFormatOptions::alignAllTop, A::top},         {NSLayoutFormatOptions::alignAllBottom, A::bottom},
      {NSLayoutFormatOptions::alignAllLeading, A::leading}, {NSLayoutFormatOptions::alignAllTrailing, A::trailing},
      {NSLayoutFormatOptions::alignAllCenterX, A::centerX}, {NSLayoutFormatOptions::alignAllCenterY, A::centerY}};
  if (items.size() > 1)
    for (const auto& [flag, attribute] : alignments) {
      if (!options.contains(flag))
        continue;
      const bool alongFlow = vertical ? (attribute == A::top || attribute == A::bottom || attribute == A::centerY)
                                      : !(attribute == A::top || attribute == A::bottom || attribute == A::centerY);
      if (alongFlow)
        throw std::invalid_argument("\"" + format + "\": views of one line cannot be aligned along the line");
      for (std::size_t i = 1; i < items.size(); ++i)
        add(items[i].view, attribute, NSLayoutRelation::equal, items.front().view, attribute, 0,
            NSLayoutPriorityRequired);
    }
  return result;
}

} // namespace detail
