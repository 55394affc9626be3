#include "core/mac/controllers/Reader/Book/TestPanelViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <charconv>
#include <string>

namespace {

// The shortest text that reads back as the same number; a whole number keeps ".0".
std::string widthText(double value)
{
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  if (text.find_first_of(".en") == std::string::npos)
    text += ".0";
  return text;
}

} // namespace

TestPanelViewController::TestPanelViewController(const NSCoder& coder)
    : ShowPanelViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

TestPanelViewController::~TestPanelViewController() = default;

void TestPanelViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 250, 400});
  auto width = BasicTextField::label(NSRect{0, 190, 250, 24});
  width->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minYMargin |
                                                       NSAutoresizingMaskOptions::maxYMargin});
  auto minimum = NSTextField::labelWithString("");
  minimum->setFrame({8, 8, 100, 18});
  auto maximum = NSTextField::labelWithString("");
  maximum->setFrame({142, 8, 100, 18});
  maximum->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::minXMargin});
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(width), std::shared_ptr<NSView>(minimum),
                                              std::shared_ptr<NSView>(maximum)})
    theView_->addSubview(view);
  widthLabel_ = width;
  minLabel_ = minimum;
  maxLabel_ = maximum;
  setView(theView_);
}

void TestPanelViewController::viewDidLoad()
{
  assertMainThread("TestPanelViewController.viewDidLoad");
  ShowPanelViewController::viewDidLoad();
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  theView_->setBackgroundColor(NSColor::systemRed());
}

void TestPanelViewController::viewDidLayout()
{
  assertMainThread("TestPanelViewController.viewDidLayout");
  ShowPanelViewController::viewDidLayout();
  const auto label = widthLabel();
  if (!label || !theView_)
    return;
  const auto text = widthText(theView_->frame().width());
  // Setting the same text again would only ask for another layout pass.
  if (label->stringValue() == text)
    return;
  label->setAttributedStringValue(
      NSAttributedString(text,
                         {{NSAttributedString::Key::paragraphStyle, paragraphCenteredStyle_},
                          {NSAttributedString::Key::font, NSFont::systemFont(18)},
                          {NSAttributedString::Key::foregroundColor, paletteBrighterText()}}));
}

void TestPanelViewController::panelShown(bool visible)
{
  assertMainThread("TestPanelViewController.panelShown");
  theView_->setBackgroundColor(visible ? NSColor::systemGreen() : NSColor::systemRed());
}
