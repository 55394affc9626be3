#include "core/mac/controllers/Home Redesign/Home/HomeScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"

void registerHomeScenes()
{
  registerControllerScene<RecentActivityViewController>("Home", "RecentActivityViewController");
  registerControllerScene<RecentActivityBookCardViewController>("Home", "RecentActivityBookCardViewController");
  registerControllerScene<FeatureBlocksViewController>("Home", "FeatureBlocksViewController");
  registerControllerScene<FeatureSideBlockViewController>("Home", "FeatureSideBlockViewController");
  registerControllerScene<HomeViewController>("Home", "HomeViewController");
  registerControllerScene<AppKitSidebarViewController>("Home", "AppKitSidebarViewController");
  registerControllerScene<SideloadingOnboardingViewController>("OnBoarding", "SideloadingOnboardingViewController");
}
