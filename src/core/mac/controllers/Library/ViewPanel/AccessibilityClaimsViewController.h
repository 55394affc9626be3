#pragma once

#include "core/mac/controllers/Library/ViewPanel/InfoPanelTabViewControllerProtocol.h"
#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <optional>
#include <string>

class ViewPanelViewController;

// The accessibility tab of a book from the library. An early form: it keeps the book
// and the service address it is configured with and the content height its page
// reports; the page itself comes with the accessibility claims screens.
class AccessibilityClaimsViewController : public NSViewController, public InfoPanelTabViewControllerProtocol {
public:
  static constexpr CGFloat initialWebViewHeight = 300;
  static constexpr CGFloat heightPadding = 80;

  explicit AccessibilityClaimsViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  virtual void configure(const std::optional<std::string>& zpid, const std::optional<std::string>& baseURL,
                         const std::shared_ptr<ViewPanelViewController>& viewPanelViewController);
  // The page's "heightHandler" message: the panel sizes its document for the new height.
  virtual void heightReported(CGFloat height);
  CGFloat contentHeight() const override { return webViewHeight + heightPadding; }

  std::optional<std::string> zpid;
  std::optional<std::string> baseURL;
  CGFloat webViewHeight = initialWebViewHeight;
  std::weak_ptr<ViewPanelViewController> viewPanelViewController;
};
