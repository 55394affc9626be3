#include "core/mac/controllers/Home Redesign/Search/SearchHeaderView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/GradientView.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <iostream>

namespace {

using Mask = NSAutoresizingMaskOptions;

constexpr CGFloat bandWidth = 1000;

std::string echoText(const std::string& text)
{
  return NSLocalizedString("Entered Text (debug): ") + "\"" + text + "\"";
}

std::shared_ptr<NSMenuItem> menuItem(const std::string& title, long tag)
{
  auto item = std::make_shared<NSMenuItem>(title, "");
  item->setTag(tag);
  return item;
}

} // namespace

CustomSearchField::Coordinator::Coordinator(Binding parent) : parent(std::move(parent))
{
  addAction("searchFieldActionOBJ:", [this](const std::any& sender) {
    const auto* field = std::any_cast<std::shared_ptr<NSSearchField>>(&sender);
    searchFieldActionOBJ(field ? *field : nullptr);
  });
}

void CustomSearchField::Coordinator::searchFieldActionOBJ(const std::shared_ptr<NSSearchField>& sender)
{
  if (!sender)
    return;
  std::weak_ptr<NSSearchField> weakField = sender;
  DispatchQueue::main().async([weakField, binding = parent] {
    const auto field = weakField.lock();
    if (!field)
      return;
    if (binding.set)
      binding.set(field->stringValue());
    const auto text = field->stringValue();
    if (text.empty())
      std::cout << "**** cancel search" << std::endl;
    else if (field->currentEditor())
      std::cout << "**** perform title search" << std::endl;
    else
      std::cout << "**** perform search" << std::endl;
  });
}

std::shared_ptr<CustomSearchField::Coordinator> CustomSearchField::makeCoordinator() const
{
  return std::make_shared<Coordinator>(text);
}

std::shared_ptr<ClosePanelSearchField> CustomSearchField::makeNSView(const std::shared_ptr<Coordinator>& coordinator) const
{
  auto field = make<ClosePanelSearchField>(NSRect{0, 0, 561, 26});
  field->setTextColor(paletteBrighterText());
  field->setBackgroundColor(paletteAllOnes());
  field->setMyBackgroundColor(paletteAllOnes());
  field->setBorderColor(paletteAllOnes());
  const auto placeholder = NSLocalizedString("Search by ISBN, title, author or publisher...");
  field->setPlaceholderAttributedString(
      NSAttributedString(placeholder, {{NSAttributedString::Key::font, systemFont14()},
                                       {NSAttributedString::Key::foregroundColor, paletteUnselectedButton()}}));
  field->setPlaceholderString(placeholder);
  field->setCornerRadius(6);
  field->setBorderWidth(1);
  field->setAccessibilityHelp(NSLocalizedString(
      "Search library and downloaded titles, you can also press 'command down arrow' to access recent searches."));
  field->setSearchMenuTemplate({menuItem(NSLocalizedString("Recent Searches"), 1000), menuItem("", 1001),
                                menuItem(NSLocalizedString("No Recent Searches"), 1003), NSMenuItem::separator(),
                                menuItem(NSLocalizedString("Clear Recent Searches"), 1002)});
  field->setSendsSearchStringImmediately(true);
  field->setMaximumRecents(5);
  field->setRecentsAutosaveName("LibraryToolbarSearch");
  field->setTarget(coordinator);
  field->setAction("searchFieldActionOBJ:");
  updateNSView(*field);
  return field;
}

void CustomSearchField::updateNSView(ClosePanelSearchField& field) const
{
  if (text.get)
    field.setStringValue(text.get());
}

std::shared_ptr<NSView> SearchHeaderView::makeView(HostingContext&)
{
  assertMainThread("SearchHeaderView.body");
  auto band = make<GradientView>(NSRect{0, 0, bandWidth, height});
  band->setAutoresizingMask(Mask{Mask::width});
  band->setStartingColor(paletteLibrarySelectTabColor());
  band->setEndingColor(paletteThemeColor9C());
  auto echo = BasicTextField::label({0, 40, bandWidth, 20});
  echo->setAutoresizingMask(Mask{Mask::width});
  echo->setAlignment(NSTextAlignment::center);
  echo->setTextColor(NSColor::white());
  echo->setStringValue(echoText(searchText));
  std::weak_ptr<BasicTextField> weakEcho = echo;
  const CustomSearchField field({[this] { return searchText; },
                                 [this, weakEcho](const std::string& value) {
                                   searchText = value;
                                   if (const auto line = weakEcho.lock())
                                     line->setStringValue(echoText(value));
                                 }});
  if (!coordinator)
    coordinator = field.makeCoordinator();
  auto searchField = field.makeNSView(coordinator);
  searchField->setFrameOrigin({(bandWidth - 561) / 2, 74});
  searchField->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin});
  band->addSubview(searchField);
  band->addSubview(echo);
  return band;
}
