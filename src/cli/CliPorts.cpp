/*
 * Opens each serial device in turn, records what was learned in a PortSurvey and turns the surveys
 * into text. SurveyPorts gathers the facts without printing, and both the listing and the
 * automatic choice of a port are built on it. PortSurveyLine words one survey, so a listing and a
 * failed automatic choice describe a device alike. Results and messages leave through separate
 * JobOutput calls.
 */
#include "cli/CliPorts.h"

#include "cli/CliTexts.h"
#include "i18n/Format.h"
#include "ops/PortCommands.h"

#include <cstdio>

namespace {

// The identification command only: the adapter byte and the signature.
void probe(PortSurvey& survey, SerialPort& port) {
    // Set before the answer is known: PortSurveyLine must tell a device that stayed silent from
    // one that was not asked.
    survey.probed = true;
    if (const std::optional<IdBuffer> id = ProbeProgrammer(port)) {
        survey.programmer = true;
        survey.id = *id;
    }
}

} // namespace

std::vector<PortSurvey> SurveyPorts(PortOpener& opener, const std::vector<SerialDevice>& devices,
                                    const std::string& root, bool probeDevices) {
    std::vector<PortSurvey> surveys;
    for (const SerialDevice& device : devices) {
        PortSurvey survey;
        survey.device = device;
        survey.details = DescribeSerialDevice(device, root);
        // The result owns the port and lives for one pass of the loop, so no two devices are held
        // open together.
        PortOpenResult opened = opener.open(device.path);
        survey.opens = opened.port != nullptr;
        survey.reason = opened.error;
        if (opened.port && probeDevices)
            probe(survey, *opened.port);
        surveys.push_back(std::move(survey)); // the port closes here
    }
    return surveys;
}

std::string PortSurveyLine(const PortSurvey& survey) {
    const SerialDevice& device = survey.device;
    std::string line = device.path;
    // Without a separate device name the path is repeated, so the second field is there in every
    // line.
    line += "  " + (device.device.empty() ? device.path : device.device);
    if (!survey.details.usbId.empty())
        line += "  usb " + survey.details.usbId;
    if (!survey.details.serial.empty())
        line += "  serial " + survey.details.serial;
    if (!survey.details.driver.empty())
        line += "  driver " + survey.details.driver;
    line += "  ";
    if (!survey.opens) {
        line += Format(CliTexts::PortDoesNotOpen, survey.reason);
        return line;
    }
    line += CliTexts::PortOpens;
    if (!survey.probed)
        return line;
    // From here the device was opened and asked; the two early returns above leave the line
    // without a word on the programmer.
    line += ", ";
    if (!survey.programmer) {
        line += CliTexts::NoProgrammer;
        return line;
    }
    // A negative row means the signature is in no table row; its bytes are then shown in place of
    // a chip name.
    const int row = MatchSignature(survey.id);
    line += Format(CliTexts::ProgrammerAnswers,
                   row >= 0 ? ChipName(row)
                            : Format(CliTexts::UnknownSignature, SignatureText(survey.id)));
    return line;
}

ExitCode ListPorts(PortOpener& opener, const std::vector<SerialDevice>& devices,
                   const std::string& root, bool probeDevices, JobOutput& output) {
    if (devices.empty())
        output.message(CliTexts::NoSerialDevices);
    for (const PortSurvey& survey : SurveyPorts(opener, devices, root, probeDevices))
        output.result(PortSurveyLine(survey));
    // Finding no devices, or none that opens, still counts as success: the listing itself did its
    // work.
    return ExitCode::Success;
}

std::optional<std::string> FindProgrammerPort(PortOpener& opener,
                                              const std::vector<SerialDevice>& devices,
                                              const std::string& root, JobOutput& output) {
    // Probing is always on here, and the survey does not stop at the first answer, since a second
    // one makes the choice ambiguous.
    const std::vector<PortSurvey> surveys = SurveyPorts(opener, devices, root, true);
    std::vector<std::string> answering;
    for (const PortSurvey& survey : surveys) {
        if (survey.programmer)
            answering.push_back(survey.device.path);
    }
    if (answering.size() == 1) {
        output.message(Format(CliTexts::AutoFound, answering.front()));
        return answering.front();
    }
    output.message(answering.empty() ? CliTexts::AutoNone : CliTexts::AutoSeveral);
    // With no devices at all the loop below prints nothing, so this line gives the reason.
    if (surveys.empty())
        output.message(CliTexts::NoSerialDevices);
    for (const PortSurvey& survey : surveys)
        output.message("  " + PortSurveyLine(survey));
    return std::nullopt;
}

std::vector<std::string> DevicesPresentHint(const std::vector<SerialDevice>& devices) {
    std::vector<std::string> lines;
    if (devices.empty()) {
        lines.push_back(CliTexts::NoSerialDevices);
    } else {
        lines.push_back(CliTexts::DevicesPresent);
        for (const SerialDevice& device : devices) {
            std::string line = "  " + device.path;
            // The second name is added only when it tells something new, unlike in PortSurveyLine,
            // which keeps its fields in place.
            if (!device.device.empty() && device.device != device.path)
                line += "  " + device.device;
            lines.push_back(line);
        }
    }
    lines.push_back(CliTexts::NameOneWithP);
    return lines;
}
