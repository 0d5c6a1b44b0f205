/*
 * Builds the options dialog in code and moves values between its widgets and the two settings
 * objects it holds by reference. Showing the dialog fills the widgets from those objects. Nothing
 * flows back until OK or the save button runs takeOptions, which checks an edited copy first and
 * then stores everything or nothing. Cancel stores nothing, so unsaved edits are overwritten by
 * the stored values at the next show.
 */
#include "app/TfmOption.h"

#include "app/AppTexts.h"
#include "app/Bevel.h"
#include "ops/ProductionTexts.h"
#include "ops/SerialSettings.h"
#include "platform/Prompts.h"
#include "view/UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace {

// The format list's rows, in the configuration's words.
constexpr std::array<const char*, 4> FormatKeys = {"le", "be", "bcd", "ascii"};

} // namespace

// The settings and prompts are held by reference and must outlive the dialog. The groups are built
// before any final geometry is set, because their size hints decide the width and height of the
// window.
TfmOption::TfmOption(ProgramState& state, ProductionSettings& production, Prompts& prompts,
                     std::function<void()> saveConfiguration, QWidget* parent)
    : QDialog(parent), m_state(state), m_production(production), m_prompts(prompts),
      m_saveConfiguration(std::move(saveConfiguration)) {
    setObjectName("fmOption");
    SetUiTitle(this, AppTexts::OptionCaption);
    // CustomizeWindowHint drops the default title bar buttons, so only the title is asked for and
    // the window is left through its own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont formFont = font();
    // Set before any child exists, so the size hints measured below already use this font.
    formFont.setPixelSize(11);
    setFont(formFont);

    // Created before the check boxes, so it lies beneath them in the stacking order. Its geometry
    // waits until the width is known.
    auto* frame = new Bevel(Bevel::Box, this);
    frame->setObjectName("Bevel1");

    // Raised by each makeBox call; the width below is right only after all four boxes are made.
    int widest = 0;
    auto makeBox = [&](const char* name, const Text& text, int top) {
        auto* box = new QCheckBox(this);
        SetUiText(box, text);
        box->setObjectName(name);
        widest = std::max(widest, box->sizeHint().width());
        box->move(18, top);
        return box;
    };
    m_endMessage = makeBox("cbEndMessage", AppTexts::OptionEndMessage, 15);
    m_erase = makeBox("cbErase", AppTexts::OptionErase, 38);
    m_readAfterErase = makeBox("cbReadAfterErase", AppTexts::OptionReadAfterErase, 61);
    m_byteLog = makeBox("cbByteLog", AppTexts::OptionByteLog, 84);

    QWidget* serial = buildSerialGroup();
    QWidget* log = buildLogGroup();

    // 384 wide by design, wider when the font needs it; one row taller for the byte log, and
    // the serial number and log groups below the switches.
    constexpr int ByteLogRow = 23;
    // 36 is the left offset of 18 plus as much on the right, and 16 is a margin of 8 on both sides
    // of a group. With a widest box of 300 the 384 wins over 336; with 400 the box asks for 436.
    const int width =
        std::max({384, widest + 36, serial->sizeHint().width() + 16, log->sizeHint().width() + 16});
    // Lower edge of the frame: 8 + 80 + 23 = 111, so the serial group starts at 117.
    const int switchesBottom = 8 + 80 + ByteLogRow;
    serial->setGeometry(8, switchesBottom + 6, width - 16, serial->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so
    // adding 7 leaves a gap of 6.
    log->setGeometry(8, serial->geometry().bottom() + 7, width - 16, log->sizeHint().height());
    // Height the two groups add below the frame; the window and the buttons both move down by it.
    // With group heights of 120 and 50 the log ends at 293, extra is 182, the buttons start at 303
    // and the window is 337 high.
    const int extra = log->geometry().bottom() + 1 - switchesBottom;
    setFixedSize(width, 132 + ByteLogRow + extra);
    frame->setGeometry(8, 8, width - 16, 80 + ByteLogRow);
    for (QCheckBox* box : {m_endMessage, m_erase, m_readAfterErase, m_byteLog})
        box->resize(width - 34, 20);

    // Centres three buttons of 80 with gaps of 12, 264 in all. At width 384 they start at 60, 152
    // and 244, hence the steps of 92.
    const int buttonsLeft = (width - (3 * 80 + 2 * 12)) / 2;
    auto makeButton = [&](const char* name, const Text& text, int left) {
        auto* button = new QPushButton(this);
        SetUiText(button, text);
        button->setObjectName(name);
        button->setGeometry(left, 98 + ByteLogRow + extra, 80, 25);
        return button;
    };
    QPushButton* cancel = makeButton("btCancel", AppTexts::OptionCancel, buttonsLeft);
    QPushButton* ok = makeButton("btOk", AppTexts::OptionOk, buttonsLeft + 92);
    QPushButton* save = makeButton("btSave", AppTexts::OptionSave, buttonsLeft + 184);
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &TfmOption::btCancelClick);
    connect(ok, &QPushButton::clicked, this, &TfmOption::btOkClick);
    connect(save, &QPushButton::clicked, this, &TfmOption::btSaveClick);
}

