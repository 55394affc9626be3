#include "core/mac/controllers/Home Redesign/Home/HomeScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"

void registerHomeScenes()
{
  registerControllerScene<RecentActivityViewController>("Home", "RecentActivityViewController");
  registerControllerScene<RecentActivityBookCardViewController>("Home", "RecentActivityBookCardViewController");
  registerControllerScene<FeatureBlocksViewController>("Home", "FeatureBlocksViewController");
  registerControllerScene<FeatureSideBlockViewController>("Home", "FeatureSideBlockViewController");
}
