#pragma once

#include <functional>
#include <memory>
#include <string>

class QProcess;
class QTemporaryDir;

// The parts of the demo: the simulator and the demo program's image.
struct DemoFiles {
    std::string simulator; // empty when not found
    std::string image;     // empty when not found
};

// Finds the demo's parts relative to the folder of the tarnix executable, so the demo works
// wherever the program is: installed (tarnix-sim beside it, the image in share/tarnix/demo of
// its prefix: /usr for the package) or in the build tree (sim/pty/tarnix-sim and the image's
// copy in share/tarnix/demo, both at the top of the tree). `isFile` tells whether a file is
// there.
DemoFiles FindDemoFiles(const std::string& programDir,
                        const std::function<bool(const std::string&)>& isFile);

// `tarnix --demo`: a simulated programmer with an AT89C2051 holding the demo program, on a
// pseudo-terminal COM1 is pointed at. It runs as long as this object lives and ends with the
// program, also when the program is killed (on Linux).
class DemoProgrammer {
public:
    DemoProgrammer();
    ~DemoProgrammer();
    DemoProgrammer(const DemoProgrammer&) = delete;
    DemoProgrammer& operator=(const DemoProgrammer&) = delete;

    // Starts the simulator found from `programDir` and sets TARNIX_COM1 to its device and
    // TARNIX_CONFIG_DIR to a folder of the demo's own, so the user's settings are neither
    // used nor changed. Call before the program is put together. Empty on success, else what
    // went wrong, in the program's language.
    std::string start(const std::string& programDir);

private:
    std::unique_ptr<QProcess> m_simulator;
    std::unique_ptr<QTemporaryDir> m_settings;
};
