#include "core/mac/controllers/Reader/Book/TOCScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Book/CitationViewController.h"
#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"
#include "core/mac/controllers/Reader/Book/TOCViewController.h"

void registerTOCScenes()
{
  registerControllerScene<TOCViewController>("TOC", "TOCViewController");
  registerControllerScene<CitationViewController>("TOC", "CitationViewController");
  registerControllerScene<CopyURLViewController>("TOC", "CopyURLViewController");
}
