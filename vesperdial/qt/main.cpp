// vesperdial: a desktop clock. Shows the local time in a small always-on-top window until its
// close box is pressed (or it is asked to stop); the process always ends with exit code 0.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <vector>

#include "clock_source.h"
#include "clock_window.h"
#include "display_start.h"

namespace {

int signal_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
}

// A terminal's Ctrl+C, a hang-up or the session's SIGTERM end the clock like its close box does:
// the handler only wakes the event loop, which then quits normally.
void QuitOnTerminationSignals(QCoreApplication& app) {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// The clock needs to stay on top and sit where it is placed, which Wayland does not let a client
// do: where X11 is offered too (DISPLAY is set), it is used unless the user chose otherwise.
std::vector<char*> PreferX11(int argc, char* argv[]) {
  std::vector<char*> args(argv, argv + argc);
  static char platform_option[] = "-platform";
  static char x11[] = "xcb";
  const char* display = getenv("DISPLAY");
  if (display_start::ChosenPlatform(argc, argv).empty() && display != nullptr && *display != '\0')
    args.insert(args.end(), {platform_option, x11});
  args.push_back(nullptr);
  return args;
}

bool finished = false;

// Qt's X11 backend ends the process with exit(1) when the X server goes away, after a line of
// its own saying so; the clock ends with 0 whatever ends it.
void EndWithZeroAfterLostDisplay() {
  if (finished) return;
  fflush(nullptr);
  _exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<char*> args = PreferX11(argc, argv);
  int arg_count = static_cast<int>(args.size()) - 1;
  display_start::DisplayStartGuard display_guard("vesperdial", 0, arg_count, args.data());
  QApplication app(arg_count, args.data());
  display_guard.Started();
  QApplication::setApplicationName(QStringLiteral("Vesperdial"));
  QApplication::setOrganizationName(QStringLiteral("Quarrow"));
  QApplication::setApplicationVersion(QStringLiteral("1.01"));
  QGuiApplication::setDesktopFileName(QStringLiteral("example.quarrow.Vesperdial"));
  QuitOnTerminationSignals(app);

  vesperdial::SystemClockSource clock;
  vesperdial::ClockWindow window(clock);
  QObject::connect(&window, &vesperdial::ClockWindow::closed, &app, &QCoreApplication::quit);
  window.show();
  atexit(EndWithZeroAfterLostDisplay);
  app.exec();
  finished = true;
  return 0;
}
