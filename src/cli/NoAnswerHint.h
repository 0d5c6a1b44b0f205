#pragma once

#include <string>
#include <vector>

// Lines for a run whose programmer did not answer on `port` (`device` is the path the port
// leads to): the other serial devices present under `root` (as ListSerialDevices takes it),
// each by the name -P takes with its terminal and USB name where the system tells them, and
// how to name one. None when there is no other device. Nothing is opened or sent to: a device
// the user did not choose may be a modem, a printer or the system console.
std::vector<std::string> NoAnswerHint(const std::string& port, const std::string& device,
                                      const std::string& root);
