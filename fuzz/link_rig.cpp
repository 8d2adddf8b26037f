/*
 * Implements the fuzz rig around the module link. Each button, receive, time-out, lost-port or
 * stop event snapshots the state into Before, drives the link through fake list, controls, timer,
 * port and hooks, then lets Check test every property with FuzzRequire, which aborts on a broken
 * one. The rig keeps its own model: the image encoded at the press, the next frame offset, the
 * bytes received while reading, and how far the canned read reply has gone out. CheckWrites
 * replays written frames against that model; CheckRecord and CheckReadBack compare what a read
 * stored with the bytes the rig delivered.
 */
#include "link_rig.h"

#include "fuzz_require.h"

#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"

#include <algorithm>

namespace morvel::fuzz {

namespace {

// Restated rather than taken from the link: a change to the wire must break the properties.
constexpr std::string_view kStart = "*2*1";
constexpr std::string_view kRead = "*3*1";
constexpr std::string_view kFinish = "*5*1";
constexpr std::string_view kStop = "*1";
// Without the 4 framing bytes, the first frame carries 25 image bytes and each later one 45: 25 +
// 26 × 45 = 1195, so the frames end exactly at kProgrammedBytes.
constexpr std::size_t kFirstFrameBytes = 29;
constexpr std::size_t kFrameBytes = 49;
constexpr std::size_t kFrameOverhead = 4; // "*0" and "*1"
constexpr std::size_t kProgrammedBytes = 1195;
// A read reply is one leading byte, 1700 image bytes, then "*1": at least 1701 bytes before its
// stop.
constexpr std::size_t kReadLeadingBytes = 1;
constexpr std::size_t kReadImageBytes = 1700;
constexpr std::size_t kReadMinimum = kReadLeadingBytes + kReadImageBytes;
constexpr int kMaxInfoLines = 7;

const QString kPort = QStringLiteral("COM1");
const QString kOtherPort = QStringLiteral("COM2");
const QString kOpenError = QStringLiteral("Unable to open com port (win error code: 2)");
const QString kLostError = QStringLiteral("Com port lost (win error code: 5)");

// Defaults plus several filled numbers and texts, so the frames carry more than default bytes.
void SampleSettings(TSettingsRecord& record)
{
    ApplyDefaults(record);
    SmsCentre(record).assign("+48602951111");
    UserNumber(record, 1).assign("+48601234567");
    UserNumber(record, 3).assign("+4912345");
    InputText(record, 2, 1).assign("Drzwi otwarte");
    SpecialText(record, 3, 2).assign("HIJACK");
    SimPin(record).assign("1234");
}

std::string BuildReadReply()
{
    TSettingsRecord settings;
    ApplyDefaults(settings);
    SmsCentre(settings).assign("+48501200200");
    UserNumber(settings, 2).assign("+48700800900");
    // This text holds "*1", so the stop sequence also appears inside the image bytes;
    // ReplyComplete looks for it only from byte 1701 on.
    InputText(settings, 5, 2).assign("Alarm *1 w garazu");
    TEepromImage memory;
    EncodeImage(settings, memory);
    // The image itself ends in "*1", so the reply ends "*1*1": 1 + 1700 + 2 = 1703 bytes, with the
    // counted stop at 1701.
    memory.bytes[kReadImageBytes - 2] = '*';
    memory.bytes[kReadImageBytes - 1] = '1';
    std::string reply(kReadLeadingBytes, 'L');
    reply.append(memory.bytes.begin(), memory.bytes.begin() + kReadImageBytes);
    reply.append(kStop);
    return reply;
}

bool IsProgressLine(const QString& line)
{
    return line.startsWith(QString::fromUtf8("postęp: ")) || line.startsWith(QString::fromUtf8("Postęp: "));
}

} // namespace

PortResult GlitchingPort::Write(std::string_view bytes)
{
    // Clears the armed failure once a write has failed.
    PortResult result = FakePort::Write(bytes);
    if (!result.ok())
        failWriteNumber = 0;
    return result;
}

const std::string& ModuleReadReply()
{
    // Built once on first use and shared by every rig in the process.
    static const std::string reply = BuildReadReply();
    return reply;
}

LinkRig::LinkRig()
    : link_(LinkEnvironment{list_, controls_, timer_, port_, hooks_}, record_, image_)
{
    SampleSettings(record_);
}

void LinkRig::PressProgram(bool numbersFail, bool otherPort, bool openFails)
{
    // A press on a disabled button is ignored, as the window would ignore it.
    if (!controls_.programEnabled)
        return;
    Before before = Snapshot(0, kStart);
    before.pressing = true;
    // Lets CheckRecord accept a change of the shared image during this press only.
    imageMayChange_ = true;
    // The hook outcome and the open error hold for this press alone and are reset before the
    // checks.
    hooks_.numbersPass = !numbersFail;
    port_.openError = openFails ? kOpenError : QString();
    // The rig's store pass leaves the record as it is, so this is what the run must send.
    EncodeImage(record_, pressedImage_);
    link_.StartProgramming(otherPort ? kOtherPort : kPort);
    hooks_.numbersPass = true;
    port_.openError.clear();
    Check(before);
    imageMayChange_ = false;
}

void LinkRig::PressRead(bool otherPort, bool openFails)
{
    if (!controls_.readEnabled)
        return;
    Before before = Snapshot(0, kRead);
    before.pressing = true;
    port_.openError = openFails ? kOpenError : QString();
    link_.StartReading(otherPort ? kOtherPort : kPort);
    port_.openError.clear();
    StartedReading(before);
    Check(before);
}

void LinkRig::PressReadBack(bool otherPort, bool openFails)
{
    // Unlike PressRead, a verification press is tried even while a run goes; the link must then
    // refuse it without writing.
    Before before = Snapshot(0, kRead);
    before.pressing = true;
    port_.openError = openFails ? kOpenError : QString();
    link_.StartReadBack(otherPort ? kOtherPort : kPort);
    port_.openError.clear();
    if (before.runInProgress)
        FuzzRequire(port_.writes.size() == before.writes && link_.readingBack() == before.readingBack,
                    "a verification is refused while another run goes");
    StartedReading(before);
    Check(before);
}

void LinkRig::StartedReading(const Before& before)
{
    // The read model is reset only when the read command actually went out; a failed open or a
    // refused press keeps the old stream.
    if (link_.readState() != ReadState::rsReading || port_.writes.size() == before.writes)
        return;
    readStream_.clear();
    // A read alone owns the port handler; a read started while programming goes shares it.
    readAlone_ = link_.progState() == ProgState::psIdle;
    replySent_ = 0;
}

void LinkRig::Receive(std::string_view bytes)
{
    // An empty slice or a closed port delivers nothing and checks nothing.
    if (bytes.empty() || !port_.IsOpen())
        return;
    const Before before = Snapshot(bytes.size(), {});
    // Collected before delivery, and only while reading, so readStream_ holds just the bytes the
    // reading run saw.
    if (link_.readState() == ReadState::rsReading)
        readStream_.append(bytes);
    port_.Deliver(bytes);
    Check(before);
}

void LinkRig::ReceiveReadReply(std::size_t count)
{
    const std::string& reply = ModuleReadReply();
    // Once the whole reply has gone out, the slice is empty and Receive returns at once.
    const std::string_view next = std::string_view(reply).substr(std::min(replySent_, reply.size()), count);
    replySent_ += next.size();
    Receive(next);
}

void LinkRig::TimeOut()
{
    // A time-out fires only while the timer runs, as a real timer would.
    if (!timer_.enabled)
        return;
    const Before before = Snapshot(0, {});
    link_.Timer1Timer();
    Check(before);
}

void LinkRig::Stop()
{
    const Before before = Snapshot(0, {});
    link_.Stop();
    Check(before);
    FuzzRequire(!link_.runInProgress(), "a stop leaves no run going");
    // A run that was going must have appended an end, so ends is not empty here.
    FuzzRequire(!before.runInProgress || hooks_.ends.back() == RunEnd::Stopped, "a stopped run ends as stopped");
    FuzzRequire(before.runInProgress || hooks_.ends.size() == before.ends, "a stop with no run going does nothing");
}

void LinkRig::LosePort()
{
    if (!port_.IsOpen())
        return;
    const Before before = Snapshot(0, {});
    link_.OnPortLost(kLostError);
    // The link hears of the loss first, then the port closes.
    port_.Close(); // a lost port closes itself
    Check(before);
}

void LinkRig::FailWrite(int writesBefore)
{
    // Arms the failure for the writesBefore + 1-th write from now: after 3 writes, with
    // writesBefore 2, write number 6 fails.
    port_.failWriteNumber = int(port_.writes.size()) + 1 + writesBefore;
}

LinkRig::Before LinkRig::Snapshot(std::size_t receiving, std::string_view command) const
{
    Before before;
    before.record = record_;
    before.image = image_;
    before.runInProgress = link_.runInProgress();
    before.readingBack = link_.readingBack();
    before.loads = hooks_.loads;
    before.ends = hooks_.ends.size();
    before.writes = port_.writes.size();
    before.command = command;
    // An upper bound on the bytes a read can hold after this event: those gathered, those waiting
    // in the packet buffer and those about to arrive.
    before.mostGatherable = link_.readBytes().size() + link_.dataPacket().Buffer().size() + receiving;
    return before;
}

void LinkRig::Check(const Before& before)
{
    CheckInformationList();
    CheckBusyState();
    CheckWrites(before);
    CheckRecord(before);
    CheckReadBack(before);
    CheckTimer(before);
    // Once programming shares the handler during a read, that read stays marked as shared until
    // the next read starts.
    if (link_.readState() == ReadState::rsReading && link_.progState() != ProgState::psIdle)
        readAlone_ = false;
}

void LinkRig::CheckInformationList() const
{
    FuzzRequire(list_.LineCount() <= kMaxInfoLines, "the information list holds at most 7 lines");
    if (link_.progState() != ProgState::psSending)
        return;
    const int line = link_.progressLine();
    FuzzRequire(line >= 0 && line < list_.LineCount(),
                "while a programming run sends, the progress line index points inside the list");
    FuzzRequire(IsProgressLine(list_.lines[line]), "the remembered progress line is the progress line");
}

void LinkRig::CheckBusyState() const
{
    const bool programming = link_.progState() != ProgState::psIdle;
    FuzzRequire(controls_.programEnabled == !programming && controls_.readEnabled == !programming,
                "both buttons are enabled exactly when no programming run is going");
    FuzzRequire(controls_.busy == programming, "the busy cursor is on exactly while a programming run is going");
}

void LinkRig::CheckWrites(const Before& before)
{
    FuzzRequire(!(before.pressing && before.readingBack) || port_.writes.size() == before.writes,
                "while a verification reads, no other run starts");
    // Only the writes made since the snapshot are checked.
    for (std::size_t i = before.writes; i < port_.writes.size(); ++i) {
        const std::string& written = port_.writes[i];
        // A start command restarts the frame model from the image encoded at the press; a read
        // command carries no frames.
        if (written == kStart || written == kRead) {
            FuzzRequire(written == before.command, "a command goes out only from its own button");
            if (written == kStart) {
                programmedImage_ = pressedImage_;
                framesExpected_ = true;
                nextFrameOffset_ = 0;
            }
            continue;
        }
        if (written == kFinish) {
            FuzzRequire(framesExpected_ && nextFrameOffset_ == kProgrammedBytes,
                        "\"*5*1\" goes out only after the last frame");
            continue;
        }
        FuzzRequire(framesExpected_, "a data frame goes out only during a programming run");
        // Frame sizes follow the count at kFirstFrameBytes: 29 bytes first, 49 after, each
        // carrying 25 and 45 image bytes.
        const std::size_t size = nextFrameOffset_ == 0 ? kFirstFrameBytes : kFrameBytes;
        const std::size_t payload = size - kFrameOverhead;
        FuzzRequire(nextFrameOffset_ + payload <= kProgrammedBytes, "no frame goes past image byte 1194");
        FuzzRequire(written.size() == size, "the first frame is 29 bytes long, every later one 49");
        std::string expected = "*0";
        expected.append(programmedImage_.bytes.begin() + std::ptrdiff_t(nextFrameOffset_),
                        programmedImage_.bytes.begin() + std::ptrdiff_t(nextFrameOffset_ + payload));
        expected.append(kStop);
        FuzzRequire(written == expected,
                    "each frame is \"*0\", the next slice of the image being programmed, \"*1\"");
        nextFrameOffset_ += payload;
    }
    // Cleared once programming is idle, so a later stray frame or finish fails the checks above.
    if (link_.progState() == ProgState::psIdle)
        framesExpected_ = false;

    FuzzRequire(link_.imageOffset() >= 0 && link_.imageOffset() <= int(kProgrammedBytes),
                "ImageOffset stays within 0 to 1195");
    if (link_.progState() == ProgState::psSending || link_.progState() == ProgState::psFinishing)
        FuzzRequire(std::size_t(link_.imageOffset()) == nextFrameOffset_,
                    "ImageOffset is the number of image bytes the frames have carried");
}

void LinkRig::CheckRecord(const Before& before) const
{
    // Each completed reading run adds one load through the hooks.
    const int completions = hooks_.loads - before.loads;
    FuzzRequire(completions <= 1, "an event completes at most one reading run");
    if (completions == 0) {
        FuzzRequire(record_ == before.record, "the record changes only when a reading run completes");
        FuzzRequire(imageMayChange_ || image_ == before.image,
                    "the shared image changes only when programming starts or a reading run completes");
        // A read alone that is still reading must not have received its whole reply yet.
        if (readAlone_ && link_.readState() == ReadState::rsReading)
            FuzzRequire(!ReplyComplete(), "a reading run completes as soon as its reply is complete");
        return;
    }
    FuzzRequire(link_.readState() == ReadState::rsIdle, "a completed reading run is idle");
    FuzzRequire(before.mostGatherable >= kReadMinimum,
                "a reading run completes only with at least 1701 gathered bytes");
    TSettingsRecord expected = before.record;
    // Decoding onto the record as it was leaves every field the image does not carry unchanged.
    DecodeImage(image_, expected);
    FuzzRequire(record_ == expected, "a completed read decodes the gathered image onto the record as it was");
    FuzzRequire(ImageIsReceivedReply(image_), "image bytes 0 to 1699 are bytes the reading run received");
}

void LinkRig::CheckReadBack(const Before& before) const
{
    // Only a verification that ended in this event is checked here.
    if (!(before.readingBack && !link_.readingBack()))
        return; // the shared image is checked in CheckRecord
    FuzzRequire(record_ == before.record && image_ == before.image,
                "a verification's read leaves the shared record and image as they were");
    FuzzRequire(!hooks_.ends.empty(), "a verification that ends tells its owner");
    if (hooks_.ends.back() != RunEnd::ReadBackDone)
        return;
    FuzzRequire(ImageIsReceivedReply(link_.readBackImage()),
                "a verification's image is the bytes the module sent after the leading one");
}

// A read alone takes every byte received after the leading one up to its end. A read that shares
// the handler with a programming run loses the pieces the programming run takes, but it never
// takes a byte that was not received, nor changes their order.
bool LinkRig::ImageIsReceivedReply(const TEepromImage& image) const
{
    const auto same = [](std::uint8_t byte, char received) { return byte == std::uint8_t(received); };
    // Bytes past the 1700 that were read must stay zero.
    if (!std::all_of(image.bytes.begin() + kReadImageBytes, image.bytes.end(), [](std::uint8_t b) { return b == 0; }))
        return false;
    // A read alone must match the received bytes exactly, from stream index 1 on.
    if (readAlone_)
        return ReplyComplete()
            && std::equal(image.bytes.begin(), image.bytes.begin() + kReadImageBytes,
                          readStream_.begin() + kReadLeadingBytes, same);
    if (readStream_.size() < kReadMinimum)
        return false;
    // A shared read must be a subsequence: each image byte is matched to a later received byte, in
    // order. After the leading byte, "ABXC" received passes for image "ABC" but fails for "ACB".
    auto next = readStream_.begin() + kReadLeadingBytes;
    for (auto byte = image.bytes.begin(); byte != image.bytes.begin() + kReadImageBytes; ++byte, ++next) {
        next = std::find_if(next, readStream_.end(), [&](char received) { return same(*byte, received); });
        if (next == readStream_.end())
            return false;
    }
    return true;
}

void LinkRig::CheckTimer(const Before& before) const
{
    // The timer must run exactly while a run goes, never after it ends.
    FuzzRequire(timer_.enabled == link_.runInProgress(), "the time-out runs exactly while a run is going");
    if (before.runInProgress && !link_.runInProgress())
        FuzzRequire(hooks_.ends.size() > before.ends, "a run that ends tells its owner");
}

bool LinkRig::ReplyComplete() const
{
    // The stop is searched from index 1701, past the leading byte and the 1700 image bytes, so a
    // "*1" inside the image does not count.
    return readStream_.size() >= kReadMinimum + kStop.size() && readStream_.find(kStop, kReadMinimum) != std::string::npos;
}

} // namespace morvel::fuzz
