#include "core/mac/controllers/Reader/NavBar/NavBarScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"

void registerNavBarScenes()
{
  registerControllerScene<NavBarViewController>("Navbar", "NavBarViewController");
  registerControllerScene<SliderTooltipViewController>("Book", "SliderTooltipViewController");
  registerControllerScene<GoToPageViewController>("Book", "GoToPageViewController");
}
