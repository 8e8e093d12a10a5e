#include "halvex/mmp/hx_mmp.h"

namespace halvex {

HXMMPCallbacks& HXMMP::Callbacks() {
  // One set of events for the process: subscribers hold their own subscriptions, so a run that ends
  // leaves nothing behind in it.
  static HXMMPCallbacks callbacks;
  return callbacks;
}

}  // namespace halvex
