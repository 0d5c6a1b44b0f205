#pragma once

#include "ops/CommandOutcome.h"
#include "ops/SocketWait.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class CommandHost;
struct ProductionResult;
class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class WindowProduction;
struct MessageRequest;

// The window's automatic mode, "Автоматический режим": programs the chip in the socket with
// the window's settings (verification, serial number, log), waits until it is taken out and a
// new chip of the selected kind has answered (half a second each, against a bouncing
// contact), programs that one, and so on, until Esc, its tool button again or "Прервать";
// nothing is sent after that. No box stops the line: a chip that fails is told in the status
// line with a beep, counted and logged. Beside the tool button a panel keeps the tally; the
// status line tells the last chip's serial number and result. A lost programmer ends it; the
// window then says so as after any command.
class Conveyor : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 250; // between two reads of the socket

    Conveyor(QWidget& window, WindowProduction& production);
    ~Conveyor() override;

    // Its tool button at `left` on the tool bar, its item (Ctrl+Shift+W) in the chip menu, the
    // panel and its stop button in the status bar. All three run `toggle`, the window's
    // handler, which starts it or stops it.
    void build(QWidget& toolBar, int left, QMenu& menu, QStatusBar& statusBar,
               const std::function<void()>& toggle);

    bool running() const { return m_running; }
    // Chip after chip on `host` (the window) until stopped; how the last chip ended.
    CommandOutcome run(CommandHost& host);
    // Ends it: nothing more is sent. A transfer under way has its own stop.
    void stop();

    int passed() const { return m_passed; }
    int failed() const { return m_failed; }

    // For tests: what runs between two polls of the socket (the window's events for PollMs,
    // by default) and the clock the half-second rule goes by.
    void setPause(std::function<void()> pause) { m_pause = std::move(pause); }
    void setClock(std::function<SocketSettle::Clock::time_point()> now) { m_now = std::move(now); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pauseAMoment();
    void counted(const ProductionResult& result, const std::optional<MessageRequest>& told);
    void showTally();
    void setStatus(const std::string& text);
    void showRunning(bool on);
    bool lets(QObject* watched) const;

    QWidget& m_window;
    WindowProduction& m_production;
    QToolButton* m_button = nullptr;
    QAction* m_action = nullptr;
    QLabel* m_panel = nullptr;
    QPushButton* m_stopButton = nullptr;
    QLabel* m_status = nullptr; // the window's status line

    bool m_running = false;
    bool m_stopRequested = false;
    int m_passed = 0;
    int m_failed = 0;
    QEventLoop* m_pauseLoop = nullptr;
    std::function<void()> m_pause;
    std::function<SocketSettle::Clock::time_point()> m_now;
};
