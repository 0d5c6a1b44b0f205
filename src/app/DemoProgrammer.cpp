/*
 * Runs a simulated programmer as a child process and points the rest of the program at it through
 * environment variables. Starting finds the two files, makes a temporary settings folder, launches
 * the simulator and reads its device name from the first line it prints. The destructor ends the
 * process.
 */
#include "app/DemoProgrammer.h"

#include "app/AppTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef __linux__
#include <csignal>

#include <sys/prctl.h>
#endif

namespace {

// The simulator prints its device at once; a machine under load may take a while.
constexpr int StartMs = 10000;

std::string firstFound(const std::string& programDir, std::initializer_list<const char*> places,
                       const std::function<bool(const std::string&)>& isFile) {
    // The order of the places is their priority. With the program in /usr/bin,
    // "../share/tarnix/demo/blink.bin" is tested as /usr/share/tarnix/demo/blink.bin.
    for (const char* place : places) {
        std::string path =
            QDir::cleanPath(QString::fromStdString(programDir + "/" + place)).toStdString();
        if (isFile(path))
            return path;
    }
    return {};
}

} // namespace

DemoFiles FindDemoFiles(const std::string& programDir,
                        const std::function<bool(const std::string&)>& isFile) {
    return {firstFound(programDir, {"tarnix-sim", "../../sim/pty/tarnix-sim"}, isFile),
            firstFound(programDir,
                       {"../share/tarnix/demo/blink.bin", "../../share/tarnix/demo/blink.bin"},
                       isFile)};
}

DemoProgrammer::DemoProgrammer() = default;

DemoProgrammer::~DemoProgrammer() {
    if (!m_simulator || m_simulator->state() == QProcess::NotRunning)
        return;
    // Asks politely first and forces the end after three seconds, so closing the program is held
    // up for about four seconds at the most.
    m_simulator->terminate();
    if (!m_simulator->waitForFinished(3000)) {
        m_simulator->kill();
        m_simulator->waitForFinished(1000);
    }
}

std::string DemoProgrammer::start(const std::string& programDir) {
    const DemoFiles files = FindDemoFiles(programDir, [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).isFile();
    });
    if (files.simulator.empty())
        return AppTexts::DemoMissing("tarnix-sim", programDir);
    if (files.image.empty())
        return AppTexts::DemoMissing("share/tarnix/demo/blink.bin", programDir);

    m_settings = std::make_unique<QTemporaryDir>();
    if (!m_settings->isValid())
        return AppTexts::DemoFailed(m_settings->errorString().toStdString());
    m_simulator = std::make_unique<QProcess>();
    // Error output goes to the program's own, which leaves only the device line to be read here.
    m_simulator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef __linux__
    // Killed with the program, whatever ends it: no simulator is left behind holding a
    // pseudo-terminal nobody uses.
    m_simulator->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    m_simulator->start(QString::fromStdString(files.simulator),
                       {"--chip", "AT89C2051", "--flash", QString::fromStdString(files.image)});
    if (!m_simulator->waitForStarted(StartMs))
        return AppTexts::DemoFailed(m_simulator->errorString().toStdString());
    // The line may come in pieces, so this waits until it is whole. The wait gives up when the
    // simulator ends or stays silent for StartMs; with nothing read, the name below is empty and
    // the start fails.
    while (!m_simulator->canReadLine() && m_simulator->waitForReadyRead(StartMs)) {
    }
    const QString device = QString::fromLocal8Bit(m_simulator->readLine()).trimmed();
    if (device.isEmpty())
        return AppTexts::DemoFailed(AppTexts::DemoNoDevice);
    // Set last, so a start that failed leaves the environment as it was.
    qputenv("TARNIX_COM1", device.toLocal8Bit());
    qputenv("TARNIX_CONFIG_DIR", QFile::encodeName(m_settings->path()));
    return {};
}
