#include "app/Conveyor.h"

#include "app/AppTexts.h"
#include "app/ConveyorPrompts.h"
#include "app/Pictures.h"
#include "app/WindowProduction.h"
#include "i18n/Format.h"
#include "link/PortLink.h"
#include "ops/ForwardingHost.h"
#include "ops/ProductionRun.h"
#include "view/UiText.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// The window as the conveyor's commands see it: every box goes to the conveyor's prompts.
class ConveyorHost : public ForwardingHost {
public:
    ConveyorHost(CommandHost& host, Prompts& prompts) : ForwardingHost(host), m_prompts(prompts) {}
    Prompts& prompts() override { return m_prompts; }

private:
    Prompts& m_prompts;
};

const QKeySequence ConveyorKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_W);

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// A message box's text for the status bar: its lines joined by spaces.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool lineEnd = c == '\n' || c == '\r';
        if (!lineEnd)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

} // namespace

Conveyor::Conveyor(QWidget& window, WindowProduction& production)
    : QObject(&window), m_window(window), m_production(production) {}

Conveyor::~Conveyor() {
    if (m_running)
        qApp->removeEventFilter(this);
}

void Conveyor::build(QWidget& toolBar, int left, QMenu& menu, QStatusBar& statusBar,
                     const std::function<void()>& toggle) {
    m_button = new QToolButton(&toolBar);
    m_button->setObjectName("tbConveyor");
    m_button->setAutoRaise(true);
    m_button->setCheckable(true);
    m_button->setIcon(Pictures::ToolIcon(7));
    m_button->setIconSize(QSize(48, 48));
    m_button->setGeometry(left, 2, 55, 54);
    // The window's hint: "short|long" in Russian, the catalogues' key.
    m_button->setProperty("tarnixHint", QByteArray(AppTexts::HintConveyor.russian()));
    SetUiToolTip(m_button, AppTexts::MenuConveyor);
    // The button shows the state; a click asks the window, which starts or stops.
    connect(m_button, &QToolButton::clicked, this, [this, toggle] {
        m_button->setChecked(m_running);
        toggle();
    });

    m_action = menu.addAction(QString());
    SetUiText(m_action, AppTexts::MenuConveyor);
    m_action->setObjectName("mnConveyor");
    m_action->setShortcut(ConveyorKeys);
    connect(m_action, &QAction::triggered, this, [toggle] { toggle(); });

    // The tally beside the button, three short lines; the status line keeps the whole width
    // for what to do next and what went wrong.
    m_panel = new QLabel(&toolBar);
    m_panel->setObjectName("ConveyorPanel");
    m_panel->setGeometry(left + m_button->width() + 6, 2, 320, 54);
    m_panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_panel->hide();
    m_stopButton = new QPushButton(&statusBar);
    SetUiText(m_stopButton, AppTexts::ConveyorStop);
    m_stopButton->setObjectName("btConveyorStop");
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->hide();
    statusBar.addPermanentWidget(m_stopButton);
    connect(m_stopButton, &QPushButton::clicked, this, &Conveyor::stop);
}

