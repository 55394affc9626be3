#include "platform/logging/FileLogger.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/LogMessage.h"
#include "platform/logging/Logging.h"
#include "platform/logging/MyCustomFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

LogMessage message(LogLevel level, std::string text)
{
  LogMessage m;
  m.level = level;
  m.message = std::move(text);
  m.file = "/work/src/Quorvane/PresentFatalError.cpp";
  m.function = "presentFatalError(withTitle:description:)";
  m.line = 19;
  m.timestamp = std::chrono::system_clock::from_time_t(1'700'000'000) + std::chrono::milliseconds(750);
  return m;
}

TEST(MyCustomFormatter, WritesTimestampLabelPlaceAndMessage)
{
  struct Case {
    LogLevel level;
    const char* label;
  };
  for (const Case& c :
       {Case{LogLevel::error, "Error  "}, Case{LogLevel::warning, "Warning"}, Case{LogLevel::info, "Info   "},
        Case{LogLevel::debug, "Debug  "}, Case{LogLevel::verbose, "Verbose"}}) {
    EXPECT_EQ(MyCustomFormatter().format(message(c.level, "Fatal Error %@ 100%")),
              std::string("2023-11-14 22:13:20 +0000 [") + c.label +
                  "] PresentFatalError.cpp:19 presentFatalError(withTitle:description:)  Fatal Error %@ 100%");
  }
  LogMessage bare = message(LogLevel::debug, "");
  bare.file = "main.cpp";
  bare.function = "";
  EXPECT_EQ(MyCustomFormatter().format(bare), "2023-11-14 22:13:20 +0000 [Debug  ] main.cpp:19   ");
}

TEST(MyCustomFormatter, RollingFileLinesCarryNoUserPathsOrTokens)
{
  const fs::path directory = fs::path(std::getenv("HOME")) / "formatted-logs";
  auto logger = std::make_shared<FileLogger>(directory.string());
  logger->setLogFormatter(std::make_shared<MyCustomFormatter>());
  logger->setMaximumNumberOfLogFiles(2);
  Logging::addFileLogger(logger);

  const std::string home = std::getenv("HOME");
  logDebug("addSideLoadedBooks " + home + "/Downloads/a.epub to " + home + "/.local/share/Library");
  logDebug("handleZPXLink(libravo://libravo?access_token=eyJhbGciOi.e30.sig&x=1)");
  Logging::flush();

  std::ostringstream text;
  for (const auto& entry : fs::directory_iterator(directory))
    text << std::ifstream(entry.path()).rdbuf();
  const std::string written = text.str();
  EXPECT_NE(written.find("] MyCustomFormatterTests.cpp:"), std::string::npos) << written;
  EXPECT_NE(
      written.find(" TestBody()  addSideLoadedBooks /home/USER/Downloads/a.epub to /home/USER/.local/share/Library\n"),
      std::string::npos)
      << written;
  EXPECT_NE(written.find("access_token=REDACTED&x=1"), std::string::npos) << written;
  EXPECT_EQ(written.find(home), std::string::npos);
  EXPECT_EQ(written.find("eyJhbGciOi"), std::string::npos);
}

} // namespace
