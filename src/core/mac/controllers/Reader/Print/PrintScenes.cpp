#include "core/mac/controllers/Reader/Print/PrintScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"

void registerPrintScenes()
{
  registerControllerScene<PercentBasedPrintViewController>("Print", "PercentBasedPrintViewController");
  registerControllerScene<PrintToastViewController>("Print", "PrintToastViewController");
}
