// The application binary, started twice: the second start hands its documents to the
// first and ends. Waits here are bounded guards against a hang, never timing.
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <memory>
#include <string>

namespace {

constexpr int guardMs = 30000;

class AppTest : public testing::Test {
protected:
  void SetUp() override
  {
    // A runtime folder of this test's own, as the session gives each user one.
    static int counter = 0;
    root_ = std::filesystem::path(std::getenv("HOME")) / ("app-test-" + std::to_string(++counter));
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::create_directories(root_ / "documents");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("XDG_RUNTIME_DIR", QString::fromStdString((root_ / "run").string()));
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
    socket_ = QDir(QString::fromStdString((root_ / "run").string()))
                  .filePath(QString::fromStdString(Bundle::main().bundleIdentifier()) + ".instance");
  }

  void TearDown() override
  {
    for (auto& process : started_)
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(guardMs);
      }
  }

  QProcess& start(const QStringList& arguments)
  {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    process->setWorkingDirectory(QString::fromStdString((root_ / "documents").string()));
    process->start(LEXISHELF_APP_BINARY, arguments);
    EXPECT_TRUE(process->waitForStarted(guardMs)) << process->errorString().toStdString();
    started_.push_back(std::move(process));
    return *started_.back();
  }

  // The first instance is ready once a start can reach it: its socket answers.
  void waitUntilListening(QProcess& first)
  {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < guardMs) {
      QLocalSocket probe;
      probe.connectToServer(socket_);
      if (probe.waitForConnected(200)) {
        probe.abort();
        return;
      }
      ASSERT_FALSE(first.waitForFinished(100)) << "the first instance ended: " << errorsOf(first);
    }
    FAIL() << "the first instance never listened";
  }

  // Everything the process wrote to its error output so far.
  std::string errorsOf(QProcess& process)
  {
    output_[&process] += process.readAllStandardError().toStdString();
    return output_[&process];
  }

  // Reads the process's error output until the line shows up.
  bool waitForLine(QProcess& process, const std::string& line)
  {
    QElapsedTimer elapsed;
    elapsed.start();
    while (errorsOf(process).find(line) == std::string::npos) {
      if (elapsed.elapsed() > guardMs || process.state() == QProcess::NotRunning)
        return errorsOf(process).find(line) != std::string::npos;
      process.waitForReadyRead(200);
    }
    return true;
  }

  // Sends a raw message as a foreign program would and answers the reply.
  std::string sendRaw(const QByteArray& bytes)
  {
    QLocalSocket socket;
    socket.connectToServer(socket_);
    if (!socket.waitForConnected(guardMs))
      return "no connection";
    socket.write(bytes);
    socket.waitForBytesWritten(guardMs);
    QByteArray reply;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!reply.contains('\n') && socket.state() == QLocalSocket::ConnectedState && elapsed.elapsed() < guardMs)
      if (socket.waitForReadyRead(200))
        reply += socket.readAll();
    reply += socket.readAll();
    return reply.isEmpty() ? "dropped" : reply.trimmed().toStdString();
  }

  std::string documents() const { return (root_ / "documents").string(); }
  // The folder as the log shows it: the home folder's part written as /home/USER.
  std::string documentsAsLogged() const
  {
    const std::string home = qEnvironmentVariable("HOME").toStdString();
    const auto folder = documents();
    return !home.empty() && folder.starts_with(home + "/") ? "/home/USER" + folder.substr(home.size()) : folder;
  }

  std::filesystem::path root_;
  QProcessEnvironment environment_;
  QString socket_;
  std::vector<std::unique_ptr<QProcess>> started_;
  std::map<QProcess*, std::string> output_;
};

TEST_F(AppTest, ASecondStartHandsItsDocumentsToTheFirstAndEnds)
{
  QProcess& first = start({});
  waitUntilListening(first);
  std::ofstream(root_ / "documents" / "book.epub") << "not much of a book";

  QProcess& second = start({"book.epub", "zpx://book/1"});
  ASSERT_TRUE(second.waitForFinished(guardMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << errorsOf(second);

  EXPECT_TRUE(waitForLine(first, "application open urls file://" + documentsAsLogged() + "/book.epub"))
      << "a relative path is the second start's, made absolute: " << errorsOf(first);
  EXPECT_TRUE(waitForLine(first, "openFiles([zpx://book/1])")) << errorsOf(first);
  EXPECT_EQ(first.state(), QProcess::Running) << "the first instance goes on";
  EXPECT_EQ(errorsOf(second).find("application open"), std::string::npos) << "the second opened nothing itself";
}

TEST_F(AppTest, ForeignMessagesAreRefusedAndTheInstanceGoesOn)
{
  QProcess& first = start({});
  waitUntilListening(first);

  EXPECT_EQ(sendRaw("not a message\n"), "error");
  EXPECT_EQ(sendRaw(R"({"files":["relative/book.epub"],"urls":[]})" "\n"), "error") << "paths must be absolute";
  EXPECT_EQ(sendRaw(R"({"files":[],"urls":["not a url"]})" "\n"), "error");
  EXPECT_EQ(sendRaw(R"({"files":[7],"urls":[]})" "\n"), "error");
  EXPECT_EQ(sendRaw(QByteArray(2 << 20, 'x')), "error") << "a message without end is cut off";

  QProcess& later = start({"zpx://book/2"});
  ASSERT_TRUE(later.waitForFinished(guardMs));
  EXPECT_EQ(later.exitCode(), 0) << errorsOf(later);
  EXPECT_TRUE(waitForLine(first, "openFiles([zpx://book/2])")) << errorsOf(first);
  EXPECT_EQ(errorsOf(first).find("relative/book.epub"), std::string::npos) << "nothing of a refused message opens";
}

TEST_F(AppTest, ASocketLeftByAnInstanceThatDiedIsTakenOver)
{
  QProcess& first = start({});
  waitUntilListening(first);
  ::kill(pid_t(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(guardMs));
  ASSERT_TRUE(QFileInfo::exists(socket_)) << "the dead instance's socket is still there";

  QProcess& next = start({});
  waitUntilListening(next);
  EXPECT_EQ(next.state(), QProcess::Running) << "it became the running instance";
  QProcess& later = start({"zpx://book/3"});
  ASSERT_TRUE(later.waitForFinished(guardMs));
  EXPECT_EQ(later.exitCode(), 0);
  EXPECT_TRUE(waitForLine(next, "openFiles([zpx://book/3])")) << errorsOf(next);
}

} // namespace
