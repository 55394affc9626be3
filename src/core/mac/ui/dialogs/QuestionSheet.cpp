#include "core/mac/ui/dialogs/QuestionSheet.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <cmath>

namespace QuestionSheet {

namespace {

std::shared_ptr<NSShadow> shadow(NSSize offset)
{
  auto value = std::make_shared<NSShadow>();
  value->setShadowColor(paletteDropShadowStyle10Percent());
  value->setShadowOffset(offset);
  value->setShadowBlurRadius(6);
  return value;
}

NSAttributedString styledText(const std::string& text, const std::shared_ptr<NSMutableParagraphStyle>& centered,
                              std::shared_ptr<NSFont> font)
{
  return NSAttributedString(text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(centered)},
                                   {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                   {NSAttributedString::Key::font, std::move(font)}});
}

} // namespace

std::shared_ptr<BasicTextField> makeLabel(bool wraps)
{
  auto label = make<BasicTextField>(NSCoder{});
  label->setEditable(false);
  label->setSelectable(false);
  label->setBezeled(false);
  label->setBordered(false);
  label->setDrawsBackground(false);
  if (wraps)
    label->textFieldCell()->setWraps(true);
  return label;
}

Views makeViews(NSSize size, bool withImage)
{
  Views views;
  views.root = make<NSView>(NSRect{0, 0, size.width + 2 * shadowMargin, size.height + 2 * shadowMargin});
  views.sheet = make<BasicView>(NSCoder{});
  views.sheet->setFrame({shadowMargin, shadowMargin, size.width, size.height});
  views.root->addSubview(views.sheet);
  if (withImage) {
    views.image = make<BasicImageView>(NSCoder{});
    views.sheet->addSubview(views.image);
  }
  views.header = makeLabel();
  views.sheet->addSubview(views.header);
  views.question = makeLabel();
  views.sheet->addSubview(views.question);
  return views;
}

std::shared_ptr<BasicButton> addButton(NSView& sheet)
{
  auto button = make<BasicButton>(NSCoder{});
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  sheet.addSubview(button);
  return button;
}

void focusButton(NSView& root, const std::shared_ptr<BasicButton>& button)
{
  auto window = root.window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(button);
}

void styleLoadedSheet(NSView& root, NSView& sheet, BasicButton* okButton, BasicButton* cancelButton)
{
  if (auto* basic = dynamic_cast<BasicView*>(&sheet)) {
    basic->setBackgroundColor(paletteAllOnes());
    basic->setCornerRadius(11);
  }
  root.setShadow(shadow({4, -4}));
  for (auto* button : {cancelButton, okButton})
    if (button)
      button->setShadow(shadow({2, -2}));
}

void setTexts(BasicTextField& headerLabel, BasicTextField& questionLabel,
              const std::shared_ptr<NSMutableParagraphStyle>& centered, const std::string& title,
              const std::string& question)
{
  headerLabel.setAttributedStringValue(styledText(title, centered, boldSystemFont13()));
  headerLabel.setAcceptsFirst(false);
  questionLabel.setAttributedStringValue(styledText(question, centered, systemFont11()));
  questionLabel.setAcceptsFirst(false);
}

void setupOkButton(BasicButton& button, const std::string& title, const std::string& tooltip)
{
  button.setupTextButton(title, NSTextAlignment::center, paletteHexFFFFFF(), paletteBrandPrimary(),
                         paletteHexFFFFFF(), paletteBrandSecondary(), 4, systemFont13Medium());
  button.setToolTip(tooltip);
}

void setupCancelButton(BasicButton& button, const std::string& title, const std::optional<std::string>& tooltip)
{
  button.setupTextButton(title, NSTextAlignment::center, paletteBrighterText(), paletteAllOnes(),
                         paletteBrighterText(), paletteTOCBackground(), 4, systemFont13Medium());
  button.setToolTip(tooltip);
}

CGFloat titleWidth(const BasicButton& button) { return button.attributedTitle().size().width; }

CGFloat titleHeight(const BasicButton& button) { return button.attributedTitle().size().height; }

void fitSheet(NSView& root, NSView& sheet, BasicImageView* image, BasicTextField& headerLabel,
              BasicTextField& questionLabel, CGFloat width, CGFloat buttonsHeight)
{
  constexpr CGFloat edge = 20;
  constexpr CGFloat imageSide = 64;
  const CGFloat textWidth = width - 2 * edge;
  // A little more than measured, for the label's own insets.
  const CGFloat titleHeight = std::ceil(height(headerLabel.attributedStringValue(), textWidth - 4, 0)) + 2;
  const CGFloat questionHeight = std::ceil(height(questionLabel.attributedStringValue(), textWidth - 4, 0)) + 2;
  const CGFloat imageSpace = image ? imageSide + 12 : 0;
  const CGFloat sheetHeight = edge + imageSpace + titleHeight + 6 + questionHeight + edge + buttonsHeight + bottomMargin;
  root.setFrameSize({width + 2 * shadowMargin, sheetHeight + 2 * shadowMargin});
  sheet.setFrame({shadowMargin, shadowMargin, width, sheetHeight});
  CGFloat top = sheetHeight - edge;
  if (image) {
    image->setFrame({(width - imageSide) / 2, top - imageSide, imageSide, imageSide});
    top -= imageSpace;
  }
  headerLabel.setFrame({edge, top - titleHeight, textWidth, titleHeight});
  top -= titleHeight + 6;
  questionLabel.setFrame({edge, top - questionHeight, textWidth, questionHeight});
}

std::shared_ptr<NSImage> defaultImage() { return NSImage::imageNamed("AppIcon"); }

std::shared_ptr<PopupWindows> present(const std::shared_ptr<NSViewController>& controller, const std::string& title)
{
  const NSSize size = controller->view()->frame().size;
  auto anchor = NSApp->mainWindow();
  if (!anchor) {
    const auto windows = NSApp->windows();
    if (!windows.empty())
      anchor = windows.front();
  }
  NSPoint origin{100, 100};
  if (anchor) {
    const NSRect frame = anchor->frame();
    origin = {frame.origin.x + (frame.size.width - size.width) * 0.5,
              frame.origin.y + (frame.size.height - size.height) * 0.5};
  }
  auto presenter = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, controller, title, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, std::nullopt, NSRect{origin, size});
  presenter->show();
  return presenter;
}

} // namespace QuestionSheet
