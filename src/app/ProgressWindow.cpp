#include "ProgressWindow.h"

#include "TGauge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>

ProgressWindow::ProgressWindow(const ProgressWindowLayout& layout)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(layout.name);
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(layout.client);

    m_label = new QLabel(QString::fromUtf8(layout.labelText), this);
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
}

ProgressWindow::~ProgressWindow() {
    if (m_busy)
        qApp->removeEventFilter(this);
}

void ProgressWindow::show(const std::string& label, int minimum, int maximum) {
    m_label->setText(QString::fromStdString(label));
    m_gauge->setRange(minimum, maximum);
    m_gauge->show();
    if (!m_busy)
        qApp->installEventFilter(this);
    m_busy = true;
    centreOnScreen();
    QWidget::show();
    m_clock.start();
}

void ProgressWindow::pumpEvents() {
    // One pass so the window gets drawn. User input stays queued: a command started from
    // here would share this window and could close the main window under the transfer.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setPosition(int position) {
    m_gauge->setPosition(position);
}

void ProgressWindow::keepAlive() {
    // Called after every byte: only the clock is read unless it is time for a pass.
    if (m_clock.isValid() && m_clock.elapsed() < m_keepAliveMs)
        return;
    m_clock.start();
    ++m_passes;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::hide() {
    if (m_busy)
        qApp->removeEventFilter(this);
    m_busy = false;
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
    return QWidget::eventFilter(watched, event);
}
