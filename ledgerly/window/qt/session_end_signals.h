// Turns SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) into a Qt signal
// on the window's thread, so that the program can end as File > Exit does and keep the
// options of the run. The handler only writes a byte to a pipe; a socket notifier on its
// other end raises ended() from the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace ledgerly {

class SessionEndSignals : public QObject {
  Q_OBJECT
 public:
  explicit SessionEndSignals(QObject* parent = nullptr);
  ~SessionEndSignals() override;

 signals:
  void ended();

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ledgerly
