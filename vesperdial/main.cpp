// vesperdial: a desktop clock. Shows the local time in a small always-on-top window until its
// close box is pressed; the process always ends with exit code 0.
#include <QApplication>

#include "clock_source.h"
#include "clock_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vesperdial"));
  QApplication::setOrganizationName(QStringLiteral("Quarrow"));
  QApplication::setApplicationVersion(QStringLiteral("1.01"));
  QGuiApplication::setDesktopFileName(QStringLiteral("example.quarrow.Vesperdial"));

  vesperdial::SystemClockSource clock;
  vesperdial::ClockWindow window(clock);
  QObject::connect(&window, &vesperdial::ClockWindow::closed, &app, &QCoreApplication::quit);
  window.show();
  app.exec();
  return 0;
}
