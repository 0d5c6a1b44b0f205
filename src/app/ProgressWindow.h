#pragma once

#include "i18n/Text.h"
#include "platform/TransferProgress.h"

#include <QElapsedTimer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class TGauge;

// What a progress window looks like: its name, caption, client size and where its label and
// gauge panel sit, as drawn for the form.
struct ProgressWindowLayout {
    const char* name;
    Text caption;
    QSize client;
    QRect label;
    QRect panel;
    Text labelText;
    QColor labelColour;
    QColor labelBackground; // invalid: the window's own
};

// A small window with a label above a gauge that shows how far a transfer has come, the time
// left and a button that stops the transfer ("Прервать", or Esc). It lives for the whole
// run and is shown, not modal, for each transfer.
//
// A transfer runs on the user-interface thread and can take most of a minute. The window
// must stay painted and the desktop must keep getting its answers, so keepAlive() lets Qt
// handle its events now and then. Input made meanwhile is dropped, not kept for later: a key
// pressed during a run must not fire a command once it ends, and a command started during
// it would share the port and the buffers with the transfer. Only this window's own button
// gets through (by way of this window's QWindow, where a real click arrives first), and Esc
// anywhere. While a transfer runs, no window may close: the transfer
// reads and writes buffers the main window owns.
class ProgressWindow : public QWidget, public TransferProgress {
    Q_OBJECT
public:
    ~ProgressWindow() override;

    static constexpr int DefaultKeepAliveMs = 50;

    // TransferProgress
    void show(const std::string& label, int minimum, int maximum) override;
    void pumpEvents() override;
    void setPosition(int position) override;
    void keepAlive() override;
    void hide() override;
    bool cancelRequested() const override { return m_cancelRequested; }

    // As the stop button: the transfer stops at its next clean point. Nothing while idle.
    void requestStop();

    QLabel* Label1() const { return m_label; }
    QFrame* Panel1() const { return m_panel; }
    TGauge* Gauge1() const { return m_gauge; }
    QLabel* lbTimeLeft() const { return m_timeLeft; }
    QPushButton* btStop() const { return m_stop; }

    bool busy() const { return m_busy; }
    // Least time between two passes of keepAlive; tests set 0 to see every pass.
    void setKeepAliveInterval(int milliseconds) { m_keepAliveMs = milliseconds; }
    // Passes keepAlive made since the window was created.
    int keepAlivePasses() const { return m_passes; }

protected:
    explicit ProgressWindow(const ProgressWindowLayout& layout);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void centreOnScreen();
    void showTimeLeft(int position);
    void passEvents();
    bool dropsInput(QObject* watched, QEvent* event);

    QLabel* m_label = nullptr;
    QFrame* m_panel = nullptr;
    TGauge* m_gauge = nullptr;
    QLabel* m_timeLeft = nullptr;
    QPushButton* m_stop = nullptr;
    QElapsedTimer m_clock;
    QElapsedTimer m_runClock; // since show(): the rate behind the time left
    int m_keepAliveMs = DefaultKeepAliveMs;
    int m_passes = 0;
    bool m_busy = false;
    bool m_cancelRequested = false;
};
