#include "core/mac/controllers/Reader/Book/TOCScenes.h"

#include "core/mac/controllers/Reader/Book/CitationViewController.h"
#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"
#include "core/mac/controllers/Reader/Book/TOCViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

namespace {

template <class Controller> void registerTOC(const char* identifier)
{
  NSStoryboard::registerScene("TOC", identifier, [] { return make<Controller>(NSCoder{}); });
}

} // namespace

void registerTOCScenes()
{
  registerTOC<TOCViewController>("TOCViewController");
  registerTOC<CitationViewController>("CitationViewController");
  registerTOC<CopyURLViewController>("CopyURLViewController");
}
