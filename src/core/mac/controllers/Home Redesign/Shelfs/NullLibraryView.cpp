#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryView.h"

#include "core/mac/controllers/Home Redesign/Shelfs/EmptyShelfTexts.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/PrimaryButtonStyle.h"
#include "platform/appkit/app/DeclarativeFonts.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

std::shared_ptr<NSFont> scaledFont(const std::string& name, CGFloat size, const EnvironmentValues& environment)
{
  const CGFloat points = ScaledMetric(size).value(environment);
  const auto font = NSFont::fontWithName(name, points);
  return font ? font : NSFont::systemFont(points);
}

std::shared_ptr<NSTextField> text(const std::string& string, std::shared_ptr<NSFont> font, NSTextAlignment alignment)
{
  auto field = NSTextField::wrappingLabelWithString(string);
  field->setFont(std::move(font));
  field->setAlignment(alignment);
  field->setPreferredMaxLayoutWidth(480);
  return field;
}

// A view with the padding given on its leading and trailing edges.
std::shared_ptr<NSView> padded(const std::shared_ptr<NSView>& content, CGFloat padding)
{
  auto box = make<NSStackView>(NSRect{});
  box->setOrientation(NSUserInterfaceLayoutOrientation::horizontal);
  box->setEdgeInsets({0, padding, 0, padding});
  box->addArrangedSubview(content);
  return box;
}

std::shared_ptr<NSView> spacer(CGFloat height)
{
  auto space = make<NSView>(NSRect{0, 0, 1, height});
  space->setTranslatesAutoresizingMaskIntoConstraints(false);
  space->heightAnchor().constraintEqualToConstant(height)->setActive(true);
  return space;
}

std::shared_ptr<NSView> button(const std::string& title, const EnvironmentValues& environment,
                               PassthroughSubject<void> pressed)
{
  auto label = NSTextField::labelWithString(title);
  label->setFont(Declarative::body(environment));
  label->setTextColor(paletteThemeColor6A());
  const PrimaryButtonStyle style{NSColor::white(), paletteThemeColor6A()};
  return padded(buttonStyle(style, label, [pressed] { pressed.send(); }), 40);
}

} // namespace

std::shared_ptr<NSView> NullLibraryView::makeView(HostingContext& context)
{
  const auto& environment = context.environment();
  const bool myLibrary = !groupName;
  auto page = make<NSStackView>(NSRect{0, 0, 800, 700});
  page->setOrientation(NSUserInterfaceLayoutOrientation::vertical);
  page->setAlignment(NSLayoutAttribute::centerX);
  page->setSpacing(0);

  auto header = text(groupName.value_or(NSLocalizedString("My Library")), scaledFont("Roboto-Medium", 32, environment),
                     NSTextAlignment::left);
  page->addArrangedSubview(header);

  auto graphic = make<NSImageView>(NSRect{0, 0, graphicWidth, graphicWidth * 0.6});
  graphic->setImage(NSImage::imageNamed(myLibrary ? "library_graphic" : "favorites_graphic"));
  graphic->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  graphic->setTranslatesAutoresizingMaskIntoConstraints(false);
  graphic->widthAnchor().constraintEqualToConstant(graphicWidth)->setActive(true);

  page->addArrangedSubview(spacer(100));
  page->addArrangedSubview(graphic);
  page->addArrangedSubview(spacer(20));
  page->addArrangedSubview(padded(text(NSLocalizedString(myLibrary ? EmptyShelfTexts::libraryTitle
                                                                   : EmptyShelfTexts::favoritesTitle),
                                       scaledFont("Roboto-Medium", 20, environment), NSTextAlignment::center),
                                  18));
  page->addArrangedSubview(spacer(15));
  page->addArrangedSubview(padded(
      text(NSLocalizedString(myLibrary ? EmptyShelfTexts::libraryDescription
                                       : EmptyShelfTexts::favoritesDescription),
           scaledFont("Roboto", 14, environment), NSTextAlignment::center),
      18));
  page->addArrangedSubview(spacer(15));
  if (myLibrary) {
    page->addArrangedSubview(padded(text(NSLocalizedString(EmptyShelfTexts::accountHint),
                                         scaledFont("Roboto", 14, environment), NSTextAlignment::natural),
                                    18));
    page->addArrangedSubview(spacer(20));
  }
  page->addArrangedSubview(button(NSLocalizedString(myLibrary ? "LearnMore" : "View FAQs"), environment, topPressed));
  if (myLibrary)
    page->addArrangedSubview(button(NSLocalizedString("Visit our Store"), environment, bottomPressed));
  return page;
}
