// ledgerly: lists the files of a directory, and if asked of all directories below it,
// as plain text that can be selected and copied.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "display_start.h"
#include "frm_main.h"
#include "listing_session.h"
#include "mounted_drives.h"
#include "posix_file_system.h"
#include "session_end_signals.h"
#include "subfolder_reader.h"
#include "tick_source.h"

namespace {

// The window while it runs. When the X connection breaks, the toolkit ends the process
// with exit() from inside the event loop; the options are saved on the way out then.
ledgerly::frmMain* running_window = nullptr;

void SaveOptionsOnAbruptExit() {
  if (running_window != nullptr) running_window->SaveOptionsToStore();
}

// The program's folder and the working folder as the system's bytes: the toolkit gives them
// as text, which loses a name that is not UTF-8.
std::string ProgramDir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) {
    return QFile::encodeName(QApplication::applicationDirPath()).toStdString();
  }
  return program.parent_path().native();
}

std::string WorkingDir() {
  std::error_code error;
  const std::filesystem::path working = std::filesystem::current_path(error);
  if (error) return QFile::encodeName(QDir::currentPath()).toStdString();
  return working.native();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before any thread starts, so that every one of them leaves these signals to their own.
  ledgerly::SessionEndSignals::BlockInEveryThread();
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
  environment.program_dir = ProgramDir();
  environment.working_dir = WorkingDir();
  environment.drive_items = ledgerly::MountedDriveItems();

  // A write past the limit on file sizes fails (a save says so) instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);

  int code = 0;
  {
    ledgerly::frmMain window(environment);
    // `ledgerly PATH` opens on that folder; Qt has taken its own options out of argv by now.
    if (argc > 1) window.OpenFromCommandLine(argv[1]);
    // A logout, a closed terminal or Ctrl+C ends the program as File > Exit does.
    ledgerly::SessionEndSignals session_end(window.OptionSaverForAnyThread());
    QObject::connect(&session_end, &ledgerly::SessionEndSignals::ended, &window, [&window] {
      window.close();
      QCoreApplication::exit(0);
    });
    // The desktop session's own end asks for the options to be kept, as a closed window does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.SaveOptionsToStore(); });
    running_window = &window;
    std::atexit(SaveOptionsOnAbruptExit);
    window.show();
    code = app.exec();
    running_window = nullptr;
  }
  // A listing stuck in a search of a share that went away, or a read of a folder for the
  // directory list, would run on into the static destructors; the options are saved, so the
  // process ends here without them.
  if (ledgerly::ListingSession::LiveListingThreads() > 0 ||
      ledgerly::SubfolderReader::LiveThreads() > 0) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