// The returned group belongs to the dialog; the constructor only gives it its place.
QWidget* TfmOption::buildSerialGroup() {
    auto* group = new QGroupBox(this);
    SetUiText(group, AppTexts::SerialGroup);
    group->setObjectName("gbSerial");
    auto* grid = new QGridLayout(group);
    m_serialOn = new QCheckBox(group);
    SetUiText(m_serialOn, AppTexts::SerialOn);
    m_serialOn->setObjectName("cbSerial");
    connect(m_serialOn, &QCheckBox::toggled, this, &TfmOption::enableSerialFields);
    grid->addWidget(m_serialOn, 0, 0, 1, 4);

    // Puts the label at the given column and its field in the next one, so columns 0 and 2 hold
    // labels, 1 and 3 fields. The buddy link lets a mnemonic in the label move the focus to the
    // field.
    auto label = [&](const Text& text, QWidget* buddy, int row, int column) {
        auto* l = new QLabel(group);
        SetUiText(l, text);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column);
        grid->addWidget(buddy, row, column + 1);
    };
    m_serialMemory = new QComboBox(group);
    m_serialMemory->setObjectName("cbSerialMemory");
    // The order is fixed: FormShow and takeOptions treat index 1 as "eeprom" and index 0 as
    // "flash".
    SetUiItems(m_serialMemory, {AppTexts::TabFlash, AppTexts::TabEeprom});
    label(AppTexts::SerialMemory, m_serialMemory, 1, 0);
    m_serialAddress = new QLineEdit(group);
    m_serialAddress->setObjectName("edSerialAddress");
    m_serialAddress->setPlaceholderText("0x10");
    label(AppTexts::SerialAddress, m_serialAddress, 1, 2);
    m_serialLength = new QSpinBox(group);
    m_serialLength->setObjectName("seSerialLength");
    // The spin box also clamps values set from code: a stored length of 12 would show as 8, and 8
    // is what takeOptions would then read.
    m_serialLength->setRange(1, 8);
    label(AppTexts::SerialLength, m_serialLength, 2, 0);
    m_serialFormat = new QComboBox(group);
    m_serialFormat->setObjectName("cbSerialFormat");
    // These rows must stay in the order of FormatKeys, since the row index is used directly as the
    // index into that array.
    SetUiItems(m_serialFormat, {AppTexts::SerialFormatLe, AppTexts::SerialFormatBe,
                                AppTexts::SerialFormatBcd, AppTexts::SerialFormatAscii});
    label(AppTexts::SerialFormat, m_serialFormat, 2, 2);
    m_serialNext = new QLineEdit(group);
    m_serialNext->setObjectName("edSerialNext");
    label(AppTexts::SerialNext, m_serialNext, 3, 0);
    m_serialStep = new QLineEdit(group);
    m_serialStep->setObjectName("edSerialStep");
    label(AppTexts::SerialStep, m_serialStep, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TfmOption::buildLogGroup() {
    auto* group = new QGroupBox(this);
    SetUiText(group, AppTexts::LogGroup);
    group->setObjectName("gbLog");
    auto* row = new QHBoxLayout(group);
    m_logFile = new QLineEdit(group);
    m_logFile->setObjectName("edLogFile");
    SetUiToolTip(m_logFile, AppTexts::LogHint);
    m_logFile->setClearButtonEnabled(true);
    auto* browse = new QPushButton(group);
    SetUiText(browse, AppTexts::LogBrowse);
    browse->setObjectName("btLogBrowse");
    connect(browse, &QPushButton::clicked, this, &TfmOption::btLogBrowseClick);
    row->addWidget(m_logFile, 1);
    row->addWidget(browse);
    return group;
}

void TfmOption::showEvent(QShowEvent* event) {
    // Filled before the base class handles the event, so the window does not appear with old
    // values.
    FormShow();
    QDialog::showEvent(event);
}

void TfmOption::FormShow() {
    m_endMessage->setChecked(m_state.NotEndMessage);
    m_erase->setChecked(m_state.EraseBeforeWrite);
    m_readAfterErase->setChecked(m_state.ReadAfterErase);
    m_byteLog->setChecked(m_state.ByteLog);

    const ProductionSettings& p = m_production;
    m_serialOn->setChecked(p.SerialOn);
    // Any stored word other than "eeprom" shows as the first row.
    m_serialMemory->setCurrentIndex(p.SerialMemory == "eeprom" ? 1 : 0);
    m_serialAddress->setText(QString::fromStdString(p.SerialAddress));
    m_serialLength->setValue(p.SerialLength);
    // Turns the stored word into its row: "bcd" gives 2. An unknown word falls back to row 0,
    // "le".
    const auto format = std::find(FormatKeys.begin(), FormatKeys.end(), p.SerialFormat);
    m_serialFormat->setCurrentIndex(
        format == FormatKeys.end() ? 0 : static_cast<int>(format - FormatKeys.begin()));
    m_serialNext->setText(QString::number(p.SerialNext));
    m_serialStep->setText(QString::number(p.SerialStep));
    m_logFile->setText(QString::fromStdString(p.LogFile));
    // Called directly because toggled is not emitted when setChecked leaves the box as it was, as
    // on a first show with the number switched off.
    enableSerialFields();
}

// Disabled fields keep their text, and takeOptions still reads and checks it.
void TfmOption::enableSerialFields() {
    const bool on = m_serialOn->isChecked();
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_serialMemory, m_serialAddress, m_serialLength,
                                         m_serialFormat, m_serialNext, m_serialStep})
        field->setEnabled(on);
}

