// Turns SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) into a Qt signal on
// the window's thread, so that the program can end as File > Exit does and keep the options of
// the run. The signals are blocked in every thread and taken by one thread of their own with
// sigwait: a thread held in the kernel by a share that does not answer could otherwise be the
// one the signal is given to, and nothing would run until the share answered. That thread tells
// the window through a pipe whose socket notifier raises ended() from the event loop; when the
// window's thread has not taken it up within half a second (it is the one held by the share),
// it runs the fallback itself and ends the process.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace ledgerly {

class SessionEndSignals : public QObject {
  Q_OBJECT
 public:
  // Blocks the three signals in the calling thread and every thread it starts from now on:
  // called first thing in main, before the toolkit starts threads of its own.
  static void BlockInEveryThread();

  // `fallback` (saving the options) runs on the signals' own thread when the window's thread
  // does not answer, so it must not touch the window.
  explicit SessionEndSignals(std::function<void()> fallback, QObject* parent = nullptr);
  // Later signals are taken and do nothing: the program is ending anyway.
  ~SessionEndSignals() override;

 signals:
  void ended();

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ledgerly
