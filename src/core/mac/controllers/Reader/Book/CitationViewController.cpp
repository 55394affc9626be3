#include "core/mac/controllers/Reader/Book/CitationViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"

void CitationViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 420, 160});
  auto text = NSTextField::wrappingLabelWithString("");
  text->setSelectable(true);
  text->setFrame({16, 16, 388, 128});
  root->addSubview(text);
  setView(root);
  citationText_ = text;
}

void CitationViewController::populate(const std::optional<JQBookLocation>& location)
{
  assertMainThread("CitationViewController.populate");
  loadViewIfNeeded();
  attributions_.clear();
  auto model = bookViewModel.lock();
  if (model && model->book()) {
    for (auto format : {JQAttributionFormatEnum::mla, JQAttributionFormatEnum::apa, JQAttributionFormatEnum::harvard,
                        JQAttributionFormatEnum::vancouver})
      attributions_[format] = model->book()->attribution(location, format);
  }
  select(selectedFormat_);
}

void CitationViewController::select(JQAttributionFormatEnum format)
{
  selectedFormat_ = format;
  const auto found = attributions_.find(format);
  citationText()->setStringValue(found == attributions_.end() ? std::string() : found->second);
}
