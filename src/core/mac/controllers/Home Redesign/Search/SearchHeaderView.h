#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/foundation/NSObject.h"

#include <functional>
#include <memory>
#include <string>

class ClosePanelSearchField;
class NSSearchField;

// The search field of the declarative search header: it makes and styles the kit's
// search field (placeholder, help, a recents menu of five under "LibraryToolbarSearch")
// and keeps the field's text and a binding in step through its coordinator.
class CustomSearchField {
public:
  // The two-way binding of the text, owned elsewhere.
  struct Binding {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
  };

  // The field's target: on a later turn of the main queue it writes the field's text
  // into the binding and prints what the declarative page would do with it.
  class Coordinator : public NSObject {
  public:
    explicit Coordinator(Binding parent);
    void searchFieldActionOBJ(const std::shared_ptr<NSSearchField>& sender);

    Binding parent;
  };

  explicit CustomSearchField(Binding text) : text(std::move(text)) {}

  std::shared_ptr<Coordinator> makeCoordinator() const;
  std::shared_ptr<ClosePanelSearchField> makeNSView(const std::shared_ptr<Coordinator>& coordinator) const;
  void updateNSView(ClosePanelSearchField& field) const;

  Binding text;
};

// The header band of the declarative search page: the search field on the gradient and
// a line that repeats what was typed. Typing searches nothing.
class SearchHeaderView : public DeclarativeView {
public:
  static constexpr double height = 140;

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  // The header's own state.
  std::string searchText;
  std::shared_ptr<CustomSearchField::Coordinator> coordinator;
};
