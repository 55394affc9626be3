// The main() of the benchmark programs that need a Qt application: an offscreen
// QApplication, or with BENCH_KIT_APPLICATION the kit's offscreen application, which
// also installs the virtual clock.
#include <benchmark/benchmark.h>

#ifdef BENCH_KIT_APPLICATION
#include "platform/appkit/testing/OffscreenApplication.h"
#else
#include <QApplication>

#include <cstdlib>
#endif

int main(int argc, char** argv)
{
#ifdef BENCH_KIT_APPLICATION
  OffscreenApplication application(argc, argv);
#else
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
