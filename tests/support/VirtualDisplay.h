#pragma once

// An Xvfb server for tests that need a real (virtual) X display. Waits are bounded
// guards against a hang, never timing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <string>

// An Xvfb server on the first free display number, with its own access cookie.
class VirtualDisplay {
  static constexpr int guardMs = 60000;

public:
  VirtualDisplay()
  {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xauth = QStandardPaths::findExecutable("xauth");
    if (xvfb.isEmpty() || xauth.isEmpty()) {
      problem_ = "Xvfb or xauth is not installed";
      return;
    }
    // One file per test process: a shared one is emptied by the next process that starts.
    authority_ = QString::fromStdString(
        (std::filesystem::path(std::getenv("HOME")) / ("xvfb-authority-" + std::to_string(QCoreApplication::applicationPid())))
            .string());
    QFile(authority_).open(QIODevice::WriteOnly); // xauth adds to an existing file quietly
    QString cookie;
    for (int i = 0; i < 4; ++i)
      cookie += QString("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
    for (int number = 90; number < 140 && !running(); ++number) {
      if (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number)))
        continue;
      display_ = QString(":%1").arg(number);
      QProcess::execute(xauth, {"-q", "-f", authority_, "add", display_, ".", cookie});
      server_.start(xvfb, {display_, "-nolisten", "tcp", "-auth", authority_, "-screen", "0", "1024x768x24"});
      if (!server_.waitForStarted(guardMs))
        continue;
      // Ready once its socket is there; gone when another server took the number.
      QElapsedTimer elapsed;
      elapsed.start();
      const QString socket = QString("/tmp/.X11-unix/X%1").arg(number);
      // The socket may be another server's that took the number first (ours then exits):
      // the display is ours once the lock file names our server.
      while (!(QFileInfo::exists(socket) && ownsLock(number)) && elapsed.elapsed() < guardMs &&
             !server_.waitForFinished(50)) {
      }
      if (!QFileInfo::exists(socket) || !ownsLock(number) || server_.state() != QProcess::Running) {
        problem_ = server_.readAllStandardError().toStdString();
        stop();
      }
    }
    if (!running() && problem_.empty())
      problem_ = "no free display number";
  }

  // Whether the display's lock file holds our server's process id.
  bool ownsLock(int number) const
  {
    QFile lock(QString("/tmp/.X%1-lock").arg(number));
    if (!lock.open(QIODevice::ReadOnly))
      return false;
    return lock.readAll().trimmed().toLongLong() == server_.processId();
  }

  ~VirtualDisplay()
  {
    stop();
    if (!authority_.isEmpty())
      QFile::remove(authority_);
  }

  bool running() const { return server_.state() == QProcess::Running; }
  const std::string& problem() const { return problem_; }

  QProcessEnvironment environment() const
  {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("XAUTHORITY", authority_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
  }

private:
  void stop()
  {
    if (server_.state() == QProcess::NotRunning)
      return;
    server_.terminate();
    if (!server_.waitForFinished(guardMs))
      server_.kill();
    server_.waitForFinished(guardMs);
  }

  QProcess server_;
  QString display_;
  QString authority_;
  std::string problem_;
};
