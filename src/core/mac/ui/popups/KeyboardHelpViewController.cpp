#include "core/mac/ui/popups/KeyboardHelpViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <cmath>

namespace {

constexpr CGFloat helpMargin = 12;
constexpr CGFloat width = 300;

} // namespace

KeyboardHelpViewController::KeyboardHelpViewController(const NSCoder& coder) : NSViewController(coder) {}

KeyboardHelpViewController::~KeyboardHelpViewController() = default;

void KeyboardHelpViewController::loadView()
{
  auto root = make<NSView>(NSRect{0, 0, width + 2 * helpMargin, 120});
  auto header = NSTextField::labelWithString("");
  auto description = NSTextField::wrappingLabelWithString("");
  description->setSelectable(false);
  root->addSubview(header);
  root->addSubview(description);
  setView(root);
  headerLabel_ = header;
  descriptionLabel_ = description;
}

void KeyboardHelpViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto header = headerLabel();
  header->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("Image viewer keyboard shortcuts"),
                         {{NSAttributedString::Key::foregroundColor, paletteBrightText()},
                          {NSAttributedString::Key::font, NSFont::boldSystemFont(13)}}));
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());

  NSMutableAttributedString description(
      NSLocalizedString("Zoom in or out on the image: + / -\nMove the image around: Arrow keys\nView previous and "
                        "next images: < / >\nReturn to the image in the book: ^V"),
      {{NSAttributedString::Key::font, NSFont::systemFont(13)},
       {NSAttributedString::Key::foregroundColor, paletteBrightText()}});
  for (const auto& key : {std::string("+"), std::string("-"), std::string("<"), std::string(">"), std::string("^V"),
                          NSLocalizedString("Arrow keys")})
    boldFirstOccurrence(key, description);
  auto field = descriptionLabel();
  field->setAttributedStringValue(description);

  // The panel takes the height of its texts.
  const CGFloat headerHeight = 17;
  const CGFloat descriptionHeight = std::ceil(height(description, width, 0));
  const CGFloat total = helpMargin + headerHeight + 8 + descriptionHeight + helpMargin;
  view()->setFrameSize({width + 2 * helpMargin, total});
  header->setFrame({helpMargin, total - helpMargin - headerHeight, width, headerHeight});
  field->setFrame({helpMargin, helpMargin, width, descriptionHeight});
}

void KeyboardHelpViewController::boldFirstOccurrence(const std::string& text, NSMutableAttributedString& description)
{
  const auto at = description.string().find(text);
  if (at == std::string::npos)
    return;
  description.addAttribute(NSAttributedString::Key::font, NSFont::boldSystemFont(13), {at, text.size()});
}
