#pragma once
// Fuzz programs keep the console quiet: a refusal logged per input, thousands a second, would drown the
// findings (and once filled a disk). Included by every program once.

#include "engine/log/log.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetConsole(false);
  return 0;
}
