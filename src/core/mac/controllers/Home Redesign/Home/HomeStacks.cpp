#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"

namespace HomeStacks {

namespace {

std::shared_ptr<NSStackView> stack(const std::vector<std::shared_ptr<NSView>>& items,
                                   NSUserInterfaceLayoutOrientation orientation, NSLayoutAttribute alignment)
{
  auto stack = make<NSStackView>(NSRect{});
  stack->setOrientation(orientation);
  stack->setAlignment(alignment);
  stack->setSpacing(Declarative::defaultSpacing);
  for (const auto& item : items)
    stack->addArrangedSubview(item);
  return stack;
}

} // namespace

std::shared_ptr<NSStackView> row(const std::vector<std::shared_ptr<NSView>>& items)
{
  return stack(items, NSUserInterfaceLayoutOrientation::horizontal, NSLayoutAttribute::centerY);
}

std::shared_ptr<NSStackView> column(const std::vector<std::shared_ptr<NSView>>& items, bool centred)
{
  return stack(items, NSUserInterfaceLayoutOrientation::vertical,
               centred ? NSLayoutAttribute::centerX : NSLayoutAttribute::leading);
}

std::shared_ptr<NSTextField> text(const std::string& string, std::shared_ptr<NSFont> font, CGFloat wrapWidth,
                                  std::shared_ptr<NSColor> color)
{
  auto field = NSTextField::wrappingLabelWithString(string);
  field->setFont(std::move(font));
  field->setPreferredMaxLayoutWidth(wrapWidth);
  if (color)
    field->setTextColor(std::move(color));
  field->setContentCompressionResistancePriority(NSLayoutPriorityRequired, NSLayoutConstraintOrientation::vertical);
  field->setContentHuggingPriority(NSLayoutPriorityDefaultLow, NSLayoutConstraintOrientation::horizontal);
  return field;
}

std::shared_ptr<NSView> sized(const std::shared_ptr<NSView>& view)
{
  const NSSize size = view->frame().size;
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  NSLayoutConstraint::activate({view->widthAnchor().constraintEqualToConstant(size.width),
                                view->heightAnchor().constraintEqualToConstant(size.height)});
  return view;
}

std::shared_ptr<NSView> flexibleSpace()
{
  auto space = make<NSView>(NSRect{});
  space->setTranslatesAutoresizingMaskIntoConstraints(false);
  space->setContentHuggingPriority(1, NSLayoutConstraintOrientation::horizontal);
  space->setContentHuggingPriority(1, NSLayoutConstraintOrientation::vertical);
  return space;
}

std::shared_ptr<NSView> fixedSpace(CGFloat width, CGFloat height)
{
  auto space = make<NSView>(NSRect{0, 0, width, height});
  space->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (width > 0)
    space->widthAnchor().constraintEqualToConstant(width)->setActive(true);
  if (height > 0)
    space->heightAnchor().constraintEqualToConstant(height)->setActive(true);
  return space;
}

std::shared_ptr<NSView> padded(const std::shared_ptr<NSView>& content, CGFloat margin,
                               std::shared_ptr<NSColor> background)
{
  auto box = make<BasicView>(NSRect{});
  if (background)
    box->setBackgroundColor(std::move(background));
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->addSubview(content);
  NSLayoutConstraint::activate({
      content->leadingAnchor().constraintEqualTo(box->leadingAnchor(), margin),
      content->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -margin),
      content->topAnchor().constraintEqualTo(box->topAnchor(), margin),
      content->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -margin),
  });
  return box;
}

} // namespace HomeStacks
