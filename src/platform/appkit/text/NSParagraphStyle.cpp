#include "platform/appkit/text/NSParagraphStyle.h"

std::shared_ptr<NSParagraphStyle> NSParagraphStyle::defaultStyle()
{
  static const auto style = std::make_shared<NSParagraphStyle>();
  return style;
}
