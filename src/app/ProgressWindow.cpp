#include "app/ProgressWindow.h"

#include "app/AppTexts.h"
#include "app/TGauge.h"
#include "app/TimeLeft.h"
#include "view/UiText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// The room below the gauge for the time left and the stop button.
constexpr int BottomRow = 31;

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

ProgressWindow::ProgressWindow(const ProgressWindowLayout& layout)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(layout.name);
    SetUiTitle(this, layout.caption);
    setFixedSize(layout.client.width(), layout.client.height() + BottomRow);

    m_label = new QLabel(QText(layout.labelText), this);
    m_label->setObjectName("Label1");
    m_label->setGeometry(layout.label);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    font.setBold(true);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, layout.labelColour);
    if (layout.labelBackground.isValid()) {
        palette.setColor(QPalette::Window, layout.labelBackground);
        m_label->setAutoFillBackground(true);
    }
    m_label->setPalette(palette);

    m_panel = new QFrame(this);
    m_panel->setObjectName("Panel1");
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setLineWidth(1);
    m_panel->setGeometry(layout.panel);

    m_gauge = new TGauge(m_panel);
    m_gauge->setObjectName("Gauge1");
    m_gauge->setGeometry(m_panel->contentsRect());
    m_gauge->setRange(0, 100);
    m_gauge->setPosition(0);

    const int rowTop = layout.panel.bottom() + 7;
    m_stop = new QPushButton(this);
    SetUiText(m_stop, AppTexts::StopTransfer);
    m_stop->setObjectName("btStop");
    m_stop->setGeometry(layout.panel.right() - 89, rowTop, 90, 23);
    m_stop->setFocusPolicy(Qt::NoFocus); // Esc stops too; Space on a focused button is not needed
    connect(m_stop, &QPushButton::clicked, this, &ProgressWindow::requestStop);

    m_timeLeft = new QLabel(this);
    m_timeLeft->setObjectName("lbTimeLeft");
    m_timeLeft->setGeometry(layout.panel.left(), rowTop, layout.panel.width() - 100, 23);
    m_timeLeft->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

ProgressWindow::~ProgressWindow() {
    if (m_busy)
        qApp->removeEventFilter(this);
}

void ProgressWindow::show(const std::string& label, int minimum, int maximum) {
    m_label->setText(QString::fromStdString(label));
    m_gauge->setRange(minimum, maximum);
    m_gauge->show();
    m_timeLeft->clear();
    m_cancelRequested = false;
    m_stop->setEnabled(true);
    if (!m_busy)
        qApp->installEventFilter(this);
    m_busy = true;
    centreOnScreen();
    QWidget::show();
    m_clock.start();
    m_runClock.start();
}

void ProgressWindow::pumpEvents() {
    // One pass so the window gets drawn.
    passEvents();
}

void ProgressWindow::passEvents() {
    // Everything is handled, input included, so that it is dropped now rather than run once
    // the transfer is over; the event filter lets through only what stops the transfer.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProgressWindow::setPosition(int position) {
    m_gauge->setPosition(position);
    showTimeLeft(m_gauge->position());
}

void ProgressWindow::showTimeLeft(int position) {
    if (!m_runClock.isValid())
        return;
    const QString text = QString::fromStdString(TimeLeftText(
        TimeLeftSeconds(m_runClock.elapsed(), position - m_gauge->minimum(),
                        static_cast<long long>(m_gauge->maximum()) - m_gauge->minimum())));
    if (text != m_timeLeft->text())
        m_timeLeft->setText(text);
}

void ProgressWindow::requestStop() {
    if (!m_busy)
        return;
    m_cancelRequested = true;
    m_stop->setEnabled(false); // asked once; the transfer stops at its next clean point
}

void ProgressWindow::keepAlive() {
    // Called after every byte: only the clock is read unless it is time for a pass.
    if (m_clock.isValid() && m_clock.elapsed() < m_keepAliveMs)
        return;
    m_clock.start();
    ++m_passes;
    passEvents();
}

void ProgressWindow::hide() {
    if (m_busy) {
        // Input that came in since the last pass is dropped too, not left for the main loop.
        passEvents();
        qApp->removeEventFilter(this);
    }
    m_busy = false;
    m_runClock.invalidate();
    QWidget::hide();
}

void ProgressWindow::centreOnScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect area = shown->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void ProgressWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void ProgressWindow::FormShow() {
    m_label->move((width() - m_label->width()) / 2, m_label->y());
    m_panel->move((width() - m_panel->width()) / 2, m_panel->y());
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // The transfer ends the showing; the window's close button does not.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_busy && event->type() == QEvent::Close && watched->isWidgetType()) {
        event->ignore();
        return true;
    }
    if (m_busy && isUserInput(event->type()))
        return dropsInput(watched, event);
    return QWidget::eventFilter(watched, event);
}

bool ProgressWindow::dropsInput(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        requestStop();
        return true;
    }
    // A real click reaches this window's QWindow first, which then hands it to the widget
    // under the pointer; both get through, and the widget is filtered in its turn.
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool ours = (widget && widget->window() == this) ||
                      (watched->isWindowType() && watched == windowHandle());
    if (ours && event->type() != QEvent::ShortcutOverride && event->type() != QEvent::Shortcut)
        return false; // the stop button
    // An accepted override tells the shortcut map the key is taken: no menu shortcut fires.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}
