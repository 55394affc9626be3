#include "platform/appkit/text/NSStringDrawing.h"

NSSize NSStringDrawing::size(const std::string& string, const Attributes& withAttributes)
{
  return NSAttributedString(string, withAttributes).size();
}

NSRect NSStringDrawing::boundingRect(const std::string& string, NSSize with, unsigned options,
                                     const Attributes& attributes)
{
  return NSAttributedString(string, attributes).boundingRect(with, options);
}

void NSStringDrawing::draw(const std::string& string, const NSRect& in, const Attributes& withAttributes)
{
  NSAttributedString(string, withAttributes).draw(in);
}

void NSStringDrawing::draw(const std::string& string, NSPoint at, const Attributes& withAttributes)
{
  NSAttributedString(string, withAttributes).draw(at);
}

void NSStringDrawing::draw(const std::string& string, const NSRect& with, unsigned options,
                           const Attributes& attributes)
{
  NSAttributedString(string, attributes).draw(with, options);
}
