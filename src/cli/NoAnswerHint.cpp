/*
 * Lists the serial devices under the root, leaves out the one that did not answer, and puts the
 * heading and the closing advice around the rest only when at least one remains.
 */
#include "cli/NoAnswerHint.h"

#include "cli/CliTexts.h"
#include "platform/SerialDevices.h"

std::vector<std::string> NoAnswerHint(const std::string& port, const std::string& device,
                                      const std::string& root) {
    const std::vector<SerialDevice> others = OtherSerialDevices(ListSerialDevices(root), device);
    if (others.empty())
        return {};
    std::vector<std::string> lines{CliTexts::OtherDevices(port)};
    for (const SerialDevice& other : others)
        lines.push_back("  " +
                        SerialDeviceLabel(other.path, other, DescribeSerialDevice(other, root)));
    lines.push_back(CliTexts::NameOneWithP);
    return lines;
}
