// The viewer's interfaces give empty default bodies with named parameters.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#pragma GCC diagnostic pop
#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"

// Apart from the presentation, so that the presentation can be used without the viewer.
void FixedLayoutPresentation::install()
{
  ViewerBookViewController::setFixedPresentationFactory(
      [](std::shared_ptr<Book> book, ViewerPresentation::Host& host) { return make(std::move(book), host); });
}
