/*
 * Builds an information message that lists the serial devices other than the port in use, or
 * returns nothing when none remain.
 */
#include "app/OtherDevicesMessage.h"

#include "app/AppTexts.h"
#include "platform/SerialDevices.h"

std::optional<MessageRequest> OtherDevicesMessage(const std::string& portName,
                                                  const std::string& devicePath,
                                                  const std::string& root) {
    const std::vector<SerialDevice> others =
        OtherSerialDevices(ListSerialDevices(root), devicePath);
    if (others.empty())
        return std::nullopt;
    std::string list;
    // Each label ends in CR LF, the last one included, so the list has one device per line.
    for (const SerialDevice& device : others)
        list += SerialDeviceLabel(device.name, device, DescribeSerialDevice(device, root)) + "\r\n";
    return WarningMessage(AppTexts::MenuPort, AppTexts::OtherDevices(portName, list), {},
                          MessageIcon::Information);
}
