#pragma once

#include "link/module_link.h"
#include "link/monitored_port.h"
#include "link/run_timer.h"
#include "link/system_port.h"
#include "model/settings_record.h"

#include <QEventLoop>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace morvel {

// One programming or reading run without a window, for the command-line tool and the
// benchmarks: the same ModuleLink as the window's, with the information list handed to a line
// sink and the run waited for in a local event loop.
//
// The user numbers are checked on the record itself, and there are no controls to store or load:
// the record IS the settings.
class LinkSession final : private InfoList, private RunControls, private LinkHooks {
public:
    // `line` is a new or rewritten line of the information list; `replacesLast` is true when it
    // rewrites the progress line in place.
    using LineSink = std::function<void(const QString& line, bool replacesProgress)>;

    struct Result {
        RunEnd end = RunEnd::Refused;
        QString text;        // the failure's text; empty on success
        QString hint;        // what to do about a port that failed; may be empty
        QString waitingStep; // after a time-out: the step that got no reply
        // After a time-out: how the module answered that step when it answered wrongly (empty when
        // nothing unexpected came); `hint` then says what to do.
        QString unexpectedReply;
        MonitoredPort::Counts counts;      // what crossed the line
        std::chrono::milliseconds elapsed{0}; // from the start of the run to its end
        bool ok() const
        {
            return end == RunEnd::ProgrammingDone || end == RunEnd::ReadDone || end == RunEnd::ReadBackDone;
        }
    };

    LinkSession(SettingsModel& model, LineSink sink,
                std::chrono::milliseconds timeout = protocol::kReplyTimeout);

    // Programs model.record (encoded into model.image) into the module on `portName`.
    Result Program(const QString& portName);
    // Reads the module on `portName` into model.image and decodes it onto model.record.
    Result Read(const QString& portName);
    // Reads the module on `portName` into `moduleImage`, leaving the model as it is.
    Result ReadBack(const QString& portName, TEepromImage& moduleImage);
    // What the latest programming run sent.
    const TEepromImage& ProgrammedImage() const { return link_.programmedImage(); }

    // The same runs without waiting, for an owner that keeps its event loop going (a window, a
    // batch): each returns at once, and `done` is called from the event loop once the run has
    // ended, also when it was refused at its start. One run at a time.
    using Done = std::function<void(const Result&)>;
    void StartProgram(const QString& portName, Done done);
    // A read-back; the module's image is LastReadBack() once `done` reports ReadBackDone.
    void StartReadBack(const QString& portName, Done done);
    const TEepromImage& LastReadBack() const { return link_.readBackImage(); }
    // Ends the run in progress at once, as a cut line would: the port closes and the run ends as
    // broken, with `reason` as its text. Nothing happens when no run is going.
    void Abandon(const QString& reason);

    // Whether the port is open. Runs leave it open; a port whose device went away closes itself.
    bool PortOpen() const { return port_->IsOpen(); }
    void ClosePort() { port_->Close(); }
    // How long the following runs wait for each reply (the module's own time-out unless changed).
    void SetReplyTimeout(std::chrono::milliseconds timeout) { timer_.SetPeriod(timeout); }

    // Every write and reception of the following runs goes to `trace` too (null: none).
    void SetTrace(WireTrace* trace) { monitored_.SetTrace(trace); }

private:
    void Begin(const QString& portName);
    Result Wait();
    Result Completed();
    void OnTimeout();

    // InfoList
    int LineCount() const override { return lineCount_; }
    void AddLine(const QString& text) override;
    void RemoveFirstLine() override { --lineCount_; }
    void ReplaceLine(int index, const QString& text) override;
    // RunControls: a terminal has no buttons and no cursor.
    void SetProgramButtonEnabled(bool) override {}
    void SetReadButtonEnabled(bool) override {}
    void SetBusyCursor(bool) override {}
    // LinkHooks
    bool UserNumbersPass() override;
    void StoreControls() override {}
    void LoadControls() override {}
    void ShowError(const QString& text, const QString& hint) override;
    void ShowLinkLost(const QString& text, const QString& hint) override;
    void RunEnded(RunEnd end, const QString& text) override;

    SettingsModel& model_;
    LineSink sink_;
    int lineCount_ = 0;
    std::unique_ptr<ModulePort> port_ = MakeSystemPort();
    MonitoredPort monitored_{*port_};
    QtRunTimer timer_;
    ModuleLink link_;
    bool ended_ = false;
    QEventLoop* waiting_ = nullptr; // the loop Wait() runs until the run ends
    bool readingBack_ = false; // the run is a read-back
    Result result_;
    Done done_;              // of a run started without waiting
    bool doneQueued_ = false; // its call is on its way
    quint64 run_ = 0;         // counts the runs, so that a late call finds its own
    QObject doneContext_;    // queued calls of `done_` go with the session
    std::chrono::steady_clock::time_point started_;
    QString portName_; // of the run in progress
};

// A reading run ends on the first reception that holds "*1" once enough bytes are in, so a line
// that adds or drops bytes still gives an image, shifted. Such a read is not the module's memory:
// it ends as a broken link, so that nothing is saved from it and no verdict is drawn on it.
LinkSession::Result DistrustMangledReply(LinkSession::Result result);

// The failure's text of a run that did not succeed; a time-out's names the step that got no reply
// ("No answer from module: no reply to frame 12 of 27").
QString RunFailureText(const LinkSession::Result& result);

} // namespace morvel
