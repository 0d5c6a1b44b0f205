/*
 * Builds the programmer's main window and serves as the host that the chip and file commands run
 * against. The constructor creates the controls, then FormCreate opens the port, loads the
 * configuration and fills the chip list. Handlers that talk to the chip go through runOnPort,
 * which takes up a lost port again and reports a new loss; the commands call back for images,
 * check boxes and status text. The flash and EEPROM images belong to the window, and the checksum
 * panel follows them. FormClose saves the settings, closes the port and deletes the views, so
 * methods that can run later check the view pointers.
 */
#include "app/TMainForm.h"

#include "app/AppTexts.h"
#include "app/Bevel.h"
#include "app/ComboBoxFont.h"
#include "app/Conveyor.h"
#include "app/EditCommands.h"
#include "app/HintText.h"
#include "app/LanguageSwitch.h"
#include "app/MainFormServices.h"
#include "app/OtherDevicesMessage.h"
#include "app/Pictures.h"
#include "app/TIdForm.h"
#include "app/TReadForm.h"
#include "app/TWarningForm.h"
#include "app/TWriteForm.h"
#include "app/TabPanel.h"
#include "app/TfmOption.h"
#include "app/TfmVersion.h"
#include "chip/Checksums.h"
#include "chip/VoltageRules.h"
#include "i18n/Format.h"
#include "i18n/LanguageChoice.h"
#include "i18n/Translation.h"
#include "link/LinkTexts.h"
#include "link/PortLink.h"
#include "ops/BlankCheckCommand.h"
#include "ops/ChipCommands.h"
#include "ops/ChipSelection.h"
#include "ops/DroppedFile.h"
#include "ops/FileCommands.h"
#include "ops/LockFuseCommands.h"
#include "platform/PortNames.h"
#include "platform/Prompts.h"
#include "platform/SerialDevices.h"
#include "view/THexDump.h"
#include "view/UiText.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int FormFontPixels = 11;
constexpr int StatusBarHeight = 25;
constexpr int ToolBarHeight = 58;
// Position of the EEPROM tab in the order buildTabControl adds the tabs: flash is 0, EEPROM is 1.
constexpr int TabEeprom = 1;

const QColor Navy(0, 0, 128);

// The hint property carries the whole "short|long" hint in Russian, the catalogues' key; the
// tooltip shows the short part in the chosen language.
constexpr const char* HintProperty = "tarnixHint";

// The text is looked up from the stored Russian key on each call, so retranslate can refresh a
// widget without knowing which hint it carries.
void showToolTip(QWidget* widget) {
    const QByteArray hint = widget->property(HintProperty).toByteArray();
    widget->setToolTip(QString::fromStdString(SplitHint(Translate(hint.constData())).shortText));
}

void setHint(QWidget* widget, const Text& hint) {
    widget->setProperty(HintProperty, QByteArray(hint.russian()));
    showToolTip(widget);
}

// The long part of the hint of the widget or of its nearest ancestor that has one.
QString LongHint(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QByteArray hint = w->property(HintProperty).toByteArray();
        if (!hint.isEmpty())
            return QString::fromStdString(SplitHint(Translate(hint.constData())).longText);
        // The window's own hint has been looked at by now. Going further would give a control in a
        // dialog the hint of the window behind it.
        if (w->isWindow())
            break;
    }
    return {};
}

// The size is in pixels, not points, because the form is laid out in fixed pixel coordinates.
QFont formFont(const QFont& base, bool bold) {
    QFont font = base;
    font.setPixelSize(FormFontPixels);
    font.setBold(bold);
    return font;
}

