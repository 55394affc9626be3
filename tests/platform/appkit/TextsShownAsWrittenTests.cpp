// Texts the application hands to the desktop through Qt, shown as written: book titles
// with '&', '<', quotes or "[*]" in window titles, tabs, tool tips and menu tool tips.
#include "KitTestSupport.h"
#include "platform/appkit/testing/ShownTexts.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/MenuPresentation.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTextDocumentFragment>

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& titles()
{
  static const std::vector<std::string> texts = {
      "Tides & Pools <Part \"One\">",
      "A <b>bold</b> claim",
      "Fish &amp; Chips",
      "&lt;Draft&gt; of the <i>Sea</i>",
      "It's \"quoted\" & 'single'",
      "Draft [*] Notes",
      "Two [*][*] marks",
      "<html>Line one\nLine  two</html>",
  };
  return texts;
}

// A menu item's tool tip as the menu's tip label draws it.
std::string drawnToolTip(const QAction& action)
{
  const QString tip = action.toolTip();
  if (Qt::mightBeRichText(tip))
    return QTextDocumentFragment::fromHtml(tip).toPlainText().toStdString();
  return tip.toStdString();
}

} // namespace

TEST(TextsShownAsWritten, WindowTitlesAndTabsAsTheDesktopIsGivenThem)
{
  for (const auto& title : titles()) {
    SCOPED_TRACE(title);
    auto window = makeTestWindow();
    window->setTitle(title);
    window->makeKeyAndOrderFront({});
    EXPECT_EQ(ShownTexts::desktopTitle(*window), title) << "the window's own title";

    // Two windows in tabs: the frame shows the selected tab's title, each tab its own.
    auto first = makeTestWindow();
    first->setTabbingIdentifier("Titles");
    first->setTitle("Other");
    first->makeKeyAndOrderFront({});
    auto second = makeTestWindow();
    second->setTabbingIdentifier("Titles");
    second->setTitle(title);
    first->addTabbedWindow(second, NSWindowOrderingMode::above);
    second->makeKeyAndOrderFront({});
    ASSERT_NE(first->tabGroup()->frame(), nullptr);
    ASSERT_EQ(static_cast<QWidget&>(second->host()).window(), first->tabGroup()->frame()) << "the tab stands in the frame";
    EXPECT_EQ(ShownTexts::desktopTitle(*second), title) << "the tabs' frame with the tab selected";
    for (const auto& each : {first, second})
      each->close();
    window->close();
  }
}

TEST(TextsShownAsWritten, ToolTipsOfViewsAndMenuItems)
{
  for (const auto& title : titles()) {
    SCOPED_TRACE(title);
    auto view = make<NSView>(NSRect{0, 0, 100, 20});
    view->setToolTip("Go to Page 12, " + title);
    EXPECT_EQ(ShownTexts::drawnToolTip(*view), "Go to Page 12, " + title);
    EXPECT_EQ(view->toolTip(), "Go to Page 12, " + title) << "the view keeps its text as given";

    auto item = make<NSMenuItem>(title, "", "");
    item->setToolTip(title);
    QAction action;
    detail::MenuPresentation::present(action, *item);
    EXPECT_EQ(drawnToolTip(action), title) << "a menu item's tool tip";
  }
  // Tool tips without anything Qt reads as markup reach it unchanged.
  auto view = make<NSView>(NSRect{0, 0, 100, 20});
  view->setToolTip("Tides & Pools <Part \"One\">");
  EXPECT_EQ(view->widget().toolTip().toStdString(), "Tides & Pools <Part \"One\">");
}
