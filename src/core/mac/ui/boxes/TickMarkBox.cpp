#include "core/mac/ui/boxes/TickMarkBox.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/RoundedBar.h"
#include "platform/appkit/graphics/NSColor.h"

void TickMarkBox::draw(NSRect)
{
  paletteUnselectedButton()->setFill();
  fillRoundedBar(bounds());
}
