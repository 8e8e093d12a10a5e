/*
 * Copies the machine's figures at construction; graphics memory and processor frequency keep their
 * zeros, as nothing here reads them.
 */
#include "halvex/utils/device_info.h"

#include "engine/device/device.h"

namespace halvex {

DeviceInfo::DeviceInfo(const engine::Device& device)
    : DeviceType("Desktop"),
      DeviceModel(device.DeviceModel()),
      DeviceName(device.ProcessorType()),
      SystemMemorySize(device.SystemMemoryMB()),
      ProcessorCount(device.ProcessorCount()) {}

}  // namespace halvex
