/*
 * Declares the services behind the main form, which share one prompt object and one failure
 * notice.
 */
#pragma once

#include "app/MainFormServices.h"
#include "config/Configuration.h"

#include <memory>

class Prompts;
class THelpForm;

// The program's own MainFormServices: the configuration file, modal windows and the help.
class AppServices : public MainFormServices {
public:
    explicit AppServices(Prompts& prompts);
    ~AppServices() override;

    void loadConfiguration(ProgramState& state, WindowSettings& windows) override;
    void saveConfiguration(const ProgramState& state, const WindowSettings& windows) override;
    int runModal(QDialog& dialog) override;
    void showHelp(int context) override;

private:
    void report(const ConfigResult& result);

    // Not owned: it must outlive this object.
    Prompts& m_prompts;
    // Kept between calls, so loading and saving go through the same notice.
    ConfigFailureNotice m_notice;
    std::unique_ptr<THelpForm> m_help;
};
