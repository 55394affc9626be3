// The demo window with three tabs on a real X display: a virtual one that the test
// starts itself. Skipped where Xvfb cannot start. Waits are bounded guards against a
// hang, never timing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <filesystem>
#include <string>

namespace {

constexpr int guardMs = 60000;

// An Xvfb server on the first free display number, with its own access cookie.
class VirtualDisplay {
public:
  VirtualDisplay()
  {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xauth = QStandardPaths::findExecutable("xauth");
    if (xvfb.isEmpty() || xauth.isEmpty()) {
      problem_ = "Xvfb or xauth is not installed";
      return;
    }
    authority_ = QString::fromStdString((std::filesystem::path(std::getenv("HOME")) / "xvfb-authority").string());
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
      while (!QFileInfo::exists(socket) && elapsed.elapsed() < guardMs && !server_.waitForFinished(50)) {
      }
      if (!QFileInfo::exists(socket) || server_.state() != QProcess::Running) {
        problem_ = server_.readAllStandardError().toStdString();
        stop();
      }
    }
    if (!running() && problem_.empty())
      problem_ = "no free display number";
  }

  ~VirtualDisplay() { stop(); }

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

int darkPixels(const QImage& image, QRect area)
{
  int count = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      count += QColor(image.pixel(x, y)).lightness() < 100;
  return count;
}

TEST(TabbedDemoOnADisplay, ShowsTheLibraryWithTwoBooksBesideItInTabs)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  const QString picture = QString::fromStdString((dir / "tabbed-demo-window.png").string());
  QProcess demo;
  auto environment = display.environment();
  // Under the sanitizers, the X libraries' own allocations at exit are not the kit's.
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  demo.setProcessEnvironment(environment);
  demo.start(LEXISHELF_TABBED_DEMO, {picture});
  ASSERT_TRUE(demo.waitForFinished(guardMs)) << "the demo never finished";
  ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();

  QImage screen(picture);
  ASSERT_EQ(screen.size(), QSize(1024, 768));
  // The demo window's content is 480 x 524 at (200, 200) from the bottom left of the
  // 768-point screen; the tab bar sits above it. No window manager: no decorations.
  const int left = 200;
  const int barTop = 768 - 200 - 524 - 28;
  const int contentTop = barTop + 28;
  EXPECT_EQ(QColor(screen.pixel(100, 100)), QColor(Qt::black)) << "the bare screen around the window";
  for (int tab = 0; tab < 3; ++tab) {
    const QRect title(left + tab * 160 + 40, barTop + 6, 80, 16);
    EXPECT_GT(darkPixels(screen, title), 10) << "the title of tab " << tab;
  }
  EXPECT_GT(QColor(screen.pixel(left + 120, barTop + 3)).lightness(),
            QColor(screen.pixel(left + 280, barTop + 3)).lightness() + 10)
      << "the library's tab is selected";
  EXPECT_GT(darkPixels(screen, {left + 20, contentTop + 16, 80, 20}), 40) << "the library's heading";
  // The default button is filled with the desktop's accent colour, the other is plain.
  const QColor open(screen.pixel(left + 388, contentTop + 490));
  const QColor cancel(screen.pixel(left + 304, contentTop + 490));
  EXPECT_GT(open.hsvSaturation(), 120) << "the default button";
  EXPECT_LT(cancel.hsvSaturation(), 40) << "a plain button";
}

} // namespace
