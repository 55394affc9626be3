#include "KitTestSupport.h"

#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"

#include <gtest/gtest.h>

namespace {

class TitlebarViewController : public NSViewController {
public:
  explicit TitlebarViewController(const NSCoder& coder) : NSViewController(coder) {}
  void loadView() override
  {
    setView(make<NSView>(NSRect{0, 0, 400, 28}));
    titleLabel = make<NSView>(NSRect{10, 4, 200, 20});
    view()->addSubview(titleLabel);
  }
  std::shared_ptr<NSView> titleLabel;
};

class BookWindowController : public NSWindowController {
public:
  explicit BookWindowController(const NSCoder& coder) : NSWindowController(coder) {}
  void loadWindow() override
  {
    auto window = make<NSWindow>(NSRect{0, 0, 800, 600});
    window->setContentViewController(make<TitlebarViewController>(NSCoder{}));
    setWindow(window);
  }
};

TEST(Storyboard, ScenesAreFactoriesByStoryboardAndIdentifier)
{
  NSStoryboard::registerScene("Common", "TitlebarViewController",
                              [] { return make<TitlebarViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Book", "Book Window Controller", [] { return make<BookWindowController>(NSCoder{}); });
  NSStoryboard::setInitialScene("Book", "Book Window Controller");
  auto common = make<NSStoryboard>("Common", nullptr);

  auto first = std::dynamic_pointer_cast<TitlebarViewController>(common->instantiateController("TitlebarViewController"));
  auto second = std::dynamic_pointer_cast<TitlebarViewController>(common->instantiateController("TitlebarViewController"));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second) << "each instantiation builds a new scene";
  EXPECT_EQ(first->storyboard(), common);
  EXPECT_FALSE(first->isViewLoaded());
  EXPECT_NE(first->view()->subviews().front(), nullptr);

  auto book = make<NSStoryboard>("Book");
  auto controller = std::dynamic_pointer_cast<BookWindowController>(book->instantiateInitialController());
  ASSERT_NE(controller, nullptr);
  auto window = controller->window();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TitlebarViewController>(window->contentViewController()), nullptr);
  EXPECT_EQ(common->instantiateInitialController(), nullptr);
}

TEST(Storyboard, AnUnknownIdentifierAnswersNone)
{
  NSStoryboard::registerScene("Common", "TitlebarViewController",
                              [] { return make<TitlebarViewController>(NSCoder{}); });
  struct Case {
    const char* storyboard;
    const char* identifier;
  };
  const Case cases[] = {{"Common", "NoSuchController"},
                        {"Common", "titlebarViewController"},
                        {"Library", "TitlebarViewController"},
                        {"Common", ""}};
  for (const auto& c : cases) {
    auto storyboard = make<NSStoryboard>(c.storyboard);
    EXPECT_EQ(storyboard->instantiateController(c.identifier), nullptr) << c.storyboard << " / " << c.identifier;
    EXPECT_FALSE(NSStoryboard::hasScene(c.storyboard, c.identifier));
  }
  NSStoryboard::registerScene("Common", "Empty", [] { return std::shared_ptr<NSObject>(); });
  EXPECT_EQ(make<NSStoryboard>("Common")->instantiateController("Empty"), nullptr);
}

TEST(Storyboard, EachTestRegistersItsOwnScenes)
{
  EXPECT_FALSE(NSStoryboard::hasScene("Common", "TitlebarViewController"));
}

} // namespace
