#pragma once

#include "platform/PortNames.h"
#include "platform/PortOpener.h"

// Opens the real serial ports: the name goes through PortDevicePath, the device through the
// platform's backend.
class SystemPortOpener : public PortOpener {
public:
    explicit SystemPortOpener(PortsSectionLookup portsSection = {});
    PortOpenResult open(const std::string& portName) override;

private:
    PortsSectionLookup m_portsSection;
};
