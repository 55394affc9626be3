#include "core/mac/controllers/Reader/PreferencesScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/controllers/Reader/ContentControlsViewController.h"
#include "core/mac/controllers/Reader/ReaderOptionsViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"

void registerPreferencesScenes()
{
  registerControllerScene<PreferencesTabViewController>("Preferences", "PreferencesTabViewController");
  registerControllerScene<ReaderPreferencesViewController>("Preferences", "ReaderPreferencesViewController");
  registerControllerScene<ContentControlsViewController>("Preferences", "ContentControlsViewController");
  registerControllerScene<ReaderOptionsViewController>("Preferences", "ReaderOptionsViewController");
}
