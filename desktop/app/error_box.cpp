#include "desktop/app/error_box.h"

#include <SDL.h>

#include <iostream>

namespace desktop {

void ShowStartError(const std::string& message) {
  std::cerr << "arenhold: " << message << "\n";
  // Works before SDL_Init and without a window; fails quietly where there is no display.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "The Arenhold", message.c_str(), nullptr);
}

}  // namespace desktop
