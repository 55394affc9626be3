#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"

#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

void AccessibilityClaimsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, initialWebViewHeight + heightPadding});
  root->setBackgroundColor(paletteAllOnes());
  setView(root);
}

void AccessibilityClaimsViewController::configure(const std::optional<std::string>& zpid,
                                                  const std::optional<std::string>& baseURL,
                                                  const std::shared_ptr<ViewPanelViewController>& panel)
{
  assertMainThread("AccessibilityClaimsViewController.configure");
  this->zpid = zpid;
  this->baseURL = baseURL;
  viewPanelViewController = panel;
  webViewHeight = initialWebViewHeight;
}

void AccessibilityClaimsViewController::heightReported(CGFloat height)
{
  webViewHeight = height;
  if (auto panel = viewPanelViewController.lock())
    panel->updateDocumentHeight(panel->selectedTab());
}
