/*
 * Runs one step over the whole list before the next, so that a parent initialized early already
 * has its listed children registered.
 */
#include "halvex/core/hx_module_initializer.h"

#include <algorithm>

namespace halvex {

void HXModuleInitializer::AddModule(HXModule& module) {
  module.SetManualInit();
  // A module added twice is listed once, but locked again.
  if (std::find(modules_.begin(), modules_.end(), &module) == modules_.end()) modules_.push_back(&module);
}

void HXModuleInitializer::ForceInit() {
  for (HXModule* module : modules_) {
    module->UnlockManualInit();
    module->CreationStep();
  }
  for (HXModule* module : modules_) module->StartStep();
  for (HXModule* module : modules_) module->Initialize();
}

}  // namespace halvex
