#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>

class BasicTextField;
class NSFont;

// A declarative screen of the library search that is not built yet: one centred text
// whose localisation key is the screen's own name, so that untranslated it shows the
// name. Also the text style of the declarative search page.
class DeclarativePlaceholderView : public DeclarativeView {
public:
  // The width the page's parts are laid out for; they stretch with the page.
  static constexpr CGFloat pageWidth = 1000;
  static constexpr CGFloat height = 36;

  explicit DeclarativePlaceholderView(std::string name) : name_(std::move(name)) {}

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  // A line of the page: centred, in the bright text colour, 36 points in from each side.
  static std::shared_ptr<BasicTextField> centredText(const std::string& text, const std::shared_ptr<NSFont>& font,
                                                     CGFloat y, CGFloat height);

private:
  std::string name_;
};