bool TfmOption::takeOptions() {
    // All edits go into this copy, so a refusal leaves the settings in force untouched.
    ProductionSettings p = m_production;
    p.SerialOn = m_serialOn->isChecked();
    p.SerialMemory = m_serialMemory->currentIndex() == 1 ? "eeprom" : "flash";
    p.SerialAddress = m_serialAddress->text().trimmed().toStdString();
    p.SerialLength = m_serialLength->value();
    // A combo box without a selection reports -1; the clamp turns that into row 0 and keeps the
    // index inside the array.
    p.SerialFormat = FormatKeys[static_cast<size_t>(
        std::clamp(m_serialFormat->currentIndex(), 0, static_cast<int>(FormatKeys.size()) - 1))];
    p.LogFile = m_logFile->text().trimmed().toStdString();

    // Every value is checked, on or off, so switching the number on later never finds a
    // setting that cannot be used.
    std::string problem;
    const std::optional<uint64_t> next = ParseSerialNumberText(m_serialNext->text().toStdString());
    const std::optional<uint64_t> step = ParseSerialNumberText(m_serialStep->text().toStdString());
    // Only the first problem is reported: the next number, then the step, which must not be zero,
    // then whatever SerialPlanOf finds in the settings as a whole.
    if (!next)
        problem = AppTexts::SerialNextNotNumber;
    else if (!step || *step == 0)
        problem = AppTexts::SerialStepNotNumber;
    else {
        p.SerialNext = *next;
        p.SerialStep = *step;
        if (const std::optional<ProductionError> error = SerialPlanOf(p).error)
            problem = ProductionTexts::ErrorText(*error);
    }
    if (!problem.empty()) {
        m_prompts.showMessage(WarningMessage(AppTexts::SerialGroup, problem));
        return false;
    }

    // Reached only when the serial settings passed, so a refusal holds back these switches and the
    // log file name too.
    m_state.NotEndMessage = m_endMessage->isChecked();
    m_state.EraseBeforeWrite = m_erase->isChecked();
    m_state.ReadAfterErase = m_readAfterErase->isChecked();
    m_state.ByteLog = m_byteLog->isChecked();
    m_production = p;
    return true;
}

void TfmOption::btOkClick() {
    if (takeOptions())
        accept();
}

void TfmOption::btSaveClick() {
    // The callback may be empty, and calling an empty std::function throws. The values are already
    // in force when it runs, so a later Cancel does not undo them.
    if (takeOptions() && m_saveConfiguration)
        m_saveConfiguration();
}

void TfmOption::btCancelClick() {
    reject();
}

void TfmOption::btLogBrowseClick() {
    FileDialogRequest request;
    request.title = AppTexts::LogDialogTitle;
    request.filter = AppTexts::LogDialogFilter;
    request.defaultExtension = "csv";
    request.fileName = m_logFile->text().toStdString();
    // A cancelled file dialog leaves the field alone. A chosen name only fills the field and takes
    // effect through takeOptions.
    if (const std::optional<FileDialogResult> chosen = m_prompts.saveFile(request))
        m_logFile->setText(QString::fromStdString(chosen->fileName));
}
