#pragma once

#include "platform/ByteLog.h"
#include "platform/PortOpener.h"

// Opens ports through another opener and hands them back wrapped in a TracingPort, so every
// byte of the run goes into the log. The log must outlive the ports.
class TracingOpener : public PortOpener {
public:
    TracingOpener(PortOpener& opener, ByteLog& log);
    PortOpenResult open(const std::string& portName) override;

private:
    PortOpener& m_opener;
    ByteLog& m_log;
};
