#include "core/mac/controllers/Reader/ReaderScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarScenes.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"

void registerReaderScenes()
{
  registerControllerScene<BookContainerViewController>("Book", "BookContainerViewController");
  registerControllerScene<ReaderFeaturesOverlayViewController>("OnBoarding", "ReaderFeaturesOverlayViewController");
  registerNavBarScenes();
}
