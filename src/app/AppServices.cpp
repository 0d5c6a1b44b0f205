/*
 * Carries out the main form's requests, passing configuration results through one notice that
 * decides whether the user sees a message.
 */
#include "app/AppServices.h"

#include "app/THelpForm.h"
#include "platform/Prompts.h"

AppServices::AppServices(Prompts& prompts) : m_prompts(prompts) {}

// Defined here, where THelpForm is complete, as unique_ptr needs that to delete it.
AppServices::~AppServices() = default;

void AppServices::loadConfiguration(ProgramState& state, WindowSettings& windows) {
    report(LoadConfiguration(state, windows));
}

void AppServices::saveConfiguration(const ProgramState& state, const WindowSettings& windows) {
    report(SaveConfiguration(state, windows));
}

void AppServices::report(const ConfigResult& result) {
    if (const std::optional<MessageRequest> message = m_notice.check(result))
        m_prompts.showMessage(*message);
}

int AppServices::runModal(QDialog& dialog) {
    return dialog.exec();
}

void AppServices::showHelp(int context) {
    // Made at the first request, then kept and reused.
    if (!m_help)
        m_help = std::make_unique<THelpForm>();
    m_help->showTopic(context);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
