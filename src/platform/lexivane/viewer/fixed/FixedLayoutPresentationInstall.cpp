#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"

// Apart from the presentation, so that the presentation can be used without the viewer.
void FixedLayoutPresentation::install()
{
  ViewerBookViewController::setFixedPresentationFactory(
      [](std::shared_ptr<Book> book, ViewerPresentation::Host& host) { return make(std::move(book), host); });
}
