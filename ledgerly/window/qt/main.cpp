// ledgerly: lists the files of a directory, and if asked of all directories below it,
// as plain text that can be selected and copied.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "frm_main.h"
#include "mounted_drives.h"
#include "posix_file_system.h"
#include "session_end_signals.h"
#include "tick_source.h"

namespace {

// The window while it runs. When the X connection breaks, the toolkit ends the process
// with exit() from inside the event loop; the options are saved on the way out then.
ledgerly::frmMain* running_window = nullptr;

void SaveOptionsOnAbruptExit() {
  if (running_window != nullptr) running_window->SaveOptionsToStore();
}

// Without a display the toolkit would abort with an error of its own; one plain line says more.
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("ledgerly: there is no display to show the window on (DISPLAY is not set)\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ledgerly");
  QApplication::setOrganizationName("Quarrow");
  QApplication::setApplicationVersion("1.01");
  QApplication::setDesktopFileName("example.quarrow.Ledgerly");

  ledgerly::PosixFileSystem file_system;
  ledgerly::SystemTickSource ticks;
  ledgerly::WindowEnvironment environment;
  environment.file_system = &file_system;
  environment.ticks = &ticks;
  environment.program_dir = QApplication::applicationDirPath();
  environment.working_dir = QDir::currentPath();
  environment.drive_items = ledgerly::MountedDriveItems();

  ledgerly::frmMain window(environment);
  // A logout, a closed terminal or Ctrl+C ends the program as File > Exit does.
  ledgerly::SessionEndSignals session_end;
  QObject::connect(&session_end, &ledgerly::SessionEndSignals::ended, &window, [&window] {
    window.close();
    QCoreApplication::exit(0);
  });
  running_window = &window;
  std::atexit(SaveOptionsOnAbruptExit);
  window.show();
  const int code = app.exec();
  running_window = nullptr;
  return code;
}
