#include "session_end_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>
#include <utility>

namespace ledgerly {
namespace {

int wake_pipe[2] = {-1, -1};
// Set once the window's thread has taken a signal up, or the program ends anyway: the end_signals'
// thread then has nothing more to do.
std::atomic<bool> taken_up{false};

sigset_t EndSignals() {
  sigset_t end_signals;
  sigemptyset(&end_signals);
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&end_signals, signal_number);
  return end_signals;
}

}  // namespace

void SessionEndSignals::BlockInEveryThread() {
  const sigset_t end_signals = EndSignals();
  pthread_sigmask(SIG_BLOCK, &end_signals, nullptr);
}

SessionEndSignals::SessionEndSignals(std::function<void()> fallback, QObject* parent)
    : QObject(parent) {
  if (wake_pipe[0] >= 0 || pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(wake_pipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
    taken_up = true;
    emit ended();
  });
  try {
    // Waits for the end_signals for the whole run; the process never waits for it.
    std::thread([fallback = std::move(fallback)] {
      const sigset_t end_signals = EndSignals();
      for (;;) {
        int signal_number = 0;
        if (sigwait(&end_signals, &signal_number) != 0 || taken_up) continue;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (taken_up) continue;
        if (fallback) fallback();
        _exit(0);
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread for the signals: they end the program as the system would, options unsaved.
    const sigset_t end_signals = EndSignals();
    pthread_sigmask(SIG_UNBLOCK, &end_signals, nullptr);
  }
}

SessionEndSignals::~SessionEndSignals() { taken_up = true; }

}  // namespace ledgerly
