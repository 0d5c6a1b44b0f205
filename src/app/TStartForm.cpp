/*
 * Probes the serial ports during construction and leaves the outcome in m_probe and the shared
 * ProgramState. FormShow must be called afterwards: it reads m_probe and either opens the main
 * window or builds and shows the no-port screen. The button slots then work from m_services and
 * the tool found by FormShow. A service may be left unset, so each is tested before the call,
 * since calling an empty std::function throws.
 */
#include "app/TStartForm.h"

#include "app/AppTexts.h"
#include "app/Pictures.h"
#include "app/StartLayout.h"
#include "view/UiText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

TStartForm::TStartForm(ProgramState& state, PortOpener& opener, StartServices services,
                       QWidget* parent)
    : QDialog(parent), m_state(state), m_services(std::move(services)) {
    setObjectName("StartForm");
    FormCreate(opener);
}

void TStartForm::buildNoPortScreen() {
    SetUiTitle(this, AppTexts::StartCaption);
    setWindowIcon(Pictures::AppIcon());
    // CustomizeWindowHint drops the default title-bar buttons and only the title is asked for
    // again, so Button1 is the visible way to close the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(427, 118);
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);

    // The labels span the window and centre their text, which keeps the designed centre line
    // whatever the width of the font.
    m_label1 = new QLabel(this);
    SetUiText(m_label1, AppTexts::NoPorts);
    m_label1->setObjectName("Label1");
    QFont big = formFont;
    big.setPixelSize(19);
    big.setBold(true);
    m_label1->setFont(big);
    QPalette red = m_label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_label1->setPalette(red);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setGeometry(8, 16, 411, 24);

    m_label2 = new QLabel(this);
    SetUiText(m_label2, AppTexts::WillEnd);
    m_label2->setObjectName("Label2");
    QFont middle = formFont;
    middle.setPixelSize(16);
    middle.setBold(true);
    m_label2->setFont(middle);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setGeometry(8, 48, 411, 20);

    m_reasons = new QLabel(this);
    m_reasons->setObjectName("Reasons");
    m_reasons->setWordWrap(true);
    m_reasons->setAlignment(Qt::AlignCenter);
    m_reasons->hide();

    auto button = [this](const char* name, const Text& text, int left) {
        auto* b = new QPushButton(this);
        SetUiText(b, text);
        b->setObjectName(name);
        b->setGeometry(left, 85, 102, 25);
        // The buttons keep their designed width; a caption too wide for it gets a smaller font.
        QFont captionFont = b->font();
        // Tries 11 down to 8 pixels and keeps the first size that leaves 10 pixels spare: on a
        // button 102 wide the caption may take 92. If none fits, 8 stays. Text and geometry must
        // be set before this, as both are measured here.
        for (int pixels = 11; pixels > 7; --pixels) {
            captionFont.setPixelSize(pixels);
            if (QFontMetrics(captionFont).horizontalAdvance(b->text()) + 10 <= b->width())
                break;
        }
        b->setFont(captionFont);
        return b;
    };
    m_button3 = button("Button3", AppTexts::StartMsInfo, 59);
    m_button1 = button("Button1", AppTexts::Close, 167);
    m_button2 = button("Button2", AppTexts::Help, 275);
    connect(m_button1, &QPushButton::clicked, this, &TStartForm::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TStartForm::Button2Click);
    connect(m_button3, &QPushButton::clicked, this, &TStartForm::Button3Click);
}

void TStartForm::FormCreate(PortOpener& opener) {
    // Cleared before the probe, whose result ApplyProbe then puts into the same state.
    m_state.PortMask = 0;
    const std::string saved = m_services.savedPort ? m_services.savedPort() : std::string();
    const std::vector<SerialDevice> devices =
        m_services.listDevices ? m_services.listDevices() : std::vector<SerialDevice>();
    m_probe = ProbePorts(opener, saved, devices);
    ApplyProbe(m_probe, m_state);
}

void TStartForm::FormShow() {
    // With a port found the function returns before any control is made, so the label and button
    // pointers stay null.
    if (!m_probe.firstPort.empty()) {
        if (m_services.openMainWindow)
            m_services.openMainWindow();
        return;
    }

    // A null m_button1 means the screen has not been built yet; the code below relies on all its
    // controls.
    if (!m_button1)
        buildNoPortScreen();
    m_systemInfo =
        m_services.findSystemInfoTool ? m_services.findSystemInfoTool() : SystemInfoTool{};
    // Without a tool only two buttons remain, and they are centred again as a pair. Only x changes
    // here; the shift below works on y.
    if (m_systemInfo.program.empty()) {
        m_button3->hide();
        const ButtonPairLeft left = CentredButtonPair(width(), m_button1->width());
        m_button1->move(left.close, m_button1->y());
        m_button2->move(left.help, m_button2->y());
    }

    // Why each port failed, shown under the message: the window grows by its lines.
    const QString reasons = QString::fromStdString(DescribeFailures(m_probe.failures));
    m_label1->setToolTip(reasons);
    m_label2->setToolTip(reasons);
    setToolTip(reasons);
    if (!reasons.isEmpty()) {
        m_reasons->setText(reasons);
        // The height depends on how the text wraps at the label's width. For a height of 26 the
        // shift is 32: the buttons go from 85 to 117 and the window grows from 118 to 150, keeping
        // the margin below the buttons.
        const int height = m_reasons->heightForWidth(m_label2->width());
        m_reasons->setGeometry(m_label2->x(), 74, m_label2->width(), height);
        m_reasons->show();
        const int shift = height + 6;
        for (QPushButton* b : {m_button1, m_button2, m_button3})
            b->move(b->x(), b->y() + shift);
        setFixedSize(width(), 118 + shift);
    }
    show();
}

void TStartForm::Button1Click() {
    close();
}

void TStartForm::Button2Click() {
    if (m_services.showHelp)
        m_services.showHelp(HelpContext);
}

void TStartForm::Button3Click() {
    // The tool is the one FormShow stored; an empty program means that none was found.
    if (m_services.startProgram && !m_systemInfo.program.empty())
        m_services.startProgram(m_systemInfo);
}
