#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryViewController.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<NullLibraryViewController> screen(bool myLibrary, bool shopNowEnabled)
{
  auto made = make<NullLibraryViewController>(NSCoder{});
  made->loadViewIfNeeded();
  made->configure(myLibrary, shopNowEnabled);
  return made;
}

} // namespace

TEST(NullLibraryViewController, EachShelfShowsItsTextsAndButtons)
{
  struct Case {
    bool myLibrary;
    bool shopNowEnabled;
    const char* title;
    bool hint;
    const char* top;
    const char* bottom;
  };
  const Case cases[] = {
      {true, true, "Quickly Access Your Content", true, "Learn More", "Visit our Store"},
      {true, false, "Quickly Access Your Content", true, "Learn More", ""},
      {false, true, "Organize Your Content for Quick Access", false, "View FAQs", ""},
      {false, false, "Organize Your Content for Quick Access", false, "View FAQs", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + (c.shopNowEnabled ? " with the store" : " without the store"));
    const auto made = screen(c.myLibrary, c.shopNowEnabled);
    EXPECT_EQ(made->headerTextField()->stringValue(), c.title);
    EXPECT_EQ(!made->description2TextField()->isHidden(), c.hint);
    EXPECT_EQ(made->topString(), c.top);
    EXPECT_EQ(made->topButton()->accessibilityLabel(), c.top);
    EXPECT_EQ(made->bottomString(), c.bottom);
    EXPECT_EQ(made->bottomButton()->isHidden(), std::string(c.bottom).empty());
    for (const auto& field :
         {made->headerTextField(), made->description1TextField(), made->description2TextField()})
      EXPECT_FALSE(field->acceptsFirstResponder());
  }
}

TEST(NullLibraryViewController, OnePressPublishesOneEventAlsoAfterAnotherConfigure)
{
  const auto made = screen(true, true);
  made->configure(true, true);
  int top = 0;
  int bottom = 0;
  auto topSubscription = made->topPressed().sink([&] { ++top; });
  auto bottomSubscription = made->bottomPressed().sink([&] { ++bottom; });
  made->topButton()->firePressed();
  made->bottomButton()->firePressed();
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 1);
}

TEST(NullLibraryViewController, TheTopButtonTakesTheFocusOnlyInAWindow)
{
  const auto made = screen(true, true);
  made->focusTopButton();
  KitWindow kit({900, 600});
  kit.add(made->view());
  made->focusTopButton();
  EXPECT_EQ(kit.window->firstResponder(), made->topButton());
}