void colour(QWidget* widget, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

// Upper-case hex padded with zeros: 26 with 4 digits gives "001A". A value that needs more digits
// is not cut.
QString hexText(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The checksum covers the first `size` bytes as the chip's memory, not the whole buffer. A size of
// 0, which showChecksum passes when no valid chip is chosen, gives the placeholder text.
QString checksumText(std::span<const uint8_t> image, int size) {
    if (size <= 0)
        return QText(AppTexts::CrcNone);
    return QString::fromStdString(
        Format(AppTexts::Crc, Crc32Text(ChipMemoryChecksum(image, size).crc32)));
}

// The row indexes ChipTable without a check, so callers must pass 0 to ChipCount - 1.
QString memSizeText(int row) {
    return QString::fromStdString(
        Format(AppTexts::MemSize, ChipTable[static_cast<size_t>(row)].FlashSize));
}

// The lines of a text shown on labels one under the other.
QStringList lines(const Text& text) {
    return QText(text).split(QLatin1Char('\n'));
}

} // namespace

// The order of the steps matters. The conveyor is given the blank-check button's position, the
// chip menu and the status bar, so it comes after all three; FormCreate uses the edit commands
// that buildMenu makes and the controls of the chip group and the tabs, so it comes last.
TMainForm::TMainForm(ProgramState& state, PortLink& link, Prompts& prompts,
                     MainFormServices& services, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_link(link), m_prompts(prompts), m_services(services),
      m_windowProduction(m_production, [this] { saveConfiguration(); }) {
    setObjectName("MainForm");
    setWindowTitle(QText(AppTexts::MainCaption));
    setWindowIcon(Pictures::AppIcon());
    setFont(formFont(font(), false));

    m_client = new QWidget(this);
    m_client->setObjectName("MainFormClient");
    setCentralWidget(m_client);
    buildToolBar(m_client);
    buildChipGroup(m_client);
    buildTabControl(m_client);
    m_statusBar = new QStatusBar(m_client);
    m_statusBar->setObjectName("StatusBar1");
    m_statusBar->setSizeGripEnabled(true);
    buildMenu();
    m_conveyor = new Conveyor(*this, m_windowProduction);
    // right() is the last pixel inside the button, so + 1 gives the first free one. The
    // blank-check button starts at 338 and is 55 wide, so the conveyor's part starts at 393.
    m_conveyor->build(*m_toolBar, m_tbBlankCheck->geometry().right() + 1,
                      *menuBar()->findChild<QMenu*>("N6"), *m_statusBar,
                      [this] { mnConveyorClick(); });

    // Each resize of the client area runs FormResize, which moves the tool bar, status bar, group
    // and tabs; the filter goes in once they all exist.
    m_client->installEventFilter(this);
    setAcceptDrops(true);
    FormCreate();
}

TMainForm::~TMainForm() {
    // Taken off first, so that events raised while the views are being deleted no longer come into
    // eventFilter.
    qApp->removeEventFilter(this);
    // Before the images they follow go.
    delete m_flashView;
    // After FormClose both view pointers are null, and deleting null does nothing, so a window
    // that was closed first does not delete them twice.
    delete m_eepromView;
    // The callbacks hold a pointer to this window and must not outlive it.
    m_flashImage.unfollow(m_flashCrcKey);
    m_eepromImage.unfollow(m_eepromCrcKey);
}

// Buttons are laid from left to right, 55 pixels each, with an 8 pixel gap before the third. The
// first two stand at 0 and 55, the gap at 110, and the others at 118, 173, 228, 283 and 338.
void TMainForm::buildToolBar(QWidget* client) {
    m_toolBar = new Bevel(Bevel::TopAndBottom, client);
    // A widget that is transparent for mouse events also keeps them from its children, and the
    // tool buttons here must get their clicks.
    m_toolBar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_toolBar->setObjectName("ToolBar1");
    struct Button {
        const char* name;
        int picture;
        Text hint;
        void (TMainForm::*handler)();
    };
    // The order counts: the loop decides by index where the gap goes and which member keeps the
    // button.
    const Button buttons[] = {
        {"ToolButton2", 0, AppTexts::HintOpen, &TMainForm::ToolButton2Click},
        {"ToolButton1", 1, AppTexts::HintSave, &TMainForm::ToolButton1Click},
        {"tbReadChip", 2, AppTexts::HintRead, &TMainForm::tbReadChipClick},
        {"tbChipWrite", 3, AppTexts::HintWrite, &TMainForm::tbChipWriteClick},
        {"tbCompare", 4, AppTexts::HintCompare, &TMainForm::tbCompareClick},
        {"tbCheck", 5, AppTexts::HintCheck, &TMainForm::N16Click},
        {"tbBlankCheck", 6, AppTexts::HintBlankCheck, &TMainForm::mnBlankCheckClick},
    };
    int left = 0;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (i == 2) {
            auto* separator = new QWidget(m_toolBar);
            separator->setObjectName("ToolButton8");
            separator->setGeometry(left, 2, 8, 54);
            left += 8;
        }
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(buttons[i].name);
        button->setAutoRaise(true);
        button->setIcon(Pictures::ToolIcon(buttons[i].picture));
        button->setIconSize(QSize(48, 48));
        button->setGeometry(left, 2, 55, 54);
        setHint(button, buttons[i].hint);
        connect(button, &QToolButton::clicked, this, buttons[i].handler);
        left += 55;
        // The first five buttons go into m_fiveButtons, which is switched on and off with the tab
        // and the chip. Identify and blank check have members of their own.
        if (i < 5)
            m_fiveButtons[i] = button;
        else if (i == 5)
            m_tbCheck = button;
        else
            m_tbBlankCheck = button;
    }
}

// Creates the controls at their designed places and registers them in m_chipGroupPlaces by how
// they must be laid out: fitted to their text, centred, stretched lines or full-width buttons.
// layoutChipGroup then works from these lists, so a control that is left out of them keeps its
// first size.
void TMainForm::buildChipGroup(QWidget* client) {
    m_groupBox = new QWidget(client);
    m_groupBox->setObjectName("GroupBox1");
    auto* frame = new Bevel(Bevel::Box, m_groupBox);
    frame->setObjectName("GroupBox1Frame");
    auto* title = new QLabel(m_groupBox);
    SetUiText(title, AppTexts::ChipGroup);
    title->setObjectName("GroupBox1Caption");
    title->setFont(formFont(font(), true));
    colour(title, Qt::blue);
    title->move(8, 0);
    title->setAutoFillBackground(true);
    m_chipGroupPlaces.title = title;
    m_chipGroupPlaces.frame = frame;

    const QFont plain = formFont(font(), false);
    const QFont bold = formFont(font(), true);
    // Each text is placed by layoutChipGroup, which runs again when the language changes.
    auto label = [&](const char* name, int left, int top, bool isBold, const QColor& textColour) {
        auto* l = new QLabel(m_groupBox);
        l->setObjectName(name);
        l->setFont(isBold ? bold : plain);
        colour(l, textColour);
        l->move(left, top);
        // The designed left edge is kept apart from the control because x() will not do for
        // measuring later: a centred label starts at 4 but is moved by layoutChipGroup.
        m_chipGroupPlaces.fitted.emplace_back(l, left);
        return l;
    };
    auto textLabel = [&](const char* name, const Text& text, int left, int top, bool isBold,
                         const QColor& textColour) {
        QLabel* l = label(name, left, top, isBold, textColour);
        SetUiText(l, text);
        return l;
    };
    // Such a label is in two lists: `fitted`, through label(), gives it its size, and `centred`
    // gives it its place.
    auto centred = [&](const char* name, int top) {
        QLabel* l = label(name, 4, top, true, Navy);
        m_chipGroupPlaces.centred.push_back(l);
        return l;
    };
    auto checkBox = [&](const char* name, int left, int top) {
        auto* box = new QCheckBox(m_groupBox);
        box->setObjectName(name);
        box->setFont(plain);
        box->move(left, top);
        m_chipGroupPlaces.fitted.emplace_back(box, left);
        return box;
    };
    auto textCheckBox = [&](const char* name, const Text& text, int left, int top) {
        QCheckBox* box = checkBox(name, left, top);
        SetUiText(box, text);
        return box;
    };
    auto bevel = [&](const char* name, int top) {
        auto* b = new Bevel(Bevel::TopLine, m_groupBox);
        b->setObjectName(name);
        b->setGeometry(4, top, 120, 2);
        m_chipGroupPlaces.bevels.push_back(b);
    };
    auto button = [&](const char* name, const Text& text, int top) {
        auto* b = new QPushButton(m_groupBox);
        SetUiText(b, text);
        b->setObjectName(name);
        b->setFont(plain);
        b->setGeometry(8, top, 113, 20);
        m_chipGroupPlaces.buttons.push_back(b);
        return b;
    };

    m_cbChipName = new QComboBox(m_groupBox);
    m_cbChipName->setObjectName("cbChipName");
    SetComboBoxFont(*m_cbChipName, bold);
    setHint(m_cbChipName, AppTexts::HintChipName);
    // activated comes only from a choice by the user. Code that sets the row itself must call
    // cbChipNameChange, as chipIdentified does.
    connect(m_cbChipName, &QComboBox::activated, this, &TMainForm::cbChipNameChange);

    m_lbMemSize = new QLabel(m_groupBox);
    m_lbMemSize->setObjectName("lbMemSize");
    m_lbMemSize->setFont(plain);
    m_lbMemSize->setAlignment(Qt::AlignCenter);

    bevel("Bevel1", 55);
    // These labels have no text yet; showChipGroupLines spreads one translated text over them.
    m_voltageLines = {centred("Label4", 59), centred("Label5", 72)};
    m_cbUPP = new QComboBox(m_groupBox);
    m_cbUPP->setObjectName("cbUPP");
    SetComboBoxFont(*m_cbUPP, plain);
    m_cbUPP->addItems({"5", "12"});
    m_cbUPP->setGeometry(23, 89, 51, 21);
    setHint(m_cbUPP, AppTexts::HintUpp);
    connect(m_cbUPP, &QComboBox::activated, this, &TMainForm::cbUPPChange);
    textLabel("Label6", AppTexts::Volt, 80, 92, true, Qt::black);

    bevel("Bevel2", 115);
    m_cbAuto = checkBox("cbAuto", 10, 118);
    setHint(m_cbAuto, AppTexts::HintAuto);
    // Unlike activated, toggled also fires when code changes the box, and FormCreate relies on
    // that to bring the lists into their first state.
    connect(m_cbAuto, &QCheckBox::toggled, this, &TMainForm::cbAutoClick);
    m_autoLines = {label("Label2", 29, 131, false, Qt::black),
                   label("Label3", 29, 141, false, Qt::black)};

    bevel("Bevel3", 154);
    SetUiText(centred("Label8", 156), AppTexts::LockBits);
    const char* lockNames[] = {"cbLock1", "cbLock2", "cbLock3"};
    const Text lockTexts[] = {AppTexts::Lock1, AppTexts::Lock2, AppTexts::Lock3};
    for (size_t i = 0; i < 3; ++i) {
        m_cbLock[i] = textCheckBox(lockNames[i], lockTexts[i], 6, 169 + 16 * static_cast<int>(i));
        // The three boxes share one handler, which hands over the window and not the box that
        // changed.
        connect(m_cbLock[i], &QCheckBox::toggled, this, &TMainForm::cbLock1Click);
    }
    SetUiText(centred("Label7", 218), AppTexts::FuseBits);
    m_cbSPIEN = checkBox("cbSPIEN", 8, 233);
    m_cbSPIEN->setText(QStringLiteral("SPIEN"));
    m_cbRCEN = checkBox("cbRCEN", 66, 233);
    m_cbRCEN->setText(QStringLiteral("RCEN"));
    // The fuse boxes and the button that reads the bits stay off until cbChipNameChange meets a
    // chip with EEPROM.
    m_cbSPIEN->setEnabled(false);
    m_cbRCEN->setEnabled(false);
    connect(m_cbSPIEN, &QCheckBox::toggled, this, &TMainForm::cbSPIENClick);
    connect(m_cbRCEN, &QCheckBox::toggled, this, &TMainForm::cbSPIENClick);

    // Below the bits, so every control above keeps its place.
    bevel("Bevel4", 299);
    m_compareBox = textCheckBox("CompareBox", AppTexts::WriteVerify, 6, 302);
    // Ticked before the handler is connected, so this default does not write to the program state.
    // FormCreate sets the box again from the loaded configuration.
    m_compareBox->setChecked(true);
    connect(m_compareBox, &QCheckBox::toggled, this,
            [this](bool ticked) { m_state.VerifyAfterWrite = ticked; });

    m_btLockBits = button("btLockBits", AppTexts::Program, 254);
    setHint(m_btLockBits, AppTexts::HintLockBits);
    connect(m_btLockBits, &QPushButton::clicked, this, &TMainForm::btLockBitsClick);
    m_btReadFuseAndLock = button("btReadFuseAndLock", AppTexts::ReadBits, 276);
    m_btReadFuseAndLock->setEnabled(false);
    connect(m_btReadFuseAndLock, &QPushButton::clicked, this, &TMainForm::btReadFuseAndLockClick);

    // The texts must be in place before layoutChipGroup measures the controls.
    showChipGroupLines();
    // The height must be set before the layout, which derives the frame's height from it; the
    // width of 128 is replaced if the texts need more.
    m_groupBox->setGeometry(3, 61, 128, 322);
    layoutChipGroup();
    // The frame follows the group's height, which FormResize changes.
    m_groupBox->installEventFilter(this);
}

// Each of the two texts is split at its line breaks. The voltage text fills two labels; the
// automatic text gives its first line to the check box and the next ones to the labels below. A
// translation with fewer lines leaves the rest blank, because value() returns an empty string past
// the end.
void TMainForm::showChipGroupLines() {
    const QStringList voltage = lines(AppTexts::Voltage);
    const QStringList autoSetting = lines(AppTexts::Auto);
    for (size_t i = 0; i < m_voltageLines.size(); ++i)
        m_voltageLines[i]->setText(voltage.value(static_cast<qsizetype>(i)));
    m_cbAuto->setText(autoSetting.value(0));
    for (size_t i = 0; i < m_autoLines.size(); ++i)
        m_autoLines[i]->setText(autoSetting.value(static_cast<qsizetype>(i) + 1));
}

// First finds the right edge the widest control needs, then fits the others to the resulting
// width. If that edge is 140, the group becomes 146 wide, the chip list 122, and a centred label
// 60 wide moves to (146 - 60) / 2 = 43. It starts from the designed positions each time, so
// repeated calls do not add up and the group can shrink again.
void TMainForm::layoutChipGroup() {
    ChipGroupPlaces& places = m_chipGroupPlaces;
    places.title->adjustSize();
    int widest = 0; // right edge of the widest control at its designed left
    for (auto& [control, left] : places.fitted) {
        control->adjustSize();
        widest = std::max(widest, left + control->sizeHint().width());
    }
    for (QPushButton* b : places.buttons)
        widest = std::max(widest, 8 + b->sizeHint().width());

    // The group is 128 wide by design; it grows when the font needs more room, and the
    // centred and full-width controls follow.
    const int width = std::max(128, widest + 6);
    m_cbChipName->setGeometry(12, 17, width - 24, 21);
    m_lbMemSize->setGeometry(4, 40, width - 8, 14);
    for (QLabel* l : places.centred)
        l->move((width - l->width()) / 2, l->y());
    for (QWidget* b : places.bevels)
        b->setGeometry(4, b->y(), width - 8, 2);
    m_btLockBits->setGeometry(8, 254, width - 16, 20);
    m_btReadFuseAndLock->setGeometry(8, 276, width - 16, 20);
    // The frame starts at half the title's height, so its top line would run through the caption;
    // the title has a filled background and lies above the frame, which leaves a gap in the line.
    places.frame->setGeometry(0, places.title->height() / 2, width,
                              m_groupBox->height() - places.title->height() / 2);
    m_groupBox->resize(width, m_groupBox->height());
}

void TMainForm::buildTabControl(QWidget* client) {
    m_tabControl = new TabPanel(client);
    m_tabControl->setObjectName("TabControl1");
    // The order must agree with TabEeprom, since the rest of the window tells the tabs apart by
    // index.
    SetUiItems(m_tabControl->tabBar(), {AppTexts::TabFlash, AppTexts::TabEeprom});
    m_tabControl->setGeometry(135, 63, 394, 300);
    // A change that comes before FormCreate has made the views is ignored by TabControl1Change.
    connect(m_tabControl, &TabPanel::currentChanged, this, &TMainForm::TabControl1Change);

    const QFont bold = formFont(font(), true);
    m_lbData = new QLabel(m_tabControl);
    m_lbData->setObjectName("lbData");
    m_lbData->setFont(bold);
    m_lbData->setGeometry(8, 27, 80, 13);
    m_lbAdres = new QLabel(m_tabControl);
    m_lbAdres->setObjectName("lbAdres");
    m_lbAdres->setFont(bold);
    m_lbAdres->setGeometry(92, 27, 88, 13);
    showCursorLabels();
    m_cbEEPROM = new QCheckBox(m_tabControl);
    SetUiText(m_cbEEPROM, AppTexts::ProgramBoth);
    m_cbEEPROM->setObjectName("cbEEPROM");
    m_cbEEPROM->setFont(formFont(font(), false));
    m_cbEEPROM->adjustSize();
    m_cbEEPROM->move(184, 25);
}

// Works from the kept cursor strings, so a change of language can write the labels again without
// the cursor moving. A label never gets narrower than its designed width.
void TMainForm::showCursorLabels() {
    m_lbData->setText(QString::fromStdString(Format(AppTexts::Data, m_cursorData)));
    m_lbAdres->setText(QString::fromStdString(Format(AppTexts::Address, m_cursorAddress)));
    // Drawn for the Russian words; another language's get the room they need.
    m_lbData->resize(std::max(80, m_lbData->sizeHint().width()), m_lbData->height());
    m_lbAdres->resize(std::max(88, m_lbAdres->sizeHint().width()), m_lbAdres->height());
}

// Builds the menus from left to right; the edit menu comes from EditCommands and is put between
// file and chip. The object names matter, since the constructor finds the chip menu by "N6".
void TMainForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    auto menu = [&](const char* name, const Text& text) {
        QMenu* m = bar->addMenu(QString());
        SetUiText(m, text);
        m->setObjectName(name);
        m->menuAction()->setObjectName(QString::fromUtf8(name) + "Action");
        return m;
    };
    // Takes the text as it is, which suits the port names; `item` builds on it for texts that
    // follow the language.
    auto plainItem = [&](QMenu* m, const char* name, const QString& text, const QKeySequence& keys,
                         void (TMainForm::*handler)()) {
        QAction* action = m->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto item = [&](QMenu* m, const char* name, const Text& text, const QKeySequence& keys,
                    void (TMainForm::*handler)()) {
        QAction* action = plainItem(m, name, QString(), keys, handler);
        SetUiText(action, text);
        return action;
    };

    m_fileMenu = menu("N1", AppTexts::MenuFile);
    item(m_fileMenu, "tCtrlO1", AppTexts::MenuOpen, QKeySequence("Ctrl+O"),
         &TMainForm::ToolButton2Click);
    m_mnSave = item(m_fileMenu, "mnSave", AppTexts::MenuSave, QKeySequence("Ctrl+S"),
                    &TMainForm::ToolButton1Click);
    item(m_fileMenu, "mnSaveAs", AppTexts::MenuSaveAs, {}, &TMainForm::mnSaveAsClick);
    m_fileMenu->addSeparator()->setObjectName("N4");
    item(m_fileMenu, "mnExit", AppTexts::MenuExit, QKeySequence("Alt+F4"), &TMainForm::mnExitClick);

    // The view is asked for at each use and not passed here, because the views are made later in
    // FormCreate and the right one depends on the tab. On the EEPROM tab of a chip without EEPROM
    // the answer is null.
    m_editCommands = std::make_unique<EditCommands>(
        *this, m_services,
        [this]() -> THexDump* {
            if (eepromTabSelected())
                return m_eepromAvailable ? m_eepromView : nullptr;
            return m_flashView;
        },
        this);
    bar->addMenu(m_editCommands->menu());

    QMenu* chip = menu("N6", AppTexts::MenuChip);
    item(chip, "N7", AppTexts::MenuWrite, QKeySequence("Ctrl+W"), &TMainForm::tbChipWriteClick);
    item(chip, "N8", AppTexts::MenuRead, QKeySequence("Ctrl+R"), &TMainForm::tbReadChipClick);
    item(chip, "mnErase", AppTexts::MenuErase, QKeySequence("Ctrl+E"), &TMainForm::mnEraseClick);
    item(chip, "mnCompare", AppTexts::MenuCompare, QKeySequence("Ctrl+C"),
         &TMainForm::tbCompareClick);
    item(chip, "N16", AppTexts::MenuIdentify, QKeySequence("Ctrl+I"), &TMainForm::N16Click);
    item(chip, "mnBlankCheck", AppTexts::MenuBlankCheck, {}, &TMainForm::mnBlankCheckClick);

    QMenu* settings = menu("N10", AppTexts::MenuSettings);
    QMenu* port = settings->addMenu(QString());
    SetUiText(port, AppTexts::MenuPort);
    port->setObjectName("N11");
    port->menuAction()->setObjectName("N11Action");
    m_portGroup = new QActionGroup(this);
    // The optional kind of exclusion allows no tick at all, which showPortCheck needs when the
    // port in use has no item in the menu.
    m_portGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char* portItemNames[] = {"N378H1", "N278H1", "N3C2h1", "COM41"};
    // Names, handlers and ComPortNames are matched by position, and each handler passes the same
    // number on to portItemClick.
    void (TMainForm::*portHandlers[])() = {&TMainForm::N378H1Click, &TMainForm::N278H1Click,
                                           &TMainForm::N3C2h1Click, &TMainForm::COM41Click};
    for (size_t i = 0; i < 4; ++i) {
        QAction* action = plainItem(port, portItemNames[i], QString::fromUtf8(ComPortNames[i]), {},
                                    portHandlers[i]);
        action->setCheckable(true);
        m_portGroup->addAction(action);
        m_portItems[i] = action;
    }
    m_portMenu = port;
    // Serial devices come and go, so their items are built anew each time the menu opens.
    connect(port, &QMenu::aboutToShow, this, &TMainForm::refreshPortMenu);
    item(settings, "mnOption", AppTexts::MenuOption, {}, &TMainForm::mnOptionClick);
    buildLanguageMenu(settings);

    QMenu* help = menu("N13", AppTexts::MenuHelp);
    item(help, "N14", AppTexts::MenuAbout, {}, &TMainForm::N14Click);
    item(help, "N17", AppTexts::MenuContents, QKeySequence(Qt::Key_F1), &TMainForm::N17Click);
}

void TMainForm::buildLanguageMenu(QMenu* settings) {
    // The title of this menu and the two language names are fixed texts and stay the same in
    // either language; the automatic entry is translated.
    QMenu* menu = settings->addMenu(QString::fromUtf8(AppTexts::MenuLanguage));
    menu->setObjectName("mnLanguage");
    menu->menuAction()->setObjectName("mnLanguageAction");
    auto* group = new QActionGroup(menu);
    auto add = [&](const char* name, const QString& text, const std::string& language) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        group->addAction(action);
        // triggered comes from a user's choice and not from setChecked, so checkLanguageItem can
        // move the tick without switching the language again.
        connect(action, &QAction::triggered, this,
                [this, language] { languageItemClick(language); });
        m_languageItems.emplace_back(action, language);
        return action;
    };
    SetUiText(add("mnLanguageAuto", QString(), "auto"), AppTexts::MenuLanguageAuto);
    add("mnLanguageRu", QString::fromUtf8(AppTexts::MenuLanguageRussian), "ru");
    add("mnLanguageEn", QString::fromUtf8(AppTexts::MenuLanguageEnglish), "en");
    checkLanguageItem();
}

