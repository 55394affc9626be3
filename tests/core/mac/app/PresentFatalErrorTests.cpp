#include "core/mac/app/PresentFatalError.h"

#include "ColorTestSupport.h"
#include "configuration/BrandFileFixture.h"
#include "core/mac/configuration/BrandConfigurationError.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/FatalError.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace present_fatal_error_tests {

namespace {

using json = nlohmann::json;

// The message the process stopped with; none when it went on.
std::optional<std::string> stopMessageOf(const std::function<void()>& work)
{
  try {
    work();
  } catch (const FatalErrorRaised& stop) {
    return stop.message;
  }
  return std::nullopt;
}

std::shared_ptr<NSButton> onlyButtonIn(const NSView& view)
{
  for (const auto& subview : view.subviews())
    if (auto button = std::dynamic_pointer_cast<NSButton>(subview))
      return button;
  return nullptr;
}

class PresentFatalErrorTest : public testing::Test, protected BrandFileFixture {};

TEST_F(PresentFatalErrorTest, ABadBrandFileEndsStartUpWithTheCriticalAlertAndTheProcessStopsAfterIt)
{
  json mistyped = minimalBrandFile();
  mistyped["enable_shop_now"] = "true";
  json incomplete = minimalBrandFile();
  incomplete.erase("brand");
  struct Case {
    const char* what;
    std::string file;
    std::string description;
    std::function<void()> dismiss;
  };
  const Case cases[] = {
      {"truncated, closed with OK", minimalBrandFile().dump().substr(0, 120), "Unable to parse brand.json",
       [] { ModalScripts::pressButton("OK"); }},
      {"a key missing, closed with Return", incomplete.dump(), R"(Invalid brand.json: "brand" is missing)",
       [] { ModalScripts::pressReturn(); }},
      {"a flag mistyped, window closed", mistyped.dump(), R"(Invalid brand.json: "enable_shop_now" must be a boolean)",
       [] { ModalScripts::closeWindow(); }},
  };
  for (const auto& c : cases) {
    write(std::optional(c.file));
    std::optional<BrandConfigurationError> failure;
    try {
      load();
    } catch (const BrandConfigurationError& error) {
      failure = error;
    }
    ASSERT_TRUE(failure) << c.what << ": a configuration was built";
    EXPECT_EQ(failure->title(), "Fatal Error") << c.what;
    EXPECT_EQ(failure->description(), c.description) << c.what;

    const auto alertsBefore = ModalScripts::records().size();
    LogCapture log;
    c.dismiss();
    EXPECT_EQ(stopMessageOf([&] { presentFatalError(failure->title(), failure->description()); }), c.description)
        << c.what << ": the process stops with the description once the alert is dismissed";

    ASSERT_EQ(ModalScripts::records().size(), alertsBefore + 1) << c.what;
    const auto& alert = ModalScripts::records().back();
    EXPECT_EQ(alert.style, "critical") << c.what;
    EXPECT_EQ(alert.title, "Fatal Error") << c.what;
    EXPECT_EQ(alert.texts, (std::vector<std::string>{"Fatal Error", c.description})) << c.what;
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"}) << c.what;

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].message, "presentFatalError: Fatal Error " + c.description);
    EXPECT_EQ(lines[0].level, "debug");
    EXPECT_EQ(lines[0].function, "presentFatalError()");
  }
  EXPECT_EQ(AppRecords::terminateRequests(), 0) << "a fatal stop is no orderly termination: nothing is saved first";
}

TEST(PresentFatalError, TheAlertShowsItsIconAndAnOKButtonDescribedForAssistiveTechnologies)
{
  std::optional<FrameCapture> capture;
  std::shared_ptr<NSButton> ok;
  ModalScripts::push([&](NSWindow& window) {
    capture = FrameCapture::of(window);
    ok = onlyButtonIn(*window.contentView());
    if (ok)
      TestEvents::click(*ok, {ok->bounds().midX(), ok->bounds().midY()}, 1);
    else
      NSModalSession::abortModal();
  });
  EXPECT_EQ(stopMessageOf([] { presentFatalError("Fatal Error", "Can't create views"); }), "Can't create views");

  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->title(), "OK");
  EXPECT_EQ(ok->toolTip(), "Close error message");
  EXPECT_EQ(ok->accessibilityHelp(), "Close error message");
  EXPECT_EQ(ok->accessibilityLabel(), "OK");
  EXPECT_EQ(ok->accessibilityRole(), NSAccessibilityButtonRole);

  ASSERT_TRUE(capture);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(capture->savePNG((dir / "fatal-error-alert.png").c_str()));
  // The warning sign at the top leading corner (64 points from 20 in), tinted with the
  // palette's orange.
  const auto body = capture->pixel(20 + 20, 20 + 50);
  EXPECT_TRUE(near(body, rgb(0xE65E15))) << body.red << " " << body.green << " " << body.blue;
  const auto background = NSColor::windowBackgroundColor()->cgColor();
  const auto besideTheTip = capture->pixel(20 + 6, 20 + 6);
  EXPECT_NEAR(besideTheTip.red, background.red, 0.02) << "a triangle, not a square";
  const auto exclamationMark = capture->pixel(20 + 32, 20 + 30);
  EXPECT_NEAR(exclamationMark.red, background.red, 0.02) << "the mark is cut out of the sign";
}

TEST(PresentFatalError, OffTheMainThreadItStopsWithoutAnAlert)
{
  std::optional<std::string> stop;
  std::thread([&] { stop = stopMessageOf([] { presentFatalError("Fatal Error", "Unable to create session"); }); })
      .join();
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->find("presentFatalError"), std::string::npos) << *stop;
  EXPECT_TRUE(ModalScripts::records().empty());
}

} // namespace

}  // namespace present_fatal_error_tests
