#include "core/mac/controllers/About/AboutScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/About/AboutViewController.h"

void registerAboutScenes() { registerControllerScene<AboutViewController>("About", "AboutViewController"); }
