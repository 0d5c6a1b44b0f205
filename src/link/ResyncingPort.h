#pragma once

#include "platform/SerialPort.h"

#include <cstdint>
#include <memory>

// A port that gets the programmer back in step at the start of a session. A program killed in
// the middle of a transfer leaves the device inside it, and the device then takes the next
// command for a byte of that transfer: the command gets no echo, or the acknowledge of a
// programmed byte instead. So when the first command of a session gets no answer or a wrong
// echo, the device is told the run is over (cmdEnd), what it sent is dropped, and the command
// goes out once more; its second answer is the one the caller reads. After the first exchange
// every call passes straight through.
//
// For the command line, which starts a new session at every run: the window keeps the plain
// exchange of its commands.
class ResyncingPort : public SerialPort {
public:
    explicit ResyncingPort(std::unique_ptr<SerialPort> port);

    bool configure() override;
    int read(uint8_t* data, int count) override;
    int write(const uint8_t* data, int count) override;
    bool discardInput() override;

    // True once the first exchange needed the device brought back in step.
    bool resynchronised() const { return m_resynchronised; }

private:
    enum class Stage {
        FirstCommand, // nothing sent yet
        FirstAnswer,  // the first command is out: its answer decides
        Passing,
    };

    // Ends the run the device may be in, drops what it sent and sends the command again.
    // False when the port failed meanwhile.
    bool resynchronise(bool somethingCame);

    std::unique_ptr<SerialPort> m_port;
    Stage m_stage = Stage::FirstCommand;
    uint8_t m_command = 0;
    bool m_resynchronised = false;
};
