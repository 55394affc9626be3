// Runs epubcheck over every served EPUB and the readable side-loading sample. Each file
// gets its own JVM (epubcheck takes one file); a few run side by side. The arguments go
// straight to the process, never through a shell.
#include "platform/lexivane/demo/DemoService.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <memory>

namespace {

constexpr auto epubcheckJar = "/usr/share/java/epubcheck.jar";

std::vector<std::filesystem::path> epubFiles()
{
  const auto service = DemoService::load(DemoService::shippedDirectory());
  std::vector<std::filesystem::path> files;
  for (const auto& book : service.books())
    if (!book.isPdf())
      files.push_back(service.bookFile(book));
  files.push_back(std::filesystem::path(service.directory()) / "sideload-samples/Garden-Notes.epub");
  return files;
}

std::unique_ptr<QProcess> startEpubcheck(const QString& java, const std::filesystem::path& file)
{
  auto process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->start(java, {"-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", epubcheckJar,
                        QString::fromStdString(file.string())});
  return process;
}

TEST(DemoServiceEpubcheck, findsNoErrorsInTheShippedBooks)
{
  const auto java = QStandardPaths::findExecutable("java");
  if (java.isEmpty() || !std::filesystem::exists(epubcheckJar))
    GTEST_SKIP() << "epubcheck is not installed";

  const auto files = epubFiles();
  const std::size_t parallel = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
  for (std::size_t first = 0; first < files.size(); first += parallel) {
    std::vector<std::pair<std::filesystem::path, std::unique_ptr<QProcess>>> running;
    for (std::size_t index = first; index < std::min(files.size(), first + parallel); ++index)
      running.emplace_back(files[index], startEpubcheck(java, files[index]));
    for (auto& [file, process] : running) {
      ASSERT_TRUE(process->waitForFinished(300'000)) << file;
      const auto output = process->readAll().toStdString();
      EXPECT_EQ(process->exitCode(), 0) << file << "\n" << output;
      EXPECT_NE(output.find("0 fatals / 0 errors / 0 warnings"), std::string::npos) << file << "\n" << output;
    }
  }
}

} // namespace
