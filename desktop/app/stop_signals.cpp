#include "desktop/app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace desktop {
namespace {

// Written by the handler only, read by the frame loop: a lock-free atomic of the kind a handler may set.
volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
  received = signal;
}

}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (signal == SIGHUP && before.sa_handler == SIG_IGN) continue;  // started under nohup
    sigaction(signal, &action, nullptr);
  }
}

bool StopSignals::Requested() {
  return received != 0;
}

int StopSignals::Which() {
  return received;
}

}  // namespace desktop
