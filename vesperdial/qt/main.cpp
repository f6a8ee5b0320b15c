// vesperdial: a desktop clock. Shows the local time in a small always-on-top window until its
// close box is pressed (or it is asked to stop); the process always ends with exit code 0.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

#include "clock_source.h"
#include "clock_window.h"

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

// Without a display the toolkit would abort with its own error and a non-zero code; the clock
// says so in one line and ends like any other run.
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    fputs("vesperdial: there is no display to show the clock on (DISPLAY is not set)\n", stderr);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vesperdial"));
  QApplication::setOrganizationName(QStringLiteral("Quarrow"));
  QApplication::setApplicationVersion(QStringLiteral("1.01"));
  QGuiApplication::setDesktopFileName(QStringLiteral("example.quarrow.Vesperdial"));
  QuitOnTerminationSignals(app);

  vesperdial::SystemClockSource clock;
  vesperdial::ClockWindow window(clock);
  QObject::connect(&window, &vesperdial::ClockWindow::closed, &app, &QCoreApplication::quit);
  window.show();
  app.exec();
  return 0;
}
