// The definition popup of NSView.
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/Dictionary.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <cmath>

namespace {

constexpr CGFloat padding = 12;
constexpr CGFloat maximumTextWidth = 480;

// The text, in the label colour where it names none of its own.
class DefinitionView : public NSView {
public:
  DefinitionView(std::shared_ptr<NSAttributedString> text, NSRect frame) : NSView(frame), text_(std::move(text))
  {
    setAccessibilityRole(NSAccessibilityStaticTextRole);
    setAccessibilityLabel(text_->string());
  }
  bool isFlipped() const override { return true; }
  void draw(NSRect) override
  {
    NSMutableAttributedString shown(*text_);
    text_->enumerateAttribute(NSAttributedString::Key::foregroundColor, {0, text_->length()},
                              [&](const std::any& value, NSRange range, bool&) {
                                if (!value.has_value())
                                  shown.addAttribute(NSAttributedString::Key::foregroundColor,
                                                     NSColor::labelColor(), range);
                              });
    shown.draw(bounds().insetBy(padding, padding));
  }

private:
  std::shared_ptr<NSAttributedString> text_;
};

class DefinitionController : public NSViewController {
public:
  explicit DefinitionController(std::shared_ptr<NSAttributedString> text) : text_(std::move(text)) {}
  void loadView() override
  {
    const NSRect used = text_->boundingRect({maximumTextWidth, 1e6}, NSStringDrawingUsesLineFragmentOrigin);
    const NSSize size{std::ceil(used.width()) + 2 * padding, std::ceil(used.height()) + 2 * padding};
    setView(std::make_shared<DefinitionView>(text_, NSRect{NSZeroPoint, size}));
  }

private:
  std::shared_ptr<NSAttributedString> text_;
};

// The looked-up text as given, then its senses by part of speech from the dictionary,
// or "No definition found".
std::shared_ptr<NSAttributedString> definitionOf(const NSAttributedString& word)
{
  auto text = std::make_shared<NSMutableAttributedString>(word);
  const auto heading = NSFont::boldSystemFont(13);
  const auto body = NSFont::systemFont(13);
  const auto add = [&](const std::string& line, const std::shared_ptr<NSFont>& font) {
    text->append(NSAttributedString("\n" + line, {{NSAttributedString::Key::font, font}}));
  };
  const auto senses = Dictionary::shared().lookup(word.string());
  if (senses.empty()) {
    add("No definition found", body);
    return text;
  }
  std::string part;
  std::string lemma;
  int number = 0;
  for (const auto& sense : senses) {
    if (sense.partOfSpeech != part || sense.lemma != lemma) {
      part = sense.partOfSpeech;
      lemma = sense.lemma;
      number = 0;
      add(lemma + " (" + part + ")", heading);
    }
    add(std::to_string(++number) + ". " + sense.gloss, body);
  }
  return text;
}

// The one definition popup on screen.
std::weak_ptr<NSPopover>& current()
{
  static auto& popover = TestHooks::clearedBeforeEachTest(*new std::weak_ptr<NSPopover>);
  return popover;
}

} // namespace

void NSView::showDefinition(const std::shared_ptr<NSAttributedString>& attrString, NSPoint textBaselineOrigin)
{
  assertMainThread("NSView.showDefinition");
  if (!attrString || attrString->length() == 0 || !window())
    return;
  if (auto previous = current().lock())
    previous->close();
  auto popover = make<NSPopover>();
  popover->setBehavior(NSPopoverBehavior::transient);
  popover->setContentViewController(make<DefinitionController>(definitionOf(*attrString)));
  // Below the point as the user sees it. A point-sized rectangle around it, as an
  // empty one would stand for the whole view.
  const NSRectEdge below = isFlipped() ? NSRectEdge::maxY : NSRectEdge::minY;
  const NSRect around{textBaselineOrigin.x - 0.5, textBaselineOrigin.y - 0.5, 1, 1};
  popover->show(around, std::static_pointer_cast<NSView>(shared_from_this()), below);
  current() = popover;
}
