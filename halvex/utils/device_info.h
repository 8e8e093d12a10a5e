#pragma once
// The figures of the machine the SDK reports once ("HardwareInfo"), read from the device.

#include <string>

namespace engine {
class Device;
}

namespace halvex {

struct DeviceInfo {
  explicit DeviceInfo(const engine::Device& device);

  std::string DeviceType;
  std::string DeviceModel;
  std::string DeviceName;
  int SystemMemorySize = 0;    // megabytes
  int GraphicsMemorySize = 0;  // megabytes; 0 where the device does not say
  int ProcessorCount = 0;
  int ProcessorFrequency = 0;  // MHz; 0 where the device does not say
};

}  // namespace halvex
