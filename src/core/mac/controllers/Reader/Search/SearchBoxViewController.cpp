#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSSearchField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

SearchBoxViewController::SearchBoxViewController() = default;
SearchBoxViewController::~SearchBoxViewController() = default;

void SearchBoxViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 300, 44});
  auto field = make<NSSearchField>(NSRect{12, 8, 276, 28});
  field->setPlaceholderString(NSLocalizedString("Search this book"));
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(field);
  NSLayoutConstraint::activate({
      field->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 12),
      field->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -12),
      field->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
  searchField_ = field;
  setView(root);
}

void SearchBoxViewController::clearSearchField()
{
  if (auto field = searchField())
    field->setStringValue("");
}
