#pragma once

#include "platform/PortOpener.h"

// Opens ports through another opener and hands them back as ResyncingPort: each run of the
// command line gets the programmer back in step on its first command, whatever an earlier
// run that was killed left it in.
class ResyncingOpener : public PortOpener {
public:
    explicit ResyncingOpener(PortOpener& opener) : m_opener(opener) {}
    PortOpenResult open(const std::string& portName) override;

private:
    PortOpener& m_opener;
};
