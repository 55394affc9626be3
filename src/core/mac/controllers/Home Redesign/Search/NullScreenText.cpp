#include "core/mac/controllers/Home Redesign/Search/NullScreenText.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"

namespace nullscreen {

NSAttributedString centred(const std::string& text, const std::shared_ptr<NSFont>& font,
                           const std::shared_ptr<NSMutableParagraphStyle>& style)
{
  return NSAttributedString(text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)},
                                   {NSAttributedString::Key::font, font},
                                   {NSAttributedString::Key::foregroundColor, paletteBrightText()}});
}

bool findLiteral(const std::string& text, const std::string& part, std::size_t& location)
{
  if (part.empty())
    return false;
  location = text.find(part);
  return location != std::string::npos;
}

std::shared_ptr<BasicTextField> centredLabel()
{
  auto label = QuestionSheet::makeLabel();
  label->setAlignment(NSTextAlignment::center);
  return label;
}

void fill(const std::shared_ptr<NSView>& view, const std::shared_ptr<NSView>& in)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  in->addSubview(view);
  NSLayoutConstraint::activate({view->topAnchor().constraintEqualTo(in->topAnchor()),
                                view->bottomAnchor().constraintEqualTo(in->bottomAnchor()),
                                view->leadingAnchor().constraintEqualTo(in->leadingAnchor()),
                                view->trailingAnchor().constraintEqualTo(in->trailingAnchor())});
}

} // namespace nullscreen
