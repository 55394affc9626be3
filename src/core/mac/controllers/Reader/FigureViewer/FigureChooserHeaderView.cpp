#include "core/mac/controllers/Reader/FigureViewer/FigureChooserHeaderView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/text/BasicTextField.h"

FigureChooserHeaderView::FigureChooserHeaderView(NSRect frame) : NSView(frame) {}

void FigureChooserHeaderView::didMake()
{
  NSView::didMake();
  auto label = BasicTextField::label(NSRect{8, 4, std::max<CGFloat>(0, frame().size.width - 16), 20});
  label->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  addSubview(label);
  sectionTitle_ = label;
}

void FigureChooserHeaderView::setTitle(const std::string& title)
{
  auto label = sectionTitle();
  label->setFont(systemFont14());
  label->setTextColor(paletteBrighterText());
  label->setStringValue(title);
}
