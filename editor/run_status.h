#pragma once

#include "link/link_interfaces.h"
#include "link/module_link.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QLabel;

namespace morvel {

class QtRunTimer;

// What the window says in its status bar about the runs: while a run waits for the module, what
// it waits for and how long it still waits ("Waiting for the module's reply to frame 10 of 27,
// 4 s left"), told anew a few times a second. Once the run has ended, the waiting text goes (the
// window says what a time-out means in the status bar's message).
class RunStatus final : public QObject {
    Q_OBJECT
public:
    RunStatus(QLabel& status, const ModuleLink& link, const QtRunTimer& timer, QObject* parent = nullptr);

    // After anything that may have started a run.
    void Follow();
    // A run has ended.
    void RunEnded(RunEnd end);

    // What a run in progress waits for, in the status bar's words; empty when none is going.
    static QString WaitingText(const ModuleLink& link, std::chrono::milliseconds left);

private:
    void Tick();
    void Show(const QString& text);

    QLabel& status_;
    const ModuleLink& link_;
    const QtRunTimer& timer_;
    QTimer ticker_;
    bool showing_ = false; // the label holds a waiting text of ours
};

// The run time-out as the link sees it, telling the window each time a period may have begun.
class WatchedRunTimer final : public RunTimer {
public:
    WatchedRunTimer(RunTimer& timer, std::function<void()> enabled)
        : timer_(timer), enabled_(std::move(enabled)) {}
    void Enable() override
    {
        timer_.Enable();
        enabled_();
    }
    void Disable() override { timer_.Disable(); }
    bool IsEnabled() const override { return timer_.IsEnabled(); }

private:
    RunTimer& timer_;
    std::function<void()> enabled_;
};

} // namespace morvel
