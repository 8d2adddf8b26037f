#pragma once

#include <QString>

#include <cstddef>

namespace morvel {

class ModuleLink;

// What the run in progress waits for from the module.
struct AwaitedReply {
    enum class Kind {
        None,             // no run is going
        StartReply,       // the reply to "*2*1"
        FrameReply,       // the acknowledgement of `frame`
        ClosingReply,     // the closing "OK*1" after the last frame, `frame`
        ReadReply,        // the first byte of the reply to "*3*1"
        RestOfMemory,     // the rest of the reply to "*3*1", `gathered` bytes of it in
    };
    Kind kind = Kind::None;
    int frame = 0;
    std::size_t gathered = 0;
};

AwaitedReply Awaited(const ModuleLink& link);

// The step of the run in progress that is waiting for the module, in the operator's words:
// "no reply to "*2*1"", "no reply to frame 12 of 27", "no closing reply after frame 27", "the
// module's memory stopped after 812 of 1701 bytes". Asked just before the time-out ends the
// run; empty when no run is in progress.
QString WaitingStep(const ModuleLink& link);

} // namespace morvel