// The tick follows the setting and not the language in effect: with "auto" the automatic entry
// stays ticked whatever language the run uses.
void TMainForm::checkLanguageItem() {
    for (const auto& [action, language] : m_languageItems)
        action->setChecked(language == m_language);
}

// m_language is set first, because windowSettings reads it when the configuration is saved below.
// It keeps the choice as made, "auto" included, while LanguageForThisRun gives the language to
// switch to.
void TMainForm::languageItemClick(const std::string& language) {
    m_language = language;
    checkLanguageItem();
    SwitchLanguage(LanguageForThisRun(language));
    // Kept at once, as the options' «Сохранить» does.
    saveConfiguration();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TMainForm::retranslate() {
    if (!m_statusPanel)
        return; // still being built
    // The other windows are built on first use: one not shown now is built again, in the
    // new language, the next time it is wanted.
    m_warningForm.discardHidden();
    m_optionForm.discardHidden();
    m_versionForm.discardHidden();
    m_idForm.discardHidden();
    m_readForm.discardHidden();
    m_writeForm.discardHidden();

    // Hints are not set through SetUiText, so their tooltips are refreshed here from the stored
    // keys.
    for (QWidget* widget : findChildren<QWidget*>())
        if (widget->property(HintProperty).isValid())
            showToolTip(widget);
    // The order counts: new texts first, then the group's width from them, then FormResize, which
    // places the tabs to the right of the group.
    showChipGroupLines();
    layoutChipGroup();
    m_cbEEPROM->adjustSize();
    FormResize();
    setCaptionFile(m_captionFile);
    const int row = m_cbChipName->currentIndex();
    if (row >= 0 && row < ChipCount)
        m_lbMemSize->setText(memSizeText(row));
    showCursorLabels();
    // With the last hint forgotten, the next control under the pointer counts as a change and its
    // hint appears in the new language.
    m_hint.clear();
    m_statusPanel->setText(QText(AppTexts::Ready));
    showChecksum();
    showPortInUse();
}

// Brings the finished controls to life, in an order the steps depend on: views and image
// callbacks, port, status panels, first control states, then the configuration, which overrides
// the defaults set before it. The chip list is filled near the end, and the window gets its design
// size only if no saved placement is waiting.
void TMainForm::FormCreate() {
    // The exit reminder is built when it is first shown (FormClose).

    auto makeView = [this](const char* name, ImageEditor& editor) {
        auto* view = new THexDump(editor, m_tabControl);
        view->setObjectName(name);
        view->setScrollBars(THexDump::ScrollStyle::Vertical);
        connect(view, &THexDump::cursorMoved, this, &TMainForm::CursorMoved);
        m_editCommands->attach(*view);
        // The font dialog is a question to the user like any other: it goes through the prompts.
        // It starts on the face actually drawn (the family asked for may not exist here) and
        // keeps the style the user picks.
        view->setFontChooser([this](const QFont& current) -> std::optional<QFont> {
            const QFontInfo drawn(current);
            // A font sized in points has no pixel size and reports -1; the size really drawn is
            // used then.
            const int pixels = current.pixelSize() > 0 ? current.pixelSize() : drawn.pixelSize();
            const auto chosen = m_prompts.chooseFont(
                {drawn.family().toStdString(), pixels, drawn.bold(), drawn.italic()});
            if (!chosen)
                return std::nullopt;
            // Starts from the current font, so properties the prompt does not cover are kept.
            QFont font = current;
            font.setFamily(QString::fromStdString(chosen->family));
            font.setPixelSize(chosen->pixelSize);
            font.setBold(chosen->bold);
            font.setItalic(chosen->italic);
            return font;
        });
        // A first placement; FormPaint places the views for good.
        view->setGeometry(3, 3, m_tabControl->width() - 6, m_tabControl->height() - 6);
        view->setMaxAdres(ChipTable[0].FlashSize);
        return view;
    };
    m_flashView = makeView("FlashView", m_flashEditor);
    m_eepromView = makeView("EepromView", m_eepromEditor);
    // The status bar's CRC follows the images: whatever changes their bytes (a load, a read,
    // a key typed into the view, a serial number) tells it.
    m_flashCrcKey = m_flashImage.follow([this](ImageChange) { showChecksum(); });
    m_eepromCrcKey = m_eepromImage.follow([this](ImageChange) { showChecksum(); });
    m_eepromView->hide();
    m_cbEEPROM->setEnabled(false);

    m_state.FuseByte = 0xFF;

    enablePortItems();
    m_link.open(m_state.PortName); // the start window opened it a moment ago
    m_link.ConfigurePort();

    m_statusPanel = new QLabel(QText(AppTexts::Ready), m_statusBar);
    m_statusPanel->setObjectName("StatusPanel");
    m_statusBar->addWidget(m_statusPanel, 1);
    m_statusPanel->setMinimumWidth(1); // a long hint gives way to the panels beside it
    m_statusBar->addPermanentWidget(m_editCommands->panel());
    m_crcPanel = new QLabel(m_statusBar);
    m_crcPanel->setObjectName("CrcPanel");
    m_statusBar->addPermanentWidget(m_crcPanel);
    m_portPanel = new QLabel(m_statusBar);
    m_portPanel->setObjectName("PortPanel");
    m_statusBar->addPermanentWidget(m_portPanel);
    // Enter and Leave go to the control the pointer crosses, so a filter on the window alone would
    // miss those of its children; the one on the application sees them all.
    qApp->installEventFilter(this);

    m_cbUPP->setCurrentIndex(0);
    m_state.ProgVoltage = 5;
    // With no row chosen the index is -1, so cbAutoClick takes its general branch and leaves both
    // the chip list and the voltage list locked.
    m_cbAuto->setChecked(true); // runs cbAutoClick with the chip list still empty

    m_state.FlashFileName = "noname";
    m_state.FileKind = fkBin;
    m_eepromAvailable = false;

    // ProgramDir has been set at program entry, before the port probe needed the [Ports] keys.
    m_state.RecentFiles.clear();
    // Filled from the window as it stands, so a value that loading does not touch keeps its
    // present setting.
    WindowSettings settings = windowSettings();
    m_services.loadConfiguration(m_state, settings);
    applyViewFonts(settings);
    m_production = settings.Production;
    m_windowProduction.settingsChanged();
    m_language = settings.Language;
    checkLanguageItem();
    m_compareBox->setChecked(m_state.VerifyAfterWrite);
    applyByteLog();

    checkConfiguredPort();
    showPortInUse();
    // With recent files loaded, the saved placement is left for FormShow, and the design geometry
    // at the end of this method is not used.
    if (!m_state.RecentFiles.empty()) {
        recentFilesChanged();
        m_state.PlacementPending = true;
    }

    {
        // Filling the list and setting its first row should not look like a choice of chip.
        const QSignalBlocker quiet(m_cbChipName);
        for (const TChip& chip : ChipTable)
            m_cbChipName->addItem(
                QString::fromUtf8(chip.Name.data(), static_cast<qsizetype>(chip.Name.size())));
        m_cbChipName->setCurrentIndex(0);
    }
    m_lbMemSize->setText(memSizeText(m_cbChipName->currentIndex()));
    showChecksum();

    if (!m_state.PlacementPending) {
        const WindowPlacement design;
        setGeometry(design.Left, design.Top, designWidth(design.Width), design.Height);
    }
}

// Measures on a copy of the view's layout, made 10000 pixels wide so that a line is not cramped;
// the view itself is not changed. The result is never below the width asked for.
int TMainForm::designWidth(int formWidth) const {
    // A whole hex line and the tab's check box must fit: the Linux fonts are wider than the
    // ones the form was drawn for.
    HexLayout line = m_flashView->layout();
    constexpr int Wide = 10000;
    line.setViewSize(Wide, 400, true, false);
    // chars[15] is the last of the 16 characters in a line, and Wide - rightEdge is the strip the
    // layout keeps free at the right. If the characters end at 480 and rightEdge is 9983, the view
    // needs 480 + 17 + 2 = 499 pixels.
    const int viewWidth = line.lineCells().chars[15].right + (Wide - line.rightEdge) + 2;
    const int tabWidth = std::max(viewWidth + 8, m_cbEEPROM->x() + m_cbEEPROM->width() + 8);
    const int tabLeft = m_groupBox->x() + m_groupBox->width() + 4;
    return std::max(formWidth, tabLeft + tabWidth + 6);
}

// Bit i of the mask belongs to menu item i, so a mask of 5, binary 0101, enables the first and
// third ports.
void TMainForm::enablePortItems() {
    for (size_t i = 0; i < m_portItems.size(); ++i)
        m_portItems[i]->setEnabled((m_state.PortMask >> i) & 1u);
}

// Settles which port to use after the configuration is loaded. The value "x" asks for no
// particular port: the open one is kept, and its item is ticked only if it is a device and not one
// of the four COM names. Any other value is switched to, unless that port is already open.
void TMainForm::checkConfiguredPort() {
    const bool onDevice =
        !m_state.PortName.empty() &&
        std::find(ComPortNames.begin(), ComPortNames.end(), m_state.PortName) == ComPortNames.end();
    if (m_state.ConfiguredPort == "x") {
        if (onDevice) { // a device found at start: its menu item shows it is in use
            m_checkedPort = m_state.PortName;
            showPortCheck();
        }
        return;
    }
    const std::string configured = m_state.ConfiguredPort;
    // The start found the saved device and opened it already.
    const bool inUse = configured == m_state.PortName && m_link.port();
    // A failed switch does not stop the start. The user is told which port was wanted, which name
    // the program state holds and why the opening failed.
    if (!inUse && !m_link.ExchangePort(configured)) {
        MessageRequest message;
        message.caption = LinkTexts::OpenPortCaption;
        message.text = Format(AppTexts::CannotUsePort, configured, m_state.PortName);
        message.icon = MessageIcon::Warning;
        message.detail = m_link.lastOpenFailure();
        m_prompts.showMessage(message);
    }
    // The tick follows PortName and not the configured name, because the switch may have failed.
    m_checkedPort = m_state.PortName;
    showPortCheck();
}

// The index counts into ComPortNames. After a successful switch m_portLost is cleared, since
// runOnPort has no lost port left to take up.
void TMainForm::portItemClick(int index) {
    const std::string name(ComPortNames[static_cast<size_t>(index)]);
    if (m_link.ExchangePort(name)) {
        m_checkedPort = name;
        m_portLost = false;
    }
    // The menu has already toggled the item; put the mark where the port in use says.
    showPortCheck();
}

// Throws away the device items of the last opening and makes new ones from the devices present
// now. The four COM items are not touched.
void TMainForm::refreshPortMenu() {
    for (QAction* item : m_deviceItems) {
        m_portGroup->removeAction(item);
        delete item;
    }
    m_deviceItems.clear();
    const std::vector<SerialDevice> devices = ListSerialDevices(m_deviceRoot);
    // The separator is made once and then only shown or hidden, so repeated openings do not pile
    // up lines.
    if (!m_devicesSeparator) {
        m_devicesSeparator = m_portMenu->addSeparator();
        m_devicesSeparator->setObjectName("PortDevicesSeparator");
    }
    m_devicesSeparator->setVisible(!devices.empty());
    for (const SerialDevice& device : devices) {
        // A single ampersand in a menu text marks a shortcut letter, so it is doubled: "A&B" must
        // be passed as "A&&B" to appear as written.
        QString text = QString::fromStdString(device.name).replace('&', "&&");
        if (!device.terminal.empty() && device.terminal != device.name)
            text += QStringLiteral("  (%1)").arg(QString::fromStdString(device.terminal));
        QAction* item = m_portMenu->addAction(text);
        item->setObjectName(QStringLiteral("PortDevice%1").arg(m_deviceItems.size()));
        // showPortCheck compares this path with m_checkedPort to find the item to tick.
        item->setData(QString::fromStdString(device.path));
        item->setCheckable(true);
        m_portGroup->addAction(item);
        // The path is copied into the handler, because the device list is gone when this method
        // returns.
        connect(item, &QAction::triggered, this,
                [this, path = device.path] { devicePortClick(path); });
        m_deviceItems.push_back(item);
    }
    // The new items start without a tick, even the one for the port in use.
    showPortCheck();
}

void TMainForm::devicePortClick(const std::string& path) {
    if (m_link.ExchangePort(path)) {
        m_checkedPort = path;
        m_portLost = false;
        saveConfiguration(); // a device chosen from the list is remembered at once
    }
    showPortCheck();
}

// Sets the ticks from m_checkedPort alone, over whatever Qt toggled on the click. If no item
// matches, no item is ticked. A device that is plugged out can thus stay the checked port without
// an entry.
void TMainForm::showPortCheck() {
    for (size_t i = 0; i < m_portItems.size(); ++i)
        m_portItems[i]->setChecked(m_checkedPort == ComPortNames[i]);
    for (QAction* item : m_deviceItems)
        item->setChecked(item->data().toString().toStdString() == m_checkedPort);
    showPortInUse();
}

// Writes the port into the status bar, together with the device behind it when the two names
// differ. An open port is judged by the link and not by the stored name, so a port that was closed
// after a loss shows as not open.
void TMainForm::showPortInUse() {
    if (!m_portPanel)
        return;
    const std::string& name = m_state.PortName;
    const std::string& device = m_link.devicePath();
    if (!m_link.port() || name.empty()) {
        m_portPanel->setText(QText(AppTexts::PortNotOpen));
        return;
    }
    const std::string text = !device.empty() && device != name
                                 ? Format(AppTexts::PortInUseDevice, name, device)
                                 : Format(AppTexts::PortInUse, name);
    m_portPanel->setText(QString::fromStdString(text));
}

// Runs one command with the port cared for on both sides. Before it, a port lost earlier is opened
// again; if that fails the command runs all the same, and m_portLost stays set. After it come the
// hint about other devices when there was no answer, the message about a port that has just gone,
// and the status panel. The command's outcome is passed on unchanged.
CommandOutcome TMainForm::runOnPort(CommandOutcome (*command)(CommandHost&)) {
    // An adapter plugged back in after it went away is taken up again without asking.
    if (m_portLost && m_link.open(m_state.PortName)) {
        m_link.ConfigurePort();
        m_portLost = false;
    }
    // A count and not a flag, so that a command started inside another does not make the outer one
    // look finished.
    ++m_commandDepth;
    CommandOutcome outcome = command(*this);
    --m_commandDepth;
    // After the no-answer message: the programmer may hang on another device.
    if (outcome.kind == CommandOutcome::Kind::NoAnswer) {
        // The result is empty when there is no other device worth naming, and then no second
        // message follows.
        if (const std::optional<MessageRequest> others =
                OtherDevicesMessage(m_state.PortName, m_link.devicePath(), m_deviceRoot))
            m_prompts.showMessage(*others);
    }
    // Together the two tests report a loss once; m_portLost stays set until a port has been opened
    // again.
    if (m_link.portLost() && !m_portLost) {
        const std::string device =
            m_link.devicePath().empty() ? m_state.PortName : m_link.devicePath();
        MessageRequest message;
        message.caption = AppTexts::MenuPort;
        message.text = Format(AppTexts::PortLost, device);
        message.icon = MessageIcon::Warning;
        m_prompts.showMessage(message);
        // Closed here so that the next command starts with a fresh open.
        m_link.close();
        m_portLost = true;
    }
    showPortInUse();
    return outcome;
}

// Brings the log in line with the settings, and can be called again whenever they change. If the
// file cannot be opened, the user gets a warning and the program goes on.
void TMainForm::applyByteLog() {
    if (m_closed)
        return; // the port has been let go for good
    // TARNIX_TRACE=FILE wins over the option, so a log can be had without touching settings.
    const char* environment = std::getenv("TARNIX_TRACE");
    // An empty variable counts as not set. Next comes the option, with a file in the program's
    // folder; no separator is added, so ProgramDir must end with one. With neither, the path is
    // empty and logging stops.
    const std::string path = environment && *environment ? environment
                             : m_state.ByteLog ? m_state.ProgramDir + AppTexts::ByteLogFileName
                                               : std::string();
    if (path.empty()) {
        m_link.stopByteLog();
    } else if (!m_link.startByteLog(path)) {
        MessageRequest message;
        message.caption = AppTexts::ByteLogCaption;
        message.text = Format(AppTexts::ByteLogFailed, path);
        message.icon = MessageIcon::Warning;
        message.detail = m_link.byteLogError();
        m_prompts.showMessage(message);
    }
    showPortInUse();
}

void TMainForm::N378H1Click() {
    portItemClick(0);
}
void TMainForm::N278H1Click() {
    portItemClick(1);
}
void TMainForm::N3C2h1Click() {
    portItemClick(2);
}
void TMainForm::COM41Click() {
    portItemClick(3);
}

bool TMainForm::eepromTabSelected() const {
    return m_tabControl->currentIndex() == TabEeprom;
}

ChipControls TMainForm::chipControls() const {
    return {m_cbChipName, m_cbUPP, m_cbAuto};
}

// The five are switched together, which lets TabControl1Change read the state of them all from the
// first one.
void TMainForm::setFiveButtonsEnabled(bool enabled) {
    for (QToolButton* button : m_fiveButtons)
        button->setEnabled(enabled);
    // A memory command like read: off where there is no memory to read.
    m_tbBlankCheck->setEnabled(enabled);
}

// Refreshes the checksum of the memory on the current tab and, with it, the edit commands. The
// image callbacks are registered before FormCreate makes the panel, hence the test at the top.
void TMainForm::showChecksum() {
    if (!m_crcPanel)
        return;
    const MemoryKind kind = shownMemory();
    const int chip = m_state.CurrentChip;
    // A chip number outside the table counts as size 0, which shows the placeholder and not a
    // checksum.
    const int size = chip >= 0 && chip < ChipCount ? MemorySize(chip, kind) : 0;
    m_crcPanel->setText(checksumText(image(kind).bytes(), size));
    m_editCommands->refresh();
}

// Brings the window in line with the chosen row: size label, edit history, program state, image
// limits, voltage list, then the controls that depend on EEPROM. It runs after a choice by the
// user and after an identification. A row outside the table changes nothing.
void TMainForm::cbChipNameChange() {
    const int row = m_cbChipName->currentIndex();
    if (row < 0 || row >= ChipCount)
        return;
    const TChip& chip = ChipTable[static_cast<size_t>(row)];
    m_lbMemSize->setText(memSizeText(row));
    // Choosing or identifying the same chip again keeps the edit history, so earlier edits can
    // still be undone.
    if (row != m_editedChip) { // another chip: its images start a new history
        m_editedChip = row;
        m_flashEditor.newHistory();
        m_eepromEditor.newHistory();
    }
    ChooseChip(m_state, row);
    m_flashImage.setSizeLimit(chip.FlashSize);

    // Some chips dictate the voltage. Here the list only shows it: cbUPPChange does not run, so
    // this step leaves ProgVoltage as it is. The third lock box goes off with it.
    if (const std::optional<VoltageChoice> forced = VoltageAfterChipChoice(row)) {
        const QSignalBlocker quiet(m_cbUPP);
        m_cbUPP->setCurrentIndex(forced->uppIndex);
        m_cbUPP->setEnabled(forced->uppEnabled != UppEnabled::Disable);
        m_cbLock[2]->setEnabled(false);
    } else {
        // In automatic mode the voltage list stays locked, as cbAutoClick left it.
        if (!m_cbAuto->isChecked())
            m_cbUPP->setEnabled(true);
        m_cbLock[2]->setEnabled(true);
    }

    const bool eepromTab = eepromTabSelected();
    if (chip.HasEeprom) {
        m_mnSave->setEnabled(true);
        m_cbEEPROM->setEnabled(true);
        m_eepromAvailable = true;
        m_cbSPIEN->setEnabled(true);
        m_cbRCEN->setEnabled(true);
        m_btReadFuseAndLock->setEnabled(true);
        m_eepromImage.setSizeLimit(chip.EepromSize);
        // The view, the labels and the buttons serve whichever tab is in front, so they are
        // switched on here only if that is the EEPROM tab.
        if (eepromTab) {
            if (m_eepromView)
                m_eepromView->show();
            m_lbAdres->setEnabled(true);
            m_lbData->setEnabled(true);
            setFiveButtonsEnabled(true);
        }
    } else {
        // Without EEPROM, saving and the memory buttons make sense on the flash tab alone, so the
        // tab decides about them.
        m_mnSave->setEnabled(!eepromTab);
        m_cbEEPROM->setEnabled(false);
        m_eepromAvailable = false;
        m_cbSPIEN->setEnabled(false);
        m_cbRCEN->setEnabled(false);
        m_btReadFuseAndLock->setEnabled(false);
        if (m_eepromView)
            m_eepromView->hide();
        m_lbAdres->setEnabled(!eepromTab);
        m_lbData->setEnabled(!eepromTab);
        setFiveButtonsEnabled(!eepromTab);
    }
    showChecksum();
}

// Shows the view of the chosen tab and hides the other. The EEPROM tab of a chip without EEPROM
// shows neither, with labels and memory buttons off. The call at the end moves the checksum to the
// memory now on show.
void TMainForm::TabControl1Change() {
    if (!m_flashView || !m_eepromView)
        return;
    const bool buttonsOff = !m_fiveButtons[0]->isEnabled();
    if (eepromTabSelected()) {
        m_flashView->hide();
        if (m_eepromAvailable) {
            m_eepromView->show();
            m_lbAdres->setEnabled(true);
            m_lbData->setEnabled(true);
            if (buttonsOff)
                setFiveButtonsEnabled(true);
        } else {
            m_eepromView->hide();
            m_lbAdres->setEnabled(false);
            m_lbData->setEnabled(false);
            setFiveButtonsEnabled(false);
        }
    } else {
        m_eepromView->hide();
        m_flashView->show();
        m_lbAdres->setEnabled(true);
        m_lbData->setEnabled(true);
        // If a chip without EEPROM was chosen on the EEPROM tab, cbChipNameChange switched off
        // saving as well; back on the flash tab both return.
        if (buttonsOff) {
            setFiveButtonsEnabled(true);
            m_mnSave->setEnabled(true);
        }
    }
    showChecksum();
}

// Automatic mode locks the chip list and the voltage list. Manual mode frees the chip list, and
// the voltage list too unless row 3 or 4 is chosen.
void TMainForm::cbAutoClick() {
    const bool manual = !m_cbAuto->isChecked();
    m_cbChipName->setEnabled(manual);
    const int row = m_cbChipName->currentIndex();
    // Only these two list positions keep the voltage list locked; the other 12 V chips get it
    // back when automatic mode goes off.
    if (row == 3 || row == 4)
        m_cbUPP->setEnabled(false);
    else
        m_cbUPP->setEnabled(manual);
}

// The counterpart of voltageChanged: here the list sets the voltage, there the voltage sets the
// list.
void TMainForm::cbUPPChange() {
    m_state.ProgVoltage = VoltageForUppIndex(m_cbUPP->currentIndex());
}

// Keeps address and byte as text for showCursorLabels: address 26 holding the value 10 becomes
// "001A" and "0A". An address outside the image changes the address text but leaves the last byte
// text.
void TMainForm::CursorMoved(int address) {
    m_cursorAddress = hexText(address, 4).toStdString();
    // isHidden and not isVisible: before the window itself is shown, the flash view is not yet
    // visible but is not hidden either, and it must be the one chosen.
    THexDump* shown = (m_flashView && !m_flashView->isHidden()) ? m_flashView : m_eepromView;
    if (shown && address >= 0 && address < ImageSize)
        m_cursorData =
            hexText(shown->image().bytes()[static_cast<size_t>(address)], 2).toStdString();
    showCursorLabels();
}

void TMainForm::pointerOver(QWidget* widget) {
    const QString hint = widget ? LongHint(widget) : QString();
    // Moving between controls with the same hint leaves the status panel alone, so a message from
    // showStatus is not wiped without need.
    if (hint == m_hint)
        return;
    m_hint = hint;
    ApplicationHint();
}

void TMainForm::ApplicationHint() {
    if (m_statusPanel)
        m_statusPanel->setText(m_hint);
}

// Serves three watched objects: the client area, whose resize lays out the window, the chip group,
// whose frame must follow its size, and the whole application, for the hints under the pointer.
// The base class gets the event at the end, so nothing is swallowed here.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize) {
        FormResize();
    } else if (watched == m_groupBox && event->type() == QEvent::Resize) {
        if (QWidget* frame = m_groupBox->findChild<QWidget*>("GroupBox1Frame"))
            frame->resize(m_groupBox->width(), m_groupBox->height() - frame->y());
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // Leaving one control means entering another: look at what is under the pointer now.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter also sees events of dialogs and other windows; those must not change this
        // window's hint.
        if (widget && widget->window() == this) {
            QWidget* under = QApplication::widgetAt(QCursor::pos());
            pointerOver(under && under->window() == this ? under : nullptr);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Lays out the client area from its size. With 535 by 412 pixels the group gets a height of 412 -
// 61 - 4 - 25 = 322, and the tabs start at 128 + 3 + 4 = 135 with a width of 535 - 6 - 135 = 394.
// The tabs depend on the group's width, so layoutChipGroup must have run before.
void TMainForm::FormResize() {
    const int cw = m_client->width();
    const int ch = m_client->height();
    m_toolBar->setGeometry(0, 0, cw, ToolBarHeight);
    m_statusBar->setGeometry(0, ch - StatusBarHeight, cw, StatusBarHeight);
    m_groupBox->resize(m_groupBox->width(), ch - m_groupBox->y() - 4 - StatusBarHeight);
    const int tabLeft = m_groupBox->width() + m_groupBox->x() + 4;
    m_tabControl->setGeometry(tabLeft, m_tabControl->y(), cw - 6 - tabLeft,
                              ch - 4 - m_tabControl->y() - StatusBarHeight);
    // While a saved placement waits for the first showing, the bounds are still the design
    // ones and must not overwrite it.
    const bool normal =
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // A maximized, minimized or full-screen window is not recorded, so the size to return to
    // outlives those states.
    if (normal && !m_state.PlacementPending) {
        const QRect bounds = geometry();
        m_state.SavedPlacement.Top = bounds.y();
        m_state.SavedPlacement.Left = bounds.x();
        m_state.SavedPlacement.Width = bounds.width();
        m_state.SavedPlacement.Height = bounds.height();
    }
    FormPaint();
}

// Gives both views the same place below the cursor labels, whichever is shown. With the labels at
// y 27 and 13 high the views start at 48 and are 53 pixels lower than the panel, which leaves 5
// free at the bottom.
void TMainForm::FormPaint() {
    if (!m_flashView || !m_eepromView)
        return;
    const int top = m_lbData->y() + m_lbData->height() + 8;
    const QRect place(4, top, m_tabControl->width() - 8,
                      m_tabControl->height() - (m_lbData->y() + m_lbData->height() + 13));
    m_flashView->setGeometry(place);
    m_eepromView->setGeometry(place);
}

// The signal is sent after FormShow, so a receiver finds the window in its saved place.
void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
    emit shown();
}

// Applies the saved placement at the first showing only; later showings find the flag cleared and
// leave the window where the user put it.
void TMainForm::FormShow() {
    if (!m_state.PlacementPending)
        return;
    // Cleared before the geometry is set, so that FormResize records the bounds again from this
    // resize on.
    m_state.PlacementPending = false;
    // A copy, because setGeometry can lead to FormResize, which writes to SavedPlacement while
    // these values are still in use.
    const WindowPlacement saved = m_state.SavedPlacement;
    setGeometry(saved.Left, saved.Top, saved.Width, saved.Height);
    // Maximized after the normal geometry is set, so that restoring the window brings it back to
    // those bounds.
    if (saved.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Ends the run once; a second close event returns at the top. After it the port is closed and the
// views are gone, while the window object itself still exists.
void TMainForm::FormClose() {
    if (m_closed)
        return;
    // Set before the reminder runs, because events are handled while it is open and another close
    // must not start this again. It also makes applyByteLog do nothing.
    m_closed = true;
    // Must come before the views are deleted, since windowSettings reads their fonts.
    saveConfiguration();
    if (!m_state.NotEndMessage && !m_skipReminder)
        m_services.runModal(m_warningForm.get([this] { return new TWarningForm(this); }));
    m_recentMenu.free();
    m_cbChipName->setEnabled(true);
    m_cbChipName->setFocus();
    m_link.close();
    // The pointers are cleared at once, because the tests in TabControl1Change, FormPaint and
    // windowSettings depend on null to know that the views are gone.
    delete m_flashView;
    m_flashView = nullptr;
    delete m_eepromView;
    m_eepromView = nullptr;
    emit closed();
}

// Collects what only the window knows for the configuration. After FormClose there are no views,
// and the font entries keep the defaults of WindowSettings.
WindowSettings TMainForm::windowSettings() const {
    WindowSettings settings;
    if (m_flashView)
        settings.FlashFont = {m_flashView->FontName().toStdString(), m_flashView->FontSize()};
    if (m_eepromView)
        settings.EepromFont = {m_eepromView->FontName().toStdString(), m_eepromView->FontSize()};
    settings.WindowNormal =
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    const QRect bounds = geometry();
    settings.Top = bounds.y();
    settings.Left = bounds.x();
    settings.Width = bounds.width();
    settings.Height = bounds.height();
    settings.Production = m_production;
    settings.Language = m_language;
    return settings;
}

void TMainForm::applyViewFonts(const WindowSettings& settings) {
    if (m_flashView) {
        m_flashView->setFontName(QString::fromStdString(settings.FlashFont.FontName));
        m_flashView->setFontSize(settings.FlashFont.FontSize);
    }
    if (m_eepromView) {
        m_eepromView->setFontName(QString::fromStdString(settings.EepromFont.FontName));
        m_eepromView->setFontSize(settings.EepromFont.FontSize);
    }
}

TIdForm& TMainForm::idForm() {
    return m_idForm.get([this] { return new TIdForm(this); });
}

// The report is filled even when it is not shown, so it is up to date if it is opened later. The
// leading :: calls the free function; without it this method would be meant.
void TMainForm::FillIdReport(const IdBuffer& id, bool show) {
    ::FillIdReport(idForm(), chipControls(), m_state, id);
    if (show)
        m_services.runModal(idForm());
}

void TMainForm::saveConfiguration() {
    m_services.saveConfiguration(m_state, windowSettings());
}

// made() gives the window if it exists, so asking does not build one.
bool TMainForm::transferRunning() const {
    return (m_readForm.made() && m_readForm.made()->busy()) ||
           (m_writeForm.made() && m_writeForm.made()->busy());
}

// The conveyor is told first, then the transfer windows. requestStop does nothing in an idle
// window, so both can be asked without finding out which one is at work.
void TMainForm::stopTransfer() {
    if (m_conveyor)
        m_conveyor->stop();
    // The casts give both pointers the common base type that the list needs.
    for (ProgressWindow* window : {static_cast<ProgressWindow*>(m_readForm.made()),
                                   static_cast<ProgressWindow*>(m_writeForm.made())})
        if (window)
            window->requestStop();
}

// The flag makes FormClose skip the exit reminder; the rest of the closing is as usual.
void TMainForm::closeWithoutReminder() {
    m_skipReminder = true;
    saveConfiguration();
    close();
}

void TMainForm::mnExitClick() {
    saveConfiguration();
    close();
}

void TMainForm::mnOptionClick() {
    m_services.runModal(m_optionForm.get([this] {
        return new TfmOption(
            m_state, m_production, m_prompts, [this] { saveConfiguration(); }, this);
    }));
    // The dialog may have changed the production settings and the log option, so both are taken
    // over once it has closed.
    m_windowProduction.settingsChanged();
    applyByteLog();
}

void TMainForm::N14Click() {
    m_services.runModal(m_versionForm.get([this] { return new TfmVersion(this); }));
}

void TMainForm::N17Click() {
    m_services.showHelp(0);
}

// Each button and menu item runs its command with the window as host.
void TMainForm::ToolButton2Click() {
    OpenCommand(*this);
}
void TMainForm::ToolButton1Click() {
    SaveCommand(*this);
}
void TMainForm::mnSaveAsClick() {
    SaveAsCommand(*this);
}
void TMainForm::tbReadChipClick() {
    runOnPort(ReadCommand);
}
void TMainForm::tbChipWriteClick() {
    // Without production numbering this is a plain programming run; otherwise programOne does the
    // work.
    if (!m_windowProduction.inUse()) {
        runOnPort(ProgramCommand);
        return;
    }
    // The serial number goes into the image first; the CRC then shows what was programmed.
    runOnPort([](CommandHost& host) {
        // runOnPort takes a plain function pointer, so the lambda cannot capture the window. The
        // cast back is valid because runOnPort passes this window as the host.
        const std::optional<ProductionResult> result =
            static_cast<TMainForm&>(host).m_windowProduction.programOne(host);
        // No result means that the chip was not programmed, and it is reported as declined.
        return result ? result->outcome : CommandOutcome::Of(CommandOutcome::Kind::Declined);
    });
}
// One command both starts and stops: while the conveyor runs, a further click asks it to stop and
// does not start a second run.
void TMainForm::mnConveyorClick() {
    if (m_conveyor->running()) {
        m_conveyor->stop();
        return;
    }
    runOnPort(
        [](CommandHost& host) { return static_cast<TMainForm&>(host).m_conveyor->run(host); });
}
void TMainForm::tbCompareClick() {
    runOnPort(CompareCommand);
}
void TMainForm::N16Click() {
    runOnPort(IdentifyCommand);
}
void TMainForm::mnBlankCheckClick() {
    runOnPort(BlankCheckCommand);
}
void TMainForm::mnEraseClick() {
    runOnPort(EraseCommand);
}
void TMainForm::cbLock1Click() {
    UpdateLockMask(*this);
}
void TMainForm::cbSPIENClick() {
    UpdateFuseByte(*this);
}
void TMainForm::btLockBitsClick() {
    runOnPort(ProgramBitsCommand);
}
void TMainForm::btReadFuseAndLockClick() {
    runOnPort(ReadBitsCommand);
}

ImageBuffer& TMainForm::image(MemoryKind memory) {
    return memory == mkEeprom ? m_eepromImage : m_flashImage;
}

MemoryKind TMainForm::shownMemory() const {
    return eepromTabSelected() ? mkEeprom : mkFlash;
}

// Goes through the editor and not straight to the image. Bytes that were already there count as
// success, since the image holds what was asked for.
bool TMainForm::writeImage(MemoryKind memory, int address, std::span<const uint8_t> bytes) {
    ImageEditor& editor = memory == mkEeprom ? m_eepromEditor : m_flashEditor;
    const EditResult result = editor.write(address, bytes);
    return result == EditResult::Done || result == EditResult::Unchanged;
}

bool TMainForm::autoIdentify() const {
    return m_cbAuto->isChecked();
}

// A box that is switched off keeps its tick, so after a change to a chip without EEPROM the tick
// alone would give the wrong answer.
bool TMainForm::programBoth() const {
    return m_cbEEPROM->isChecked() && m_cbEEPROM->isEnabled();
}

int TMainForm::selectedChip() const {
    return m_cbChipName->currentIndex();
}

LockFuseBits TMainForm::lockFuseBits() const {
    return {m_cbLock[0]->isChecked(), m_cbLock[1]->isChecked(), m_cbLock[2]->isChecked(),
            m_cbSPIEN->isChecked(), m_cbRCEN->isChecked()};
}

void TMainForm::setLockFuseBits(const LockFuseBits& bits) {
    // Only what is shown: the command keeps LockMask and FuseByte itself.
    const std::pair<QCheckBox*, bool> boxes[] = {{m_cbLock[0], bits.lock1},
                                                 {m_cbLock[1], bits.lock2},
                                                 {m_cbLock[2], bits.lock3},
                                                 {m_cbSPIEN, bits.spien},
                                                 {m_cbRCEN, bits.rcen}};
    // With signals on, each setChecked would run cbLock1Click or cbSPIENClick while some boxes
    // still show the old bits.
    for (const auto& [box, ticked] : boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(ticked);
    }
}

// Fills the report first, and waits for it to be closed if it is shown, then brings the window in
// line with the chip list.
bool TMainForm::chipIdentified(const IdBuffer& id, bool showReport) {
    FillIdReport(id, showReport);
    // Setting the list from code sends no activated signal, so the handler is called by hand.
    cbChipNameChange();
    return true;
}

bool TMainForm::verifyAfterProgram() const {
    return m_compareBox->isChecked();
}

void TMainForm::showStatus(const std::string& text) {
    m_statusPanel->setText(QString::fromStdString(text));
}

// Shows a voltage that was changed in the program state. cbUPPChange must not answer by writing it
// back.
void TMainForm::voltageChanged() {
    const QSignalBlocker quiet(m_cbUPP);
    m_cbUPP->setCurrentIndex(UppIndexForVoltage(m_state.ProgVoltage));
}

// The name is kept so that retranslate can build the title again in another language. An empty
// name gives the plain title.
void TMainForm::setCaptionFile(const std::string& fileName) {
    m_captionFile = fileName;
    const std::string caption = fileName.empty() ? std::string(AppTexts::MainCaption)
                                                 : Format(AppTexts::MainCaptionFile, fileName);
    setWindowTitle(QString::fromStdString(caption));
}

// Made without a parent, unlike the dialogs, so it is a window of its own.
TReadForm& TMainForm::readForm() {
    return m_readForm.get([] { return new TReadForm(); });
}

TWriteForm& TMainForm::writeForm() {
    return m_writeForm.get([] { return new TWriteForm(); });
}

// Gives a command the window that shows its progress, and builds it at the first transfer of that
// kind.
TransferProgress& TMainForm::progress(Transfer kind) {
    if (kind == Transfer::Read)
        return readForm();
    return writeForm();
}

namespace {
// The local file of a drag that carries exactly one, or empty.
QString draggedFile(const QMimeData* data) {
    // A drag of two files counts as none, as does a link to something that is not a local file.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return {};
    return data->urls()[0].toLocalFile();
}
} // namespace

// Whether a file is welcome depends on its name and on the memory whose tab is in front, so the
// same file may be taken on one tab and refused on the other.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QString file = draggedFile(event->mimeData());
    if (!file.isEmpty() && DroppedFileFilter(shownMemory(), file.toStdString()))
        event->acceptProposedAction();
}

// The drop is accepted only if the command reports success; otherwise the source sees it as
// refused.
void TMainForm::dropEvent(QDropEvent* event) {
    const QString file = draggedFile(event->mimeData());
    if (!file.isEmpty() && OpenDroppedCommand(*this, file.toStdString()))
        event->acceptProposedAction();
}

// Rebuilds the recent entries in the file menu from the program state; a chosen entry is opened by
// its number in that list.
void TMainForm::recentFilesChanged() {
    m_recentMenu.update(*m_fileMenu, *this, m_state.RecentFiles,
                        [this](int entry) { OpenRecentCommand(*this, entry); });
}
