/*
 * Programs one chip with the current serial number and log settings, stopping at the first
 * obstacle and telling the user about it. settingsChanged must run after each change of the
 * settings, because programOne uses the plan parsed there.
 */
#include "app/WindowProduction.h"

#include "ops/CommandHost.h"
#include "ops/ProductionTexts.h"
#include "ops/Tell.h"

namespace {

void tell(CommandHost& host, const ProductionError& error) {
    Tell(host.prompts(), ProductionTexts::ErrorCaption(error), ProductionTexts::ErrorText(error),
         MessageIcon::Warning);
}

} // namespace

WindowProduction::WindowProduction(ProductionSettings& settings, std::function<void()> keep)
    : m_settings(settings), m_numbers(settings, std::move(keep)) {}

// The log is dropped only when its path changed; the next chip that needs one creates it anew.
void WindowProduction::settingsChanged() {
    m_plan = SerialPlanOf(m_settings);
    if (m_log && m_log->path() != m_settings.LogFile)
        m_log.reset();
}

bool WindowProduction::inUse() const {
    return m_settings.SerialOn || !m_settings.LogFile.empty();
}

std::optional<ProductionResult> WindowProduction::programOne(CommandHost& host) {
    ProductionPlan plan;
    // The chip the user chose stays chosen; with automatic mode the run identifies it.
    plan.checkChosenChip = false;
    if (m_settings.SerialOn) {
        if (!m_plan.plan) {
            // Settings edited in the file by hand: the options window would have refused them.
            tell(host, *m_plan.error);
            return std::nullopt;
        }
        plan.serial = m_plan.plan;
    }
    const bool flash = host.shownMemory() != mkEeprom || host.programBoth();
    // The file name goes into the plan only when Flash takes part in the run, and "noname" is left
    // out.
    if (flash && host.state().FlashFileName != "noname")
        plan.file = host.state().FlashFileName;
    if (std::optional<ProductionError> problem = ProductionPlanProblem(host, plan)) {
        tell(host, *problem);
        return std::nullopt;
    }
    if (!m_settings.LogFile.empty()) {
        // The log object is kept between chips, but open() is asked for every chip.
        if (!m_log)
            m_log = std::make_unique<ProductionLog>(m_settings.LogFile);
        if (std::optional<ProductionError> problem = m_log->open()) {
            m_log.reset(); // tried again at the next chip
            tell(host, *problem);
            return std::nullopt;
        }
        plan.log = m_log.get();
    }
    // Taken last, after the plan and the log have passed, so a refusal above uses up no number.
    std::optional<uint64_t> number;
    if (plan.serial) {
        const SerialTake taken = m_numbers.take(1);
        if (taken.error) {
            tell(host, *taken.error);
            return std::nullopt;
        }
        number = taken.numbers.front();
    }
    ProductionResult result = RunProduction(host, plan, number);
    // A refusal by the run is told but still returned as a result, unlike the early exits, which
    // return nullopt.
    if (result.refused)
        tell(host, *result.refused);
    if (result.logError)
        tell(host, *result.logError);
    return result;
}
