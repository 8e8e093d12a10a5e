#pragma once
// The requests from outside to end the game: SIGTERM (a log-out, a service manager), SIGINT (Ctrl+C in
// the terminal it was started from) and SIGHUP (that terminal closed). Each ends the game as closing
// the window does, with the final save, instead of killing it mid-frame or being ignored. A hang-up
// that was already ignored when the game started (nohup) stays ignored.

namespace desktop {

class StopSignals {
 public:
  StopSignals() = delete;

  // Installs the handlers; call after SDL_Init, whose own handlers these replace.
  static void Install();
  // True once one of the signals arrived; the frame loop then closes as on SDL_QUIT.
  static bool Requested();
  // The signal that arrived (0 when none); for the log line at the close.
  static int Which();
};

}  // namespace desktop
