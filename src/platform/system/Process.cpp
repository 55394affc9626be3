#include "platform/system/Process.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>

namespace {
std::vector<Process::Launch>& launches()
{
  static std::vector<Process::Launch> storage;
  static auto& cleared = TestHooks::clearedBeforeEachTest(storage);
  return cleared;
}
} // namespace

bool Process::launchedProcess(const std::string& launchPath, const std::vector<std::string>& arguments)
{
  assertMainThread("Process::launchedProcess");
  if (runContext() == RunContext::test) {
    launches().push_back({launchPath, arguments});
    return true;
  }
  QStringList list;
  for (const auto& argument : arguments)
    list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(launchPath), list);
}

const std::vector<Process::Launch>& Process::recordedLaunches() { return launches(); }

std::string Process::applicationFilePath() { return QCoreApplication::applicationFilePath().toStdString(); }

bool Process::isTranslocated(const std::string& path)
{
  std::error_code error;
  const auto real = std::filesystem::canonical(path, error);
  if (error)
    return false;
  return real != std::filesystem::absolute(path).lexically_normal();
}
