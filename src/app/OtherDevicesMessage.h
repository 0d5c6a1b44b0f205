#pragma once

#include "platform/Prompts.h"

#include <optional>
#include <string>

// What the window says after the no-answer message: the serial devices present other than the
// port in use (`portName`, leading to `devicePath`), named as the Port menu names them with
// their USB names where the system gives them, and where to choose one. Nothing when there is
// no other device under `root` (as ListSerialDevices takes it). The devices are only listed,
// never opened: one the user did not choose may be a modem, a printer or the system console.
std::optional<MessageRequest> OtherDevicesMessage(const std::string& portName,
                                                  const std::string& devicePath,
                                                  const std::string& root);
