#include "platform/system/ProcessRunner.h"

#include <QString>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ProcessRunner {

Result run(const std::string& program, const std::vector<std::string>& arguments, double timeout)
{
  Result result;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp runs the program itself (searched on PATH when it has no '/'); there is
  // no shell in between.
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return result;
  }
  result.started = true;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      break;
    }
    pollfd poller{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&poller, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      continue;
    const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break; // the program closed its output
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeEnds[0]);

  if (result.timedOut)
    kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!result.timedOut && WIFEXITED(status))
    result.exitStatus = WEXITSTATUS(status);
  return result;
}

Task<Result> runAsync(std::string program, std::vector<std::string> arguments, double timeout)
{
  auto job = [program = std::move(program), arguments = std::move(arguments), timeout] {
    return run(program, arguments, timeout);
  };
  Result result = co_await runOnWorker(std::move(job));
  co_return result;
}

} // namespace ProcessRunner

std::string runEnvCommand(const std::vector<std::string>& arguments)
{
  // No time limit: the command runs until it closes its output.
  const auto result = ProcessRunner::run("/usr/bin/env", arguments, 1e9);
  const QByteArray bytes = QByteArray::fromStdString(result.output);
  const QString decoded = QString::fromUtf8(bytes);
  if (decoded.toUtf8() != bytes)
    return {};
  return result.output;
}