void Conveyor::stop() {
    m_stopRequested = true;
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

CommandOutcome Conveyor::run(CommandHost& window) {
    ConveyorPrompts prompts;
    ConveyorHost host(window, prompts);
    // The window's own status line, made after the conveyor's controls.
    m_status = m_window.findChild<QLabel*>("StatusPanel");
    m_running = true;
    m_stopRequested = false;
    m_passed = 0;
    m_failed = 0;
    showRunning(true);
    showTally();
    qApp->installEventFilter(this);

    ChipWaitHooks hooks;
    hooks.stopped = [this] { return m_stopRequested; };
    hooks.pause = [this] {
        if (m_pause)
            m_pause();
        else
            pauseAMoment();
    };
    hooks.now = m_now;

    // An empty socket at the start: the first chip is waited for, not taken for a failure.
    IdBuffer id{};
    const SocketState first = ReadSocket(host, id);
    bool chipIn = first != SocketState::Empty;
    CommandOutcome last = CommandOutcome::Ok();
    while (!m_stopRequested && !window.link().portLost()) {
        if (!chipIn) {
            if (m_passed + m_failed == 0)
                setStatus(AppTexts::ConveyorWaitingFirst);
            const int row = window.selectedChip();
            if (row >= 0 && row < ChipCount)
                hooks.signature = ChipTable[static_cast<std::size_t>(row)].Signature;
            hooks.socketEmpty = m_passed + m_failed == 0;
            if (WaitForNextChip(host, hooks) != ChipWait::NextChip)
                break;
        }
        chipIn = false;
        prompts.clear();
        const std::optional<ProductionResult> result = m_production.programOne(host);
        if (!result)
            break; // refused before any chip: every chip would be; the status bar says why
        last = result->outcome;
        counted(*result, prompts.first());
        // A transfer stopped by its own "Прервать" or Esc ends the line too, as does a log
        // that can no longer be written: the log is the production record.
        if (result->outcome.kind == CommandOutcome::Kind::Stopped || result->logError)
            break;
    }

    qApp->removeEventFilter(this);
    m_running = false;
    showRunning(false);
    if (m_stopRequested)
        setStatus(AppTexts::ConveyorEnded);
    return last;
}

void Conveyor::counted(const ProductionResult& result, const std::optional<MessageRequest>& told) {
    const bool passed = result.passed();
    ++(passed ? m_passed : m_failed);
    showTally();
    const std::string number = result.serial ? std::to_string(*result.serial) : "";
    if (passed) {
        setStatus(result.serial ? Format(AppTexts::ConveyorChipPassedSerial, number)
                                : std::string(AppTexts::ConveyorChipPassed));
        return;
    }
    const std::string why = told ? told->caption + ": " + oneLine(told->text) : result.name;
    setStatus(result.serial ? Format(AppTexts::ConveyorChipFailedSerial, number, result.name, why)
                            : Format(AppTexts::ConveyorChipFailed, result.name, why));
    QApplication::beep();
}

void Conveyor::showTally() {
    if (!m_panel)
        return;
    const std::string text = Format(AppTexts::ConveyorPassed, m_passed) + "\n" +
                             Format(AppTexts::ConveyorFailed, m_failed);
    m_panel->setText(QString::fromStdString(text));
    m_panel->show();
}

void Conveyor::setStatus(const std::string& text) {
    if (m_status)
        m_status->setText(QString::fromStdString(text));
}

void Conveyor::showRunning(bool on) {
    if (m_button)
        m_button->setChecked(on);
    if (m_stopButton)
        m_stopButton->setVisible(on);
}

void Conveyor::pauseAMoment() {
    QEventLoop loop;
    m_pauseLoop = &loop;
    QTimer::singleShot(PollMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_pauseLoop = nullptr;
}

bool Conveyor::lets(QObject* watched) const {
    // A real click reaches a QWindow first, which hands it to the widget under the pointer:
    // the window passes, the widget is judged in its turn.
    if (watched->isWindowType())
        return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == m_button || w == m_stopButton)
            return true;
    }
    return watched == m_action;
}

bool Conveyor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_running)
        return false;
    // No window closes under the line: the close ends the line, and can be made again after.
    if (event->type() == QEvent::Close &&
        (watched == &m_window || watched == static_cast<QObject*>(m_window.windowHandle()))) {
        stop();
        event->ignore();
        return true;
    }
    if (!isInput(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                stop();
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Only the conveyor's own keys reach a shortcut: Ctrl+W and the rest stay quiet.
            if (QKeySequence(key->keyCombination()) == ConveyorKeys)
                return false;
            event->accept();
            return true;
        }
    }
    if (watched->isWindowType() && event->type() != QEvent::Shortcut)
        return false;
    return !lets(watched);
}
