#pragma once

#include "app/FileRecentMenu.h"
#include "app/FillIdReport.h"
#include "app/FirstUse.h"
#include "app/WindowProduction.h"
#include "chip/ChipTable.h"
#include "chip/ImageBuffer.h"
#include "chip/ImageEditor.h"
#include "chip/ProgramState.h"
#include "config/Configuration.h"
#include "ops/CommandHost.h"
#include "ops/CommandOutcome.h"
#include "ops/FileDialogs.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

class EditCommands;
class Conveyor;
class MainFormServices;
class PortLink;
class Prompts;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabBar;
class QToolButton;
class TabPanel;
class TfmOption;
class TfmVersion;
class THexDump;
class TIdForm;
class TReadForm;
class TWarningForm;
class TWriteForm;

// The program's working window: tool bar, chip group, the Flash and EEPROM tabs with their
// hex views, status bar and main menu. Every control's objectName is its form name.
//
// The window is the commands' host: a button or menu item runs its command with the window,
// and the command reads the window's settings and images through CommandHost.
class TMainForm : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    // Builds the window and runs the creation sequence (FormCreate): opens PortName, loads the
    // configuration and switches to the configured port.
    TMainForm(ProgramState& state, PortLink& link, Prompts& prompts, MainFormServices& services,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // CommandHost
    ProgramState& state() override { return m_state; }
    Prompts& prompts() override { return m_prompts; }
    PortLink& link() override { return m_link; }
    ImageBuffer& image(MemoryKind memory) override;
    MemoryKind shownMemory() const override;
    bool writeImage(MemoryKind memory, int address, std::span<const uint8_t> bytes) override;
    bool autoIdentify() const override;
    bool programBoth() const override;
    int selectedChip() const override;
    LockFuseBits lockFuseBits() const override;
    void setLockFuseBits(const LockFuseBits& bits) override;
    bool chipIdentified(const IdBuffer& id, bool showReport) override;
    void voltageChanged() override;
    void setCaptionFile(const std::string& fileName) override;
    TransferProgress& progress(Transfer kind) override;
    FileDialogs& fileDialogs() override { return m_fileDialogs; }
    void recentFilesChanged() override;
    bool verifyAfterProgram() const override;
    void showStatus(const std::string& text) override;

    MainFormServices& services() { return m_services; }
    // The serial number and programming log settings in force (the options window edits them).
    const ProductionSettings& production() const { return m_production; }
    Conveyor& conveyor() const { return *m_conveyor; }

    // Null once the window has closed.
    THexDump* FlashView() const { return m_flashView; }
    THexDump* EepromView() const { return m_eepromView; }
    bool EepromAvailable() const { return m_eepromAvailable; }
    bool eepromTabSelected() const;
    ChipControls chipControls() const;
    QMenu* fileMenu() const { return m_fileMenu; }

    // Fills the identification report from the buffer and selects the chip it found; shows the
    // report modally when `show` is set. Callers run cbChipNameChange afterwards.
    void FillIdReport(const IdBuffer& id, bool show);
    TIdForm& idForm();
    TReadForm& readForm();
    TWriteForm& writeForm();
    const FileRecentMenu& recentMenu() const { return m_recentMenu; }

    // The fonts and the window's bounds as the configuration keeps them, and the other way.
    WindowSettings windowSettings() const;
    void applyViewFonts(const WindowSettings& settings);

    // The status-bar hint for the control under the pointer (ApplicationHint follows).
    void pointerOver(QWidget* widget);

    // A transfer is running: its progress window is up.
    bool transferRunning() const;
    // A chip command is running (perhaps waiting on a question, or the conveyor): the window
    // must not close under it, since it holds on to the images.
    bool commandRunning() const { return m_commandDepth > 0 || transferRunning(); }
    // Asks a running transfer to stop, as its stop button does, and the conveyor to end.
    void stopTransfer();
    // Closes as the exit command does, settings saved and the port let go, but without the
    // exit reminder: nobody may be there to answer it (a signal from the system).
    void closeWithoutReminder();

    // Where the Port menu looks for serial devices: the system's root; tests use a folder
    // laid out like it.
    void setDeviceRoot(const std::string& root) { m_deviceRoot = root; }

public slots:
    void cbChipNameChange();
    void TabControl1Change();
    void cbAutoClick();
    void cbUPPChange();
    void CursorMoved(int address);
    void ApplicationHint();

    void ToolButton2Click();
    void ToolButton1Click();
    void mnSaveAsClick();
    void mnExitClick();
    void tbReadChipClick();
    void tbChipWriteClick();
    void tbCompareClick();
    void N16Click();
    void mnBlankCheckClick();
    // "Автоматический режим": starts the conveyor, or ends it when it runs.
    void mnConveyorClick();
    void mnEraseClick();
    void cbLock1Click();
    void cbSPIENClick();
    void btLockBitsClick();
    void btReadFuseAndLockClick();
    void N378H1Click();
    void N278H1Click();
    void N3C2h1Click();
    void COM41Click();
    // Lists the serial devices present below COM1 to COM4; runs each time the menu opens.
    void refreshPortMenu();
    void mnOptionClick();
    void N14Click();
    void N17Click();

signals:
    // The closing sequence has run; the program ends with the main window.
    void closed();
    // The window has been shown and placed.
    void shown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Another language: the texts made here from values shown again in it.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A .hex, .bin or .eep file dropped on the window opens into the memory shown.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildToolBar(QWidget* client);
    void buildChipGroup(QWidget* client);
    void buildTabControl(QWidget* client);
    void buildMenu();
    void buildLanguageMenu(QMenu* settings);
    // The texts of the chip group that take several labels, and the group's widths for them.
    void showChipGroupLines();
    void layoutChipGroup();
    // «Данные: XX» and «Адрес: XXXX» above the dump, for the byte under the cursor.
    void showCursorLabels();
    void checkLanguageItem();
    // The «Язык / Language» items: "auto", "ru" or "en".
    void languageItemClick(const std::string& language);
    void retranslate();

    int designWidth(int formWidth) const;
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormPaint();
    void FormClose();

    void enablePortItems();
    void checkConfiguredPort();
    void portItemClick(int index);
    void showPortCheck();
    void devicePortClick(const std::string& path);
    void showPortInUse();
    CommandOutcome runOnPort(CommandOutcome (*command)(CommandHost&));
    void applyByteLog();
    void setFiveButtonsEnabled(bool enabled);
    // The status bar's CRC of the shown memory: when an image tells of a change, and when the
    // chip or the tab changes; never from a paint.
    void showChecksum();
    void saveConfiguration();

    ProgramState& m_state;
    PortLink& m_link;
    Prompts& m_prompts;
    MainFormServices& m_services;
    FileDialogs m_fileDialogs;
    FileRecentMenu m_recentMenu;
    ProductionSettings m_production;
    FirstUse<TReadForm> m_readForm;
    FirstUse<TWriteForm> m_writeForm;
    WindowProduction m_windowProduction; // the aids in use, after m_production
    Conveyor* m_conveyor = nullptr;
    bool m_closed = false;
    bool m_skipReminder = false;
    int m_commandDepth = 0;
    bool m_eepromAvailable = false;
    QString m_hint;

    QWidget* m_client = nullptr;
    QWidget* m_toolBar = nullptr;
    std::array<QToolButton*, 5> m_fiveButtons{};
    QToolButton* m_tbCheck = nullptr;
    QToolButton* m_tbBlankCheck = nullptr;
    QWidget* m_groupBox = nullptr;
    // What layoutChipGroup places: the controls sized to their text (with their designed
    // left), the labels centred, the lines and buttons as wide as the group.
    struct ChipGroupPlaces {
        QLabel* title = nullptr;
        QWidget* frame = nullptr;
        std::vector<std::pair<QWidget*, int>> fitted;
        std::vector<QLabel*> centred;
        std::vector<QWidget*> bevels;
        std::vector<QPushButton*> buttons;
    };
    ChipGroupPlaces m_chipGroupPlaces;
    std::array<QLabel*, 2> m_voltageLines{}; // «Напряжение программирования» on two lines
    std::array<QLabel*, 2> m_autoLines{}; // the lines under the «Автоматическая» box
    QComboBox* m_cbChipName = nullptr;
    QLabel* m_lbMemSize = nullptr;
    QComboBox* m_cbUPP = nullptr;
    QCheckBox* m_cbAuto = nullptr;
    std::array<QCheckBox*, 3> m_cbLock{};
    QCheckBox* m_cbSPIEN = nullptr;
    QCheckBox* m_cbRCEN = nullptr;
    QPushButton* m_btLockBits = nullptr;
    QPushButton* m_btReadFuseAndLock = nullptr;
    TabPanel* m_tabControl = nullptr;
    QLabel* m_lbData = nullptr;
    QLabel* m_lbAdres = nullptr;
    QCheckBox* m_cbEEPROM = nullptr;
    QCheckBox* m_compareBox = nullptr;
    // The images outlive their views, which the window deletes when it closes.
    ImageBuffer m_flashImage;
    ImageBuffer m_eepromImage;
    ImageEditor m_flashEditor{m_flashImage};
    ImageEditor m_eepromEditor{m_eepromImage};
    int m_editedChip = 0; // the chip whose images the edit histories belong to
    // The «Правка» menu; it goes before the editors it listens to.
    std::unique_ptr<EditCommands> m_editCommands;
    int m_flashCrcKey = -1; // the status bar's CRC follows each image
    int m_eepromCrcKey = -1;
    THexDump* m_flashView = nullptr;
    THexDump* m_eepromView = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanel = nullptr;

    QMenu* m_fileMenu = nullptr;
    QAction* m_mnSave = nullptr;
    std::array<QAction*, 4> m_portItems{};
    std::string m_checkedPort; // the port name or device path whose item has the mark
    QActionGroup* m_portGroup = nullptr;
    QMenu* m_portMenu = nullptr;
    QAction* m_devicesSeparator = nullptr;
    std::vector<QAction*> m_deviceItems;
    std::string m_deviceRoot = "/";
    QLabel* m_portPanel = nullptr;
    QLabel* m_crcPanel = nullptr;
    bool m_portLost = false;   // the device went away; the next command tries it again
    std::string m_captionFile; // the file named in the caption
    std::string m_cursorData = "00";
    std::string m_cursorAddress = "0000";
    std::string m_language = "auto"; // Language= of the configuration
    std::vector<std::pair<QAction*, std::string>> m_languageItems;

    // The other windows are built on first use (FirstUse): the start shows only this one.
    FirstUse<TWarningForm> m_warningForm;
    FirstUse<TfmOption> m_optionForm;
    FirstUse<TfmVersion> m_versionForm;
    FirstUse<TIdForm> m_idForm;
};
