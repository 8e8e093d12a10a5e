#pragma once
// The SDK's module set: it links the module framework (core/), which knows none of the modules built
// on it, to the remote configuration, analytics, the QA console and the consent flow. Installed once,
// before any module wakes: at program start, and again (harmlessly) by whoever composes the SDK's scene
// objects, which also keeps this file in every program that has the SDK.

namespace halvex {

struct HXSdkModules {
  static void Install();
};

}  // namespace halvex
