#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"

void NoAccessibilityClaimsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 200});
  root->setBackgroundColor(paletteAllOnes());
  setView(root);
}
