// The index-panel test panel in the reader's split view: its colour follows what the
// split view reports, its label the width it is laid out at.
#include "SplitViewFixture.h"

#include "core/mac/controllers/Reader/Book/TestPanelViewController.h"
#include "core/mac/ui/text/BasicTextField.h"

namespace {

std::string colourOf(const TestPanelViewController& panel)
{
  const auto color = panel.theView()->backgroundColor();
  const auto same = [&color](const std::shared_ptr<NSColor>& other) {
    const auto a = color->cgColor(), b = other->cgColor();
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
  };
  if (!color)
    return "none";
  if (same(NSColor::systemRed()))
    return "red";
  if (same(NSColor::systemGreen()))
    return "green";
  return "other";
}

} // namespace

TEST_F(SplitViewTest, TheTestPanelIsRedUntilOpenedGreenWhileOpenAndShowsItsWidth)
{
  auto panel = make<TestPanelViewController>(NSCoder{});
  panel->loadViewIfNeeded();
  EXPECT_EQ(colourOf(*panel), "red") << "before the split view says anything";
  panel->panelShown(false);
  EXPECT_EQ(colourOf(*panel), "red");

  bookState->setTocWidth(400);
  auto host = openHost(1200);
  auto split = host->splitView();
  split->setIndexPanel(panel, "Test", true);
  window->layoutIfNeeded();
  EXPECT_EQ(colourOf(*panel), "green");
  EXPECT_EQ(panel->widthLabel()->stringValue(), "400.0");

  split->toggleIndexPanel(false, false);
  window->layoutIfNeeded();
  EXPECT_EQ(colourOf(*panel), "red");
  split->toggleIndexPanel(false, false);
  EXPECT_EQ(colourOf(*panel), "red") << "closed again";

  split->toggleIndexPanel(true, false);
  EXPECT_EQ(colourOf(*panel), "green");
}

TEST_F(SplitViewTest, TheTestPanelWritesEachWidthItIsLaidOutAtInItsShortestForm)
{
  auto panel = make<TestPanelViewController>(NSCoder{});
  window = make<NSWindow>(NSRect{0, 0, 250, 300});
  window->setContentViewController(panel);
  for (const auto& [width, text] : std::vector<std::pair<CGFloat, std::string>>{
           {250, "250.0"}, {0, "0.0"}, {250.5, "250.5"}, {1.0 / 3, "0.3333333333333333"}}) {
    window->setContentSize({width, 300});
    window->layoutIfNeeded();
    EXPECT_EQ(panel->widthLabel()->stringValue(), text);
  }
}
