#include "TfmOption.h"

#include "AppTexts.h"
#include "Bevel.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

TfmOption::TfmOption(ProgramState& state, std::function<void()> saveConfiguration, QWidget* parent)
    : QDialog(parent), m_state(state), m_saveConfiguration(std::move(saveConfiguration)) {
    setObjectName("fmOption");
    setWindowTitle(AppTexts::OptionCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);

    auto* frame = new Bevel(Bevel::Box, this);
    frame->setObjectName("Bevel1");

    int widest = 0;
    auto makeBox = [&](const char* name, const char* text, int top) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        widest = std::max(widest, box->sizeHint().width());
        box->move(18, top);
        return box;
    };
    m_endMessage = makeBox("cbEndMessage", AppTexts::OptionEndMessage, 15);
    m_erase = makeBox("cbErase", AppTexts::OptionErase, 38);
    m_readAfterErase = makeBox("cbReadAfterErase", AppTexts::OptionReadAfterErase, 61);
    m_byteLog = makeBox("cbByteLog", AppTexts::OptionByteLog, 84);

    // 384 wide by design, wider when the font needs it; one row taller for the byte log.
    constexpr int ByteLogRow = 23;
    const int width = std::max(384, widest + 36);
    setFixedSize(width, 132 + ByteLogRow);
    frame->setGeometry(8, 8, width - 16, 80 + ByteLogRow);
    for (QCheckBox* box : {m_endMessage, m_erase, m_readAfterErase, m_byteLog})
        box->resize(width - 34, 20);

    const int buttonsLeft = (width - (3 * 80 + 2 * 12)) / 2;
    auto makeButton = [this](const char* name, const char* text, int left) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setGeometry(left, 98 + ByteLogRow, 80, 25);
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

void TfmOption::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TfmOption::FormShow() {
    m_endMessage->setChecked(m_state.NotEndMessage);
    m_erase->setChecked(m_state.EraseBeforeWrite);
    m_readAfterErase->setChecked(m_state.ReadAfterErase);
    m_byteLog->setChecked(m_state.ByteLog);
}

void TfmOption::takeOptions() {
    m_state.NotEndMessage = m_endMessage->isChecked();
    m_state.EraseBeforeWrite = m_erase->isChecked();
    m_state.ReadAfterErase = m_readAfterErase->isChecked();
    m_state.ByteLog = m_byteLog->isChecked();
}

void TfmOption::btOkClick() {
    takeOptions();
    accept();
}

void TfmOption::btSaveClick() {
    takeOptions();
    if (m_saveConfiguration)
        m_saveConfiguration();
}

void TfmOption::btCancelClick() {
    reject();
}
