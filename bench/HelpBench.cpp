// Opening the reader's help popup, shown and closed with Escape as its modal session
// runs: the first time for a reader window (the help screen made from its storyboard,
// its three captions measured and its buttons bound, then its popup window built) and
// again (the kept screen in a new popup window). The baseline opens and closes a plain
// framed window holding three plain buttons.
#include "Baseline.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

void prepareOnce()
{
  static const bool prepared = [] {
    prepareApplication();
    return true;
  }();
  (void)prepared;
}

std::shared_ptr<HelpAndOnboardingCoordinator> newCoordinator()
{
  return std::make_shared<HelpAndOnboardingCoordinator>(true, nullptr, nullptr, nullptr, nullptr, std::nullopt,
                                                        nullptr, "");
}

void openAndEscape(HelpAndOnboardingCoordinator& coordinator)
{
  ModalScripts::pressEscape();
  coordinator.showHelp();
}

void plainWindow()
{
  auto window = make<NSWindow>(NSRect{{200, 200}, {568, 187}});
  auto content = make<NSView>(NSRect{{0, 0}, {568, 156}});
  for (int index = 0; index < 3; ++index)
    content->addSubview(make<NSButton>(NSRect{{24.0 + 180 * index, 24}, {160, 108}}));
  window->setContentView(content);
  window->makeKeyAndOrderFront({});
  window->close();
}

void BM_OpenHelpFirst(benchmark::State& state)
{
  prepareOnce();
  for (auto _ : state) {
    const auto coordinator = newCoordinator();
    openAndEscape(*coordinator);
  }
  runBaseline(state, plainWindow);
}
BENCHMARK(BM_OpenHelpFirst)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenHelpAgain(benchmark::State& state)
{
  prepareOnce();
  const auto coordinator = newCoordinator();
  openAndEscape(*coordinator);
  for (auto _ : state)
    openAndEscape(*coordinator);
  runBaseline(state, plainWindow);
}
BENCHMARK(BM_OpenHelpAgain)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
