#include "app/ProgramAssembly.h"

#include "app/AppServices.h"
#include "app/AppStyle.h"
#include "app/LanguageSwitch.h"
#include "app/QtPrompts.h"
#include "app/SystemInfoTool.h"
#include "app/TMainForm.h"
#include "app/TStartForm.h"
#include "config/Configuration.h"
#include "link/PortLink.h"
#include "platform/IniProfile.h"
#include "platform/SerialDevices.h"
#include "platform/SystemPortOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

namespace {

SystemInfoTool locateSystemInfoTool() {
    return FindSystemInfoTool(SystemInfoCandidates(), [](const std::string& program) {
        const QString name = QString::fromStdString(program);
        if (QDir::isAbsolutePath(name))
            return QFileInfo::exists(name) ? program : std::string();
        return QStandardPaths::findExecutable(name).toStdString();
    });
}

void startProgram(const SystemInfoTool& tool) {
    QStringList arguments;
    for (const std::string& argument : tool.arguments)
        arguments << QString::fromStdString(argument);
    // Started directly, without a shell; whether it comes up is the tool's business.
    QProcess::startDetached(QString::fromStdString(tool.program), arguments);
}

std::string executableDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString() +
           static_cast<char>(QDir::separator().toLatin1());
}

} // namespace

ProgramAssembly::ProgramAssembly() : ProgramAssembly(Parts{}) {}

ProgramAssembly::ProgramAssembly(Parts parts) {
    // Qt's own buttons and dialogs ("Yes", "Open") in the window's language.
    LoadQtTexts();
    QCoreApplication::setApplicationName("Tarnix");
    QApplication::setStyle(new AppStyle);

    m_state.ProgramDir = ConfigDirectoryForThisRun(executableDirectory());
    m_deviceRoot = SerialDeviceRoot();
    if (!parts.opener)
        m_ownOpener =
            std::make_unique<SystemPortOpener>(PortsLookup(ConfigFilePath(m_state.ProgramDir)));
    if (!parts.prompts)
        m_ownPrompts = std::make_unique<QtPrompts>();
    m_opener = parts.opener ? parts.opener : m_ownOpener.get();
    m_prompts = parts.prompts ? parts.prompts : m_ownPrompts.get();
    if (!parts.services)
        m_ownServices = std::make_unique<AppServices>(*m_prompts);
    m_services = parts.services ? parts.services : m_ownServices.get();
    m_link = std::make_unique<PortLink>(*m_opener, m_state, *m_prompts);
}

ProgramAssembly::~ProgramAssembly() {
    m_signalNotifier.reset();
    m_signals.restore();
    // The windows use the link, the prompts and the services: they go first.
    m_mainForm.reset();
    m_start.reset();
    UnloadQtTexts();
}

void ProgramAssembly::openMainWindow() {
    if (!m_mainForm) {
        m_mainForm = std::make_unique<TMainForm>(m_state, *m_link, *m_prompts, *m_services);
        m_mainForm->setDeviceRoot(m_deviceRoot);
        QObject::connect(m_mainForm.get(), &TMainForm::closed, qApp, &QApplication::quit,
                         Qt::QueuedConnection);
        if (m_hook)
            m_hook(*m_mainForm);
    }
    m_mainForm->show();
}

void ProgramAssembly::watchTerminationSignals() {
    if (m_signalNotifier || !m_signals.install())
        return; // without it a signal ends the program the system's way
    m_signalNotifier =
        std::make_unique<QSocketNotifier>(m_signals.descriptor(), QSocketNotifier::Read);
    QObject::connect(m_signalNotifier.get(), &QSocketNotifier::activated, qApp, [this] {
        if (m_signals.takeSignal() != 0)
            endProgram();
    });
}

void ProgramAssembly::endProgram() {
    if (!m_mainForm) {
        QCoreApplication::quit();
        return;
    }
    if (m_mainForm->commandRunning()) {
        // No window closes under a command: stop its transfer, close the question it waits
        // on (nobody may be there to answer), and close once the command is over.
        m_mainForm->stopTransfer();
        if (QWidget* question = QApplication::activeModalWidget())
            question->close();
        QTimer::singleShot(0, qApp, [this] { endProgram(); });
        return;
    }
    m_mainForm->closeWithoutReminder();
}

TStartForm& ProgramAssembly::start(QApplication& app) {
    watchTerminationSignals();
    StartServices services;
    services.findSystemInfoTool = locateSystemInfoTool;
    services.startProgram = startProgram;
    services.showHelp = [this](int context) { m_services->showHelp(context); };
    services.openMainWindow = [this] { openMainWindow(); };
    // The port the Port menu chose last time: a device that is present is used again.
    services.savedPort = [this] {
        return IniProfile(ConfigFilePath(m_state.ProgramDir)).find("Options", "Port").value_or("");
    };
    services.listDevices = [this] { return ListSerialDevices(m_deviceRoot); };
    m_start = std::make_unique<TStartForm>(m_state, *m_opener, services);
    QObject::connect(m_start.get(), &QDialog::finished, &app, &QApplication::quit);
    return *m_start;
}
