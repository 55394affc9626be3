#include "core/mac/controllers/Home Redesign/Search/DeclarativePlaceholderView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

using Mask = NSAutoresizingMaskOptions;

std::shared_ptr<BasicTextField> DeclarativePlaceholderView::centredText(const std::string& text,
                                                                        const std::shared_ptr<NSFont>& font, CGFloat y,
                                                                        CGFloat height)
{
  auto label = BasicTextField::label({36, y, pageWidth - 72, height});
  label->setStringValue(text);
  label->setFont(font);
  label->setTextColor(paletteBrightText());
  label->setAlignment(NSTextAlignment::center);
  label->setAutoresizingMask(Mask{Mask::width});
  return label;
}

std::shared_ptr<NSView> DeclarativePlaceholderView::makeView(HostingContext&)
{
  assertMainThread("DeclarativePlaceholderView.body");
  auto band = make<FlippedBasicView>(NSRect{0, 0, pageWidth, height});
  band->setAutoresizingMask(Mask{Mask::width});
  band->addSubview(centredText(NSLocalizedString(name_), systemFont14(), 8, 20));
  return band;
}
