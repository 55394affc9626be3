#include "platform/foundation/TestURLOpener.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

TestURLOpener& TestURLOpener::shared()
{
  static auto& opener = TestHooks::clearedBeforeEachTest(*new TestURLOpener, [](TestURLOpener& o) { o.reset(); });
  return opener;
}

bool TestURLOpener::open(const URL& url)
{
  assertMainThread("URLOpener::open");
  const auto opened = handedOver(url, Bundle::main().resourcePath());
  if (opened)
    opened_.push_back(*opened);
  else
    refused_.push_back(url);
  return opened.has_value();
}

void TestURLOpener::reset()
{
  opened_.clear();
  refused_.clear();
}
