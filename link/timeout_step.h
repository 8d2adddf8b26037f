#pragma once

#include <QString>

namespace morvel {

class ModuleLink;

// The step of the run in progress that is waiting for the module, in the operator's words:
// "no reply to "*2*1"", "no reply to frame 12 of 27", "no closing reply after frame 27", "the
// module's memory stopped after 812 of 1701 bytes". Asked just before the time-out ends the
// run; empty when no run is in progress.
QString WaitingStep(const ModuleLink& link);

// What the operator is told about a time-out, from the link's state just before the time-out
// ends the run.
struct TimeOutReport {
    // "no reply to frame 12 of 27" (WaitingStep).
    QString step;
    // When the module answered with something no rule accepted: "the module answered frame 1 of
    // 27, but not as expected (its last reply: *1)", the reply as a trace shows bytes and cut to
    // its last 40. Empty when nothing unexpected came.
    QString unexpectedReply;
    // What to do, one sentence a line: check the module's power, the cable and the port; or,
    // after an unexpected reply, that it is a Morvel module and nothing else writes to the port;
    // and after a programming run that had sent frames, that the module must be programmed again.
    QString advice;
};

TimeOutReport ReportTimeOut(const ModuleLink& link, const QString& portName);

} // namespace morvel
