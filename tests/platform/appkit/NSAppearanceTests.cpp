#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSAppearance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Name = NSAppearance::Name;

TEST(NSAppearanceTest, EffectiveAppearanceFromApplicationAndSystem)
{
  struct Case {
    std::shared_ptr<NSAppearance> application;
    bool systemDark;
    Name effective;
  };
  const Case cases[] = {
      {nullptr, false, Name::aqua},
      {nullptr, true, Name::darkAqua},
      {NSAppearance::named(Name::aqua), true, Name::aqua},
      {NSAppearance::named(Name::darkAqua), false, Name::darkAqua},
      {NSAppearance::named(Name::vibrantDark), false, Name::darkAqua},
      {NSAppearance::named(Name::vibrantLight), true, Name::aqua},
  };
  for (const auto& c : cases) {
    ApplicationAppearance::setAppearance(c.application);
    ApplicationAppearance::setSystemIsDark(c.systemDark);
    EXPECT_EQ(ApplicationAppearance::effectiveAppearance()->name(), c.effective)
        << (c.application ? c.application->name().rawValue : "none") << " dark=" << c.systemDark;
    EXPECT_EQ(NSAppearance::current()->name(), c.effective);
  }
}

TEST(NSAppearanceTest, BestMatchAnswersDarkAquaExactlyInDarkMode)
{
  const std::vector<Name> darkNames{Name::darkAqua, Name::vibrantDark};
  EXPECT_EQ(NSAppearance::named(Name::darkAqua)->bestMatch(darkNames), Name::darkAqua);
  EXPECT_EQ(NSAppearance::named(Name::aqua)->bestMatch(darkNames), std::nullopt);
  EXPECT_EQ(NSAppearance::named(Name::vibrantDark)->bestMatch({Name::aqua, Name::darkAqua}), Name::darkAqua);
  EXPECT_EQ(NSAppearance::named(Name{"unknown"}), nullptr);
  EXPECT_EQ(NSAppearance::named(Name::aqua), NSAppearance::named(Name::aqua));
}

TEST(NSAppearanceTest, ObserversHearOnlyRealChangesAndNotTheInitialValue)
{
  std::vector<Name> seen;
  auto observation = ApplicationAppearance::observeEffectiveAppearance(
      [&] { seen.push_back(ApplicationAppearance::effectiveAppearance()->name()); });
  EXPECT_TRUE(seen.empty());

  ApplicationAppearance::setSystemIsDark(true);
  ApplicationAppearance::setAppearance(NSAppearance::named(Name::vibrantDark)); // still dark
  ApplicationAppearance::setAppearance(NSAppearance::named(Name::aqua));
  ApplicationAppearance::setSystemIsDark(false); // the application's choice wins
  EXPECT_EQ(seen, (std::vector<Name>{Name::darkAqua, Name::aqua}));

  observation.invalidate();
  ApplicationAppearance::setAppearance(NSAppearance::named(Name::darkAqua));
  EXPECT_EQ(seen.size(), 2u);
}

TEST(NSAppearanceTest, AnObserverMayEndItsOwnObservation)
{
  int calls = 0;
  ApplicationAppearance::Observation observation;
  observation = ApplicationAppearance::observeEffectiveAppearance([&] {
    ++calls;
    observation.invalidate();
  });
  ApplicationAppearance::setSystemIsDark(true);
  ApplicationAppearance::setSystemIsDark(false);
  EXPECT_EQ(calls, 1);
}

} // namespace
