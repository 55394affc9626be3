#include "core/mac/controllers/Reader/ReadAloud/ReadAloudScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudOnboardingViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/SpeedViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"

void registerReadAloudScenes()
{
  registerControllerScene<TTSControlViewController>("ReadAloud", "TTSControlViewController");
  registerControllerScene<SpeedViewController>("ReadAloud", "SpeedViewController");
  registerControllerScene<VoiceViewController>("ReadAloud", "VoiceViewController");
  registerControllerScene<ContentSettingsViewController>("ReadAloud", "ContentSettingsViewController");
  registerControllerScene<ReadAloudOnboardingViewController>("ReadAloud", "ReadAloudOnboardingViewController");
}
