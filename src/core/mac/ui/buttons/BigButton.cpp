#include "core/mac/ui/buttons/BigButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/foundation/MainThread.h"

void BigButton::setTitle(const std::string& title)
{
  assertMainThread("BigButton.setTitle");
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(NSTextAlignment::center);
  NSButton::setTitle(title);
  const NSAttributedString attributed(title, {{NSAttributedString::Key::foregroundColor, paletteAllOnes()},
                                              {NSAttributedString::Key::paragraphStyle,
                                               std::shared_ptr<NSParagraphStyle>(style)},
                                              {NSAttributedString::Key::font, systemFont16()}});
  setAttributedTitle(attributed);
  auto shown = image();
  setMinWidth(attributed.size().width + 44 + (shown ? shown->size().width + 12 : 0));
  setAccessibilityLabel(title);
}

void BigButton::setup(const std::string& title, bool filled, std::shared_ptr<NSImage> image,
                      std::shared_ptr<NSLayoutConstraint> widthConstraint,
                      std::shared_ptr<NSLayoutConstraint> heightConstraint)
{
  assertMainThread("BigButton.setup");
  const auto foreground = filled ? paletteBrandPrimary() : paletteHexFFFFFF();
  const auto background = filled ? paletteAllOnes() : paletteClear();
  Setup values;
  values.title = title;
  values.textColor = foreground;
  values.mouseOverTextColor = foreground;
  values.font = systemFont16();
  values.toolTip = title;
  values.maxRows = 1;
  values.imageSpacing = 12;
  values.horizontalBorder = 0;
  values.backgroundColor = background;
  values.mouseOverBackgroundColor = background;
  values.centered = true;
  values.trailing = false;
  values.imageHugsTitle = true;
  values.image = std::move(image);
  values.imageColor = foreground;
  values.mouseOverImageColor = foreground;
  values.circleOnMouseOver = false;
  values.isBigButton = true;
  values.widthConstraint = std::move(widthConstraint);
  values.heightConstraint = std::move(heightConstraint);
  ButtonWithImageSpace::setup(values);
  setTitle(title);
  setBorderColor(foreground);
  setBorderWidth(0);
  setCornerRadius(22);
  setAccessibilityLabel(title);
}

bool BigButton::becomeFirstResponder()
{
  const bool accepted = ButtonWithImageSpace::becomeFirstResponder();
  setSelected(true);
  return accepted;
}

bool BigButton::resignFirstResponder()
{
  const bool resigned = ButtonWithImageSpace::resignFirstResponder();
  setSelected(false);
  return resigned;
}
