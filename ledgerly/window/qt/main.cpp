// ledgerly: lists the files of a directory, and if asked of all directories below it,
// as plain text that can be selected and copied.
#include <QApplication>
#include <QDir>

#include "display_start.h"
#include "frm_main.h"
#include "mounted_drives.h"
#include "posix_file_system.h"
#include "tick_source.h"

int main(int argc, char* argv[]) {
  // Without a display ledgerly says why in one line and ends with 1.
  display_start::DisplayStartGuard display_guard("ledgerly", 1, argc, argv);
  QApplication app(argc, argv);
  display_guard.Started();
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
  window.show();
  return app.exec();
}
