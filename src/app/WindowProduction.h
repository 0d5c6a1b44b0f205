#pragma once

#include "config/ProductionSettings.h"
#include "ops/ProductionLog.h"
#include "ops/ProductionRun.h"
#include "ops/SerialSettings.h"
#include "ops/SettingsSerialSource.h"

#include <functional>
#include <memory>
#include <optional>

class CommandHost;

// The window's production aids in use: the serial number settings parsed into a plan, the
// numbers from [Serial] Next, the programming log. Programs one chip with them, for a click
// of Program and for each chip of the conveyor.
class WindowProduction {
public:
    // `keep` writes the configuration: a number handed out stays handed out after a crash.
    WindowProduction(ProductionSettings& settings, std::function<void()> keep);

    // The settings changed (loaded, or taken by the options window): parsed here, once.
    void settingsChanged();
    // A serial number or a log is in use.
    bool inUse() const;

    // One chip with the window's settings. A plan that cannot be used (a place outside the
    // selected chip, a log that cannot be opened) is told through the host's prompts before
    // anything is sent or a number handed out, and then there is no result. What the run
    // itself refused, and a row that could not be written, are told the same way.
    std::optional<ProductionResult> programOne(CommandHost& host);

private:
    ProductionSettings& m_settings;
    SettingsSerialSource m_numbers;
    SerialPlanResult m_plan;
    std::unique_ptr<ProductionLog> m_log;
};
