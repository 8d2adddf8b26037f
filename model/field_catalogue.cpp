/*
 * Builds, once and on first use, the table of every settings field. For each field it records its
 * block and byte range in the settings record or the user notes, its bytes in the module image,
 * its kind, and the page, groups, label and caption that place it in the window. It also records
 * its editor control and limits and, for bit fields, each bit's meaning, control, caption and
 * whether it is offered. Build runs the Add steps in a fixed order; each appends FieldInfo values
 * shaped by small chained helpers such as Byte or Text, then Numbered, Shows, SpinEdit, Edit and
 * Dialog. From that vector, Owners maps every record, notes and image byte to a field index and
 * FieldsByControl maps lower-cased control names to fields, both held in function statics. The
 * public functions look fields up by name, control, block offset or image offset, and read a
 * field's bytes out of a record or notes block.
 */
#include "model/field_catalogue.h"

#include "model/field_limits.h"
#include "model/image_offsets.h"
#include "model/record_fields.h"
#include "model/record_offsets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <stdexcept>

namespace morvel {

namespace {

namespace ro = record_offset;
namespace io = image_offset;
namespace fl = field_limit;

// The window's pages.
constexpr std::string_view kBasicPage = "Basic";
// Page titles are stored in FieldInfo::page, compared with SpecialPlace::page to decide how
// special entries are shown, and returned by PageTitle.
constexpr std::string_view kNumbersPage = "Telephone numbers";
constexpr std::string_view kInputsPage = "Inputs";
constexpr std::string_view kSpecialPage = "Special Inputs";
constexpr std::string_view kOutputsPage = "Outputs";

// Groups the fields stand in, and the column headers over the per-edge fields.
constexpr std::string_view kSmsSettingsGroup = "SMS Settings";
constexpr std::string_view kReportGroup = "Periodic REPORT for USER 1";
constexpr std::string_view kUnidentifiedSmsGroup = "Unidentified SMS";
constexpr std::string_view kSmsProgrammingGroup = "SMS programming";
constexpr std::string_view kClipGroup = "CLIP settings";
constexpr std::string_view kClipFromUser = "Clip from user";
constexpr std::string_view kClipFromUnknown = "Clip from unknown user";
constexpr std::string_view kAdditionalGroup = "Additional";
constexpr std::string_view kConfirmationGroup = "Confirmation of outputs reactions";
// Column headers serve as the labels of the per-edge fields; PlaceOf drops their trailing colon:
// "Input 3 / Connecting to GND / Reaction of outputs".
constexpr std::string_view kReactionTimeHeader = "Time of reaction [ x 0,1s]";
constexpr std::string_view kBlockTimeHeader = "Blocking the input after reaction [x 10s]";
constexpr std::string_view kReactionHeader = "Reaction of outputs:";
constexpr std::string_view kNotifyHeader = "Send information:";
constexpr std::string_view kConfirmNotifyHeader = "Send SMS if:";
constexpr std::string_view kSmsTextHeader = "SMS message text:";
// The report period's box is the caption in front of the period.
constexpr std::string_view kSendReportEvery = "Send report every";
// A unit is appended after a space at the end of a caption.
constexpr std::string_view kSeconds = "[s]";
constexpr std::string_view kHours = "[h]";
// The captions of the notification buttons of the inputs and of the special inputs.
constexpr std::string_view kInputNotifyButton = "CLIP/SMS";
constexpr std::string_view kSpecialNotifyButton = "SMS/CLIP";
// kNotShown is appended to the captions of hidden bits and hidden special entries; kReserved is
// the caption of every reserved byte.
constexpr std::string_view kNotShown = "not shown in the window";
constexpr std::string_view kReserved = "reserved, never reaches the module";

// Indexed by bit number in ClipBits: entry k is the caption of the box for bit k. The two caption
// arrays are used as they stand and differ in the case of one word.
constexpr std::array<std::string_view, 7> kClipFromUserCaptions{
    "Enable Output 1", "Enable Output 2", "Disable Output 1", "Disable Output 2",
    "Change the state for Output 1", "Change the state for Output 2", "Send REPORT to USER 1"};
constexpr std::array<std::string_view, 7> kClipFromUnknownCaptions{
    "Enable Output 1", "Enable output 2", "Disable Output 1", "Disable Output 2",
    "Change the state for Output 1", "Change the state for Output 2", "Send REPORT to USER 1"};
// The meanings are shared by both CLIP groups.
constexpr std::array<std::string_view, 7> kClipMeanings{
    "enable output 1", "enable output 2", "disable output 1", "disable output 2",
    "toggle output 1", "toggle output 2", "report to user 1"};

std::string Str(std::string_view text) { return std::string(text); }
std::string Num(int number) { return std::to_string(number); }

// Field names are built here, and FindField and RequireField look them up by these exact strings:
// "ReactionTime" and 3 give "ReactionTime[3]".
std::string Indexed(std::string_view name, int first) { return Str(name) + "[" + Num(first) + "]"; }
std::string Indexed(std::string_view name, int first, int second)
{
    // "InputText", 2 and 1 give "InputText[2][1]".
    return Indexed(name, first) + "[" + Num(second) + "]";
}

std::string OutputGroup(int output) { return "Wyjście " + Num(output); }

// The place a caption names under its page: the groups and the label without its colon, joined
// by " / ", then the unit; or the group completed by the label into one phrase.
std::string PlaceOf(const std::vector<std::string>& groups, std::string_view label, std::string_view unit,
                    bool labelCompletesGroup)
{
    // A trailing colon is dropped: "number:" becomes "number", while "Reject after" stays as it
    // is.
    std::string plain = Str(label);
    if (!plain.empty() && plain.back() == ':')
        plain.pop_back();
    std::string place;
    // The completing form uses only the first group and needs at least one; its callers pass
    // exactly one. {"User 2"} and "number:" give "User 2 number".
    if (labelCompletesGroup) {
        if (!plain.empty())
            plain.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(plain.front())));
        place = groups.front() + " " + plain;
    } else {
        // {"CLIP settings"}, "Reject after" and "[s]" give "CLIP settings / Reject after [s]";
        // with no groups, the result is just the label, as in "SIM PIN Code".
        for (const std::string& group : groups)
            place += group + " / ";
        place += plain;
    }
    if (!unit.empty())
        place += " " + Str(unit);
    return place;
}

// The edge captions of an input's two lines: inputs 4, 6 and 8 switch to +12 V, the others to ground.
std::string InputEdge(int input, int edge)
{
    // Input 4, edge 1 gives "Connecting to +12V"; input 3, edge 2 gives "Disconnecting from GND".
    const std::string level = input == 4 || input == 6 || input == 8 ? "+12V" : "GND";
    return (edge == 1 ? "Connecting to " : "Disconnecting from ") + level;
}

// The row of a special entry and the caption of its edge, as the window shows them; an empty page
// for the entries the window does not show.
struct SpecialPlace {
    std::string_view page;
    std::vector<std::string> groups; // under the page, before the column
    std::string row;                 // the row's label
    std::string edge;
};

SpecialPlace SpecialEntryPlace(int special, int edge)
{
    // Only the four named entries have a place. Any other entry gets an empty page, which the
    // callers treat as hidden.
    switch (special) {
    case ro::kSpecialOutput1Confirmation:
    case ro::kSpecialOutput2Confirmation: {
        const std::string row = "Output " + Num(special);
        const std::string caption = edge == 1 ? "Enabled" : "Disabled";
        // A confirmation stands under three groups, so its notification caption reads
        // "Confirmation of outputs reactions / Output N / Enabled / Send SMS if".
        return {kOutputsPage, {Str(kConfirmationGroup), row, caption}, row, caption};
    }
    case ro::kSpecialHijack: {
        const std::string caption = edge == 1 ? "Connecting to GND" : "Disconnecting from GND";
        return {kSpecialPage, {"HIJACK input", caption}, "HIJACK input", caption};
    }
    case ro::kSpecialArmDisarm: {
        // The Arm/Disarm input's edge 1 is the disconnecting edge, the opposite order to the
        // HIJACK input's.
        const std::string caption = edge == 1 ? "Disconnecting from GND" : "Connecting to GND";
        return {kSpecialPage, {"Arm/Disarm input", caption}, "Arm/Disarm input", caption};
    }
    default:
        return {};
    }
}

std::string HiddenSpecialCaption(int special, int edge, std::string_view what)
{
    // For example "special entry 4, edge 1: SMS text, not shown in the window".
    return "special entry " + Num(special) + ", edge " + Num(edge) + ": " + Str(what) + ", " + Str(kNotShown);
}

// Sets only the storage members; the page, editor and bits are filled in by the helpers that
// follow.
FieldInfo Field(std::string name, FieldBlock block, std::size_t offset, std::size_t size, FieldKind kind)
{
    FieldInfo field;
    field.name = std::move(name);
    field.block = block;
    field.offset = offset;
    field.size = size;
    field.kind = kind;
    return field;
}

// The numbers of an indexed field's name.
FieldInfo& Numbered(FieldInfo& field, int number, int edge = 0)
{
    // An edge of 0 marks a field with a single index.
    field.number = number;
    field.edgeNumber = edge;
    return field;
}

// Where the window shows the field: its page, the groups it stands under, its label and unit.
FieldInfo& Shows(FieldInfo& field, std::string_view page, std::vector<std::string> groups, std::string_view label,
                 std::string_view unit = {})
{
    field.page = Str(page);
    field.groups = std::move(groups);
    field.label = Str(label);
    field.unit = Str(unit);
    // The caption depends on labelCompletesGroup, so that flag must be set before Shows is called,
    // as AddTexts and AddNotes do.
    field.caption = PlaceOf(field.groups, field.label, field.unit, field.labelCompletesGroup);
    return field;
}

// A field the window shows without a caption of its own (its bits have theirs), or does not show.
FieldInfo& Describe(FieldInfo& field, std::string_view page, std::string description)
{
    // Sets no groups, label or unit; the description stands alone as the caption.
    field.page = Str(page);
    field.caption = std::move(description);
    return field;
}

FieldInfo Byte(std::string name, std::size_t offset, std::size_t imageOffset)
{
    FieldInfo field = Field(std::move(name), FieldBlock::Record, offset, 1, FieldKind::Byte);
    // A one-byte record field with exactly one byte in the image.
    field.image = {{imageOffset, 1}};
    return field;
}

FieldInfo& SpinEdit(FieldInfo& field, std::string control, fl::Range range)
{
    field.editor = FieldEditor::SpinEdit;
    field.control = std::move(control);
    field.minimum = range.minimum;
    field.maximum = range.maximum;
    return field;
}

FieldInfo& Edit(FieldInfo& field, std::string control, int maxLength)
{
    field.editor = FieldEditor::Edit;
    field.control = std::move(control);
    // A maxLength of 0 is given to the hidden special texts.
    field.maxLength = maxLength;
    return field;
}

// The labels an option greys together with the field's control.
FieldInfo& NamedLabels(FieldInfo& field, std::string label, std::string unit = {})
{
    field.labelControl = std::move(label);
    field.unitControl = std::move(unit);
    return field;
}

FieldInfo Text(std::string name, FieldBlock block, std::size_t offset, std::size_t capacity)
{
    // A short string is a length byte followed by the characters, so it takes capacity + 1 bytes;
    // ValueBytes reads that first byte as the length.
    FieldInfo field = Field(std::move(name), block, offset, capacity + 1, FieldKind::ShortString);
    field.capacity = capacity;
    return field;
}

FieldInfo Reserved(std::size_t offset)
{
    // Named by its offset, so each reserved byte has a distinct name, such as "Reserved40" for
    // offset 40.
    FieldInfo field = Field("Reserved" + std::to_string(offset), FieldBlock::Record, offset, 1, FieldKind::Reserved);
    field.caption = Str(kReserved);
    return field;
}

// A bit with a box of its own on a page of the window.
FieldBit ShownBit(std::uint8_t mask, std::string meaning, std::string control, std::string_view page,
                  std::vector<std::string> groups, std::string_view label)
{
    // The aggregate follows FieldBit's member order: mask, meaning, control, page, caption,
    // offered, groups, label. The caption is filled in afterwards from the groups and label,
    // without a unit.
    FieldBit bit{mask, std::move(meaning), std::move(control), Str(page), {}, true, std::move(groups), Str(label)};
    bit.caption = PlaceOf(bit.groups, bit.label, {}, false);
    return bit;
}

// A bit shown by a box of the field's dialog, at the field's place.
FieldBit DialogBit(std::uint8_t mask, std::string meaning, std::string control, std::string_view label = {})
{
    // A dialog bit has no page and no caption of its own and is offered unless a caller clears
    // that.
    return {mask, std::move(meaning), std::move(control), {}, {}, true, {}, Str(label)};
}

// A bit the window does not offer; `label` is the caption of its hidden box, if it has one.
FieldBit HiddenBit(std::uint8_t mask, std::string meaning, std::string control, std::string caption,
                   std::string_view label = {})
{
    // A hidden bit is never offered; its caption is given by the caller.
    return {mask, std::move(meaning), std::move(control), {}, std::move(caption), false, {}, Str(label)};
}

// The boxes of the output-reaction dialog, as the dump lists the bits.
std::vector<FieldBit> ReactionDialogBoxes()
{
    // The order matters: ReactionBits replaces the last entry, the delayed reaction, with the
    // exit-time box.
    return {
        DialogBit(ro::kReactionInactive, "inactive", "ChBNoActiv", "Inactive options"),
        DialogBit(ro::kReactionOutput1On, "output 1 on", "ChBONwy1IN", "Enable output 1"),
        DialogBit(ro::kReactionOutput1Off, "output 1 off", "ChBOFFwy1In", "Disable output 1"),
        DialogBit(ro::kReactionOutput2On, "output 2 on", "ChBonWy2In", "Enable output 2"),
        DialogBit(ro::kReactionOutput2Off, "output 2 off", "ChBOFFWY2iN", "Disable output 2"),
        DialogBit(ro::kReactionImmobiliser, "immobiliser on", "ChBTimeOFFWy2", "Enable immo output   "),
        DialogBit(ro::kReactionSiren, "siren on", "ChBTimeOFFWy1", "Enable siren output    "),
        DialogBit(ro::kReactionDelayed, "delayed reaction", "ChBTimeRaport", "Delayed reaction for input     "),
    };
}

// The output-reaction bits; `hiddenBits` are those whose boxes the dialog hides for the entry.
std::vector<FieldBit> ReactionBits(std::uint8_t hiddenBits, bool exitTimeBit)
{
    std::vector<FieldBit> bits = ReactionDialogBoxes();
    for (FieldBit& bit : bits)
        bit.offered = (bit.mask & hiddenBits) == 0;
    if (exitTimeBit) // bit 0 of the Arm/Disarm input's second edge has a box of its own on "Basic"
        bits.back() = ShownBit(ro::kReactionDelayed, "exit-time function", "CHB_funkcjaczaswy", kBasicPage,
                               {Str(kAdditionalGroup)}, "Switch ON \"exit time\" function");
    return bits;
}

// The boxes of the notification dialog, user by user: SMS, then CLIP.
// A bit whose being set informs a user, by SMS or by a CLIP call.
FieldBit Informs(int user, bool bySms, FieldBit bit)
{
    // Marks which user the bit informs and whether by SMS (true) or by a CLIP call (false).
    bit.user = user;
    bit.sendsSms = bySms;
    return bit;
}

std::vector<FieldBit> NotificationDialogBoxes()
{
    std::vector<FieldBit> bits;
    // Two bits per user, SMS first, so the vector holds twice kUserCount entries.
    for (int user = 1; user <= kUserCount; ++user) {
        bits.push_back(Informs(user, true, DialogBit(ro::NotifySmsBit(user), "SMS user " + Num(user), "ChBUS" + Num(user) + "SMS")));
        bits.push_back(Informs(user, false, DialogBit(ro::NotifyClipBit(user), "CLIP user " + Num(user), "ChBUS" + Num(user) + "Clip")));
    }
    return bits;
}

// The notification bits; the output confirmations go by SMS only, their CLIP boxes hidden.
std::vector<FieldBit> NotificationBits(bool clipOffered)
{
    std::vector<FieldBit> bits = NotificationDialogBoxes();
    for (FieldBit& bit : bits) {
        // Only the CLIP bits follow clipOffered; the SMS bits stay offered.
        if (!bit.sendsSms)
            bit.offered = clipOffered;
    }
    return bits;
}

// Bits the window never lets the operator change: the field has no editor it shows.
void OfferNone(FieldInfo& field)
{
    // Used for special entries without a place in the window, so no bit of theirs can be changed.
    for (FieldBit& bit : field.bits)
        bit.offered = false;
}

std::vector<FieldBit> FlagBits()
{
    const auto output = [](int k) { return std::vector<std::string>{OutputGroup(k)}; };
    // Listed from bit 0 to bit 7. The periodic-report bit is also marked as informing user 1 by
    // SMS.
    return {
        ShownBit(ro::kFlagOutput1BySms, "output 1 by SMS", "ChBFlags_0", kOutputsPage, output(1), "Enable/Disable output 1 by SMS"),
        ShownBit(ro::kFlagOutput2BySms, "output 2 by SMS", "ChBFlags_1", kOutputsPage, output(2), "Enable/Disable output 2 by SMS"),
        ShownBit(ro::kFlagOutput1AutoOff, "output 1 off by time", "ChBFlags_2", kOutputsPage, output(1), "Auto Disable output 1 by time"),
        ShownBit(ro::kFlagOutput2AutoOff, "output 2 off by time", "ChBFlags_3", kOutputsPage, output(2), "Auto Disable output 2 by time"),
        Informs(1, true, ShownBit(ro::kFlagPeriodicReport, "periodic report", "ChBFlags_4", kBasicPage, {Str(kReportGroup)},
                                  kSendReportEvery)),
        ShownBit(ro::kFlagSmsProgramming, "SMS programming", "ChBFlags_5", kBasicPage, {Str(kSmsProgrammingGroup)},
                 "Enable SMS programming"),
        HiddenBit(ro::kFlagUnusedBit6, "unused bit 6", {}, "bit 6, " + Str(kNotShown)),
        HiddenBit(ro::kFlagUnusedBit7, "unused bit 7", {}, "bit 7, " + Str(kNotShown)),
    };
}

// The CLIP boxes of one group, bit k in the box whose name ends in k. Bit 7 of the users' flags
// is the "Unidentified SMS" box; that of the unknown callers' flags a box never shown.
std::vector<FieldBit> ClipBits(bool userFlags)
{
    // The controls are named by bit: "ChbClipVerif0" to "ChbClipVerif7" for the users' flags.
    const std::string prefix = userFlags ? "ChbClipVerif" : "ChBClipNotVerif";
    const auto& captions = userFlags ? kClipFromUserCaptions : kClipFromUnknownCaptions;
    const std::vector<std::string> groups{Str(kClipGroup), Str(userFlags ? kClipFromUser : kClipFromUnknown)};
    std::vector<FieldBit> bits;
    // Seven captions give bits 0 to 6 with masks 1 << k; bit 7 is added separately below.
    for (std::size_t bit = 0; bit < captions.size(); ++bit)
        bits.push_back(ShownBit(static_cast<std::uint8_t>(1u << bit), Str(kClipMeanings[bit]), prefix + Num(int(bit)),
                                kBasicPage, groups, captions[bit]));
    for (FieldBit& bit : bits) {
        // The bit whose mask equals the report-to-user-1 flag is also marked as informing user 1
        // by SMS.
        if (bit.mask == ro::kClipReportToUser1) // the report goes to user 1 by SMS
            bit = Informs(1, true, bit);
    }
    if (userFlags)
        bits.push_back(Informs(1, true, ShownBit(ro::kClipForwardUnknownSms, "forward unidentified SMS to user 1", prefix + "7",
                                                 kBasicPage, {Str(kUnidentifiedSmsGroup)}, "Send unidentified SMS to USER 1")));
    else
        bits.push_back(HiddenBit(ro::kClipForwardUnknownSms, "hidden bit 7", prefix + "7", "bit 7, " + Str(kNotShown),
                                 "ClipNotVerif7"));
    return bits;
}

FieldInfo BitByte(std::string name, std::size_t offset, std::size_t imageOffset, FieldKind kind,
                  std::vector<FieldBit> bits, std::string_view noBitSet)
{
    // A one-byte field whose value is a set of bits; noBitSet is the text stored for a value with
    // none of them set.
    FieldInfo field = Byte(std::move(name), offset, imageOffset);
    field.kind = kind;
    field.bits = std::move(bits);
    field.noBitSet = Str(noBitSet);
    return field;
}

// Where an edge's notification byte sits in the image; its output-reaction byte follows it.
std::size_t PairInImage(std::size_t edge1Base, std::size_t edge2Base, int row, int edge)
{
    // Row 3, edge 2 lies at edge2Base + 2 * kPairSize; callers add 1 to reach the reaction byte.
    return (edge == 1 ? edge1Base : edge2Base) + io::kPairSize * std::size_t(row - 1);
}

// Per output, the interlocked CLIP boxes: switch on, switch off, change the state.
const std::vector<std::uint8_t> kClipExclusiveBits{
    ro::kClipEnableOutput1 | ro::kClipDisableOutput1 | ro::kClipToggleOutput1,
    ro::kClipEnableOutput2 | ro::kClipDisableOutput2 | ro::kClipToggleOutput2};
// Per output, the reaction dialog's pair: switch on, switch off.
const std::vector<std::uint8_t> kReactionExclusiveBits{
    ro::kReactionOutput1On | ro::kReactionOutput1Off, ro::kReactionOutput2On | ro::kReactionOutput2Off};

FieldInfo& AtEdge(FieldInfo& field, std::string row, std::string edge)
{
    field.row = std::move(row);
    field.edge = std::move(edge);
    return field;
}

std::string InputRow(int input)
{
    // The same inputs as in InputEdge: "Input 4 (+)" but "Input 3 (-)".
    const bool plus = input == 4 || input == 6 || input == 8;
    return "Input " + Num(input) + (plus ? " (+)" : " (-)");
}

// What an input's per-edge fields stand under: "Input 3", "Connecting to GND".
std::vector<std::string> InputEdgeGroups(int input, int edge)
{
    return {"Input " + Num(input), InputEdge(input, edge)};
}

std::size_t TextSlotInImage(std::size_t edge1Base, std::size_t edge2Base, int row, int edge)
{
    // Like PairInImage, but with slots of kTextSlotSize: row 2, edge 1 lies at edge1Base +
    // kTextSlotSize.
    return (edge == 1 ? edge1Base : edge2Base) + io::kTextSlotSize * std::size_t(row - 1);
}

using Catalogue = std::vector<FieldInfo>;

// Fields are appended in catalogue order, and that order gives the indices Owners records and the
// first match FindField returns.
void AddTimersAndFlags(Catalogue& c)
{
    for (int input = 1; input <= kInputCount; ++input) {
        // One image byte per input, in input order: input 1 at kReactionTime, input 8 at
        // kReactionTime + 7.
        FieldInfo f = Byte(Indexed("ReactionTime", input), ReactionTimeOffset(input), io::kReactionTime + std::size_t(input - 1));
        Shows(Numbered(f, input), kInputsPage, {"Input " + Num(input)}, kReactionTimeHeader);
        c.push_back(SpinEdit(f, "SEtimerPod" + Num(input), fl::kTimer));
    }
    for (int output = 1; output <= kOutputCount; ++output) {
        FieldInfo f = Byte(Indexed("OutputOffTime", output), OutputOffTimeOffset(output), io::kOutputOffTime + std::size_t(output - 1));
        Shows(Numbered(f, output), kOutputsPage, {OutputGroup(output)}, "Disable output " + Num(output) + " after time:", kSeconds);
        // Output 1 names "Label24" and "Label47"; output 2 names "Label25" and "Label48".
        NamedLabels(f, "Label" + Num(23 + output), "Label" + Num(46 + output));
        // The off-time spin box is greyed unless the output's auto-off bit of "Flags" is set.
        f.greyedUnless = FieldSwitch{"Flags", output == 1 ? ro::kFlagOutput1AutoOff : ro::kFlagOutput2AutoOff};
        c.push_back(SpinEdit(f, "SEWy_offTimer" + Num(output), fl::kTimer));
    }
    FieldInfo reject = Byte("ClipRejectTime", ro::kClipRejectTime, io::kClipRejectTime);
    Shows(reject, kBasicPage, {Str(kClipGroup)}, "Reject after", kSeconds);
    c.push_back(SpinEdit(reject, "SEcallingTimer", fl::kClipRejectTime));
    FieldInfo call = Byte("CallTime", ro::kCallTime, io::kCallTime);
    Shows(call, kBasicPage, {Str(kClipGroup)}, "Call time", kSeconds);
    c.push_back(SpinEdit(call, "SECALL_TIMER", fl::kCallTime));
    FieldInfo flags = BitByte("Flags", ro::kFlags, io::kFlags, FieldKind::Flags, FlagBits(), "none");
    Describe(flags, kOutputsPage, "output options");
    // The flag bits have boxes of their own on the pages, so the field itself uses check boxes and
    // has no single control.
    flags.editor = FieldEditor::CheckBoxes;
    c.push_back(flags);
    c.push_back(Reserved(ro::kReserved13));
    FieldInfo confirm = Byte("SmsConfirmTime", ro::kSmsConfirmTime, io::kSmsConfirmTime);
    Shows(confirm, kBasicPage, {Str(kSmsSettingsGroup)}, "Time of confirmation", kSeconds);
    c.push_back(SpinEdit(confirm, "SEInNONCSTAT18", fl::kSmsConfirmTime));
    FieldInfo tries = Byte("SmsSendTries", ro::kSmsSendTries, io::kSmsSendTries);
    tries.image = {{io::kSmsSendTries, 2}}; // written twice, read from the second
    Shows(tries, kBasicPage, {Str(kSmsSettingsGroup)}, "Amount of tryies sending SMS");
    c.push_back(SpinEdit(tries, "SEInONstat916", fl::kSmsSendTries));
    for (int input = 1; input <= kInputCount; ++input) {
        FieldInfo f = Byte(Indexed("InputBlockTime", input), InputBlockTimeOffset(input), io::kInputBlockTime + std::size_t(input - 1));
        Shows(Numbered(f, input), kInputsPage, {"Input " + Num(input)}, kBlockTimeHeader);
        c.push_back(SpinEdit(f, "SEtimerTorBuf" + Num(input), fl::kTimer));
    }
    FieldInfo report = Byte("ReportPeriod", ro::kReportPeriod, io::kReportPeriod);
    Shows(report, kBasicPage, {Str(kReportGroup)}, kSendReportEvery, kHours);
    report.greyedUnless = FieldSwitch{"Flags", ro::kFlagPeriodicReport};
    c.push_back(SpinEdit(report, "SEtestokr", fl::kReportPeriod));

    // The codes go to the image right after the report period, in record order.
    struct Code {
        // Describes one kind of output code, for each output.
        const char* name;
        std::size_t (*offset)(int output);
        const char* label;
        const char* control;
        // Output k's label is "Label" followed by firstLabel + k - 1: Label43 and Label44 for the
        // enable codes, Label45 and Label46 for the disable codes.
        int firstLabel; // the number in the name of output 1's label
    };
    for (const Code& code : {Code{"EnableCode", EnableCodeOffset, "Enable code", "EZalWy", 43},
                             Code{"DisableCode", DisableCodeOffset, "Disable code", "EwylWy", 45}}) {
        for (int output = 1; output <= kOutputCount; ++output) {
            const std::size_t offset = code.offset(output);
            FieldInfo f = Field(Indexed(code.name, output), FieldBlock::Record, offset, ro::kCodeLength, FieldKind::Code);
            // A code keeps in the image the same distance from the byte after the report period as
            // it has from kEnableCode in the record: a code 4 bytes after kEnableCode lands at
            // kReportPeriod + 5.
            f.image = {{io::kReportPeriod + 1 + (offset - ro::kEnableCode), ro::kCodeLength}};
            f.requiredLength = ro::kCodeLength;
            // Governed by the output's by-SMS flag bit; Governor gives this switch priority over
            // greyedUnless.
            f.emptiedUnless = FieldSwitch{"Flags", output == 1 ? ro::kFlagOutput1BySms : ro::kFlagOutput2BySms};
            Shows(Numbered(f, output), kOutputsPage, {OutputGroup(output)}, code.label);
            NamedLabels(f, "Label" + Num(code.firstLabel + output - 1));
            c.push_back(Edit(f, code.control + Num(output), fl::kOutputCode));
        }
    }

    FieldInfo access = Text("SmsAccessCode", FieldBlock::Record, ro::kSmsAccessCode, ro::kSmsAccessCodeCapacity);
    // The image holds capacity bytes, without the record's length byte.
    access.image = {{io::kSmsAccessCode, ro::kSmsAccessCodeCapacity}};
    access.requiredLength = fl::kSmsAccessCode;
    access.emptiedUnless = FieldSwitch{"Flags", ro::kFlagSmsProgramming};
    Shows(access, kBasicPage, {Str(kSmsProgrammingGroup)}, "SMS access code");
    NamedLabels(access, "Label28");
    c.push_back(Edit(access, "EPINMOD", fl::kSmsAccessCode));
    // User flags first, then the unknown callers' flags, each a check-box field of the CLIP group.
    for (bool userFlags : {true, false}) {
        FieldInfo clip = BitByte(userFlags ? "ClipUserFlags" : "ClipUnknownFlags",
                                 userFlags ? ro::kClipUserFlags : ro::kClipUnknownFlags,
                                 userFlags ? io::kClipUserFlags : io::kClipUnknownFlags, FieldKind::Flags,
                                 ClipBits(userFlags), "none");
        Shows(clip, kBasicPage, {Str(kClipGroup)}, userFlags ? kClipFromUser : kClipFromUnknown);
        clip.editor = FieldEditor::CheckBoxes;
        clip.exclusiveBits = kClipExclusiveBits;
        c.push_back(clip);
    }
    c.push_back(Reserved(ro::kReserved40));
}

FieldInfo Reaction(std::string name, std::size_t offset, std::size_t imageOffset, std::uint8_t hiddenBits,
                   bool exitTimeBit)
{
    // Every reaction field carries the two per-output on/off pairs as exclusive bits.
    FieldInfo field = BitByte(std::move(name), offset, imageOffset, FieldKind::OutputReaction,
                              ReactionBits(hiddenBits, exitTimeBit), "no output");
    field.exclusiveBits = kReactionExclusiveBits;
    return field;
}

FieldInfo Notification(std::string name, std::size_t offset, std::size_t imageOffset, bool clipOffered)
{
    return BitByte(std::move(name), offset, imageOffset, FieldKind::Notification, NotificationBits(clipOffered), "nobody");
}

// The bits of the special inputs' reaction bytes whose boxes the dialog hides: the delayed
// reaction of the HIJACK input, the delayed reaction, siren and immobiliser of the Arm/Disarm
// input (whose bit 0 of edge 2 the "exit time" box on "Basic" sets).
std::uint8_t HiddenSpecialReactionBits(int special, int edge)
{
    // Confirmation entries get 0 here; their bits are withdrawn later by OfferNone.
    if (special == ro::kSpecialHijack)
        return ro::kReactionDelayed;
    if (special == ro::kSpecialArmDisarm)
        return edge == 2 ? ro::kReactionSiren | ro::kReactionImmobiliser
                         : ro::kReactionDelayed | ro::kReactionSiren | ro::kReactionImmobiliser;
    return 0;
}

// The field is edited in a dialog that the button opens.
FieldInfo& Dialog(FieldInfo& field, FieldEditor editor, std::string button, std::string_view buttonCaption)
{
    field.editor = editor;
    field.control = std::move(button);
    field.buttonCaption = Str(buttonCaption);
    return field;
}

void AddInputReactions(Catalogue& c)
{
    for (int input = 1; input <= kInputCount; ++input)
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            FieldInfo f = Reaction(Indexed("InputOutputReaction", input, edge), InputOutputReactionOffset(input, edge),
                                   PairInImage(io::kInputPairsEdge1, io::kInputPairsEdge2, input, edge) + 1, 0, false);
            Shows(Numbered(f, input, edge), kInputsPage, InputEdgeGroups(input, edge), kReactionHeader);
            AtEdge(f, InputRow(input), InputEdge(input, edge));
            // Input 2, edge 1 gives the button "BB_ConfigNumerWe2Re1"; the button's caption is the
            // edge caption.
            c.push_back(Dialog(f, FieldEditor::ReactionDialog, "BB_ConfigNumerWe" + Num(input) + "Re" + Num(edge),
                               InputEdge(input, edge)));
        }
    for (int input = 1; input <= kInputCount; ++input)
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            FieldInfo f = Notification(Indexed("InputNotification", input, edge), InputNotificationOffset(input, edge),
                                       PairInImage(io::kInputPairsEdge1, io::kInputPairsEdge2, input, edge), true);
            Shows(Numbered(f, input, edge), kInputsPage, InputEdgeGroups(input, edge), kNotifyHeader);
            AtEdge(f, InputRow(input), InputEdge(input, edge));
            c.push_back(Dialog(f, FieldEditor::NotificationDialog, "BBConfigWorkWe" + Num(input) + "Re" + Num(edge),
                               kInputNotifyButton));
        }
}

void AddSpecialReactions(Catalogue& c)
{
    for (int special = 1; special <= kSpecialCount; ++special)
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            // Only the Arm/Disarm input's second edge carries the exit-time box in place of its
            // delayed-reaction box.
            const bool exitTimeBit = special == ro::kSpecialArmDisarm && edge == 2;
            FieldInfo f = Reaction(Indexed("SpecialOutputReaction", special, edge),
                                   SpecialOutputReactionOffset(special, edge),
                                   PairInImage(io::kSpecialPairsEdge1, io::kSpecialPairsEdge2, special, edge) + 1,
                                   HiddenSpecialReactionBits(special, edge), exitTimeBit);
            Numbered(f, special, edge);
            // Only the two special inputs have reaction buttons; the confirmations' bytes have no editor.
            const SpecialPlace place = SpecialEntryPlace(special, edge);
            // Only entries placed on the special page get a page, caption and dialog. The
            // confirmations and the unplaced entries are described as hidden, with no bit offered.
            if (place.page == kSpecialPage) {
                Shows(f, kSpecialPage, place.groups, kReactionHeader);
                AtEdge(f, place.row, place.edge);
                Dialog(f, FieldEditor::ReactionDialog, "BB_ConfigNumerSpecWe" + Num(special) + "Re" + Num(edge), place.edge);
            } else {
                Describe(f, {}, HiddenSpecialCaption(special, edge, "reaction of outputs"));
                OfferNone(f);
            }
            c.push_back(f);
        }
    // The reserved bytes sit between the special reactions and the special notifications in
    // catalogue order.
    for (std::size_t i = 0; i < ro::kReservedCount85; ++i)
        c.push_back(Reserved(ro::kReserved85 + i));
    for (int special = 1; special <= kSpecialCount; ++special)
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            const SpecialPlace place = SpecialEntryPlace(special, edge);
            // A confirmation offers SMS only, is headed "Send SMS if:" and has its edge caption
            // ("Enabled" or "Disabled") on its button; the special inputs use "SMS/CLIP".
            const bool confirmation = place.page == kOutputsPage;
            FieldInfo f = Notification(Indexed("SpecialNotification", special, edge),
                                       SpecialNotificationOffset(special, edge),
                                       PairInImage(io::kSpecialPairsEdge1, io::kSpecialPairsEdge2, special, edge),
                                       !confirmation);
            Numbered(f, special, edge);
            if (!place.page.empty()) {
                Shows(f, place.page, place.groups, confirmation ? kConfirmNotifyHeader : kNotifyHeader);
                AtEdge(f, place.row, place.edge);
                Dialog(f, FieldEditor::NotificationDialog, "BBConfigWorkSpecWe" + Num(special) + "Re" + Num(edge),
                       confirmation ? std::string_view(place.edge) : kSpecialNotifyButton);
            } else {
                Describe(f, {}, HiddenSpecialCaption(special, edge, "notification"));
                OfferNone(f);
            }
            c.push_back(f);
        }
}

void AddTexts(Catalogue& c)
{
    FieldInfo pin = Text("SimPin", FieldBlock::Record, ro::kSimPin, ro::kSimPinCapacity);
    // The trace's mask skips the first of these bytes (the opening quote) and masks only the
    // characters.
    pin.image = {{io::kSimPin, io::kSimPinCharacters + 3}}; // quote, the characters, quote, NUL
    pin.characters = TextCharacters::Digits;
    pin.requiredLength = fl::kSimPin;
    Shows(pin, kBasicPage, {}, "SIM PIN Code");
    c.push_back(Edit(pin, "EPin", fl::kSimPin));
    FieldInfo centre = Text("SmsCentre", FieldBlock::Record, ro::kSmsCentre, ro::kPhoneNumberCapacity);
    centre.image = {{io::kSmsCentreSlot, io::kNumberSlotSize}};
    Shows(centre, kBasicPage, {}, "SMS center no.");
    c.push_back(Edit(centre, "Ecsms", fl::kSmsCentre));
    for (int user = 1; user <= kUserCount; ++user) {
        FieldInfo f = Text(Indexed("UserNumber", user), FieldBlock::Record, UserNumberOffset(user), ro::kPhoneNumberCapacity);
        f.image = {{io::kUserNumberSlots + io::kNumberSlotSize * std::size_t(user - 1), io::kNumberSlotSize}};
        if (user == 1) // the other three numbers take any character
            f.characters = TextCharacters::PhoneNumber;
        // Set before Shows, so the caption reads "User 1 number".
        f.labelCompletesGroup = true;
        Shows(Numbered(f, user), kNumbersPage, {"User " + Num(user)}, "number:");
        c.push_back(Edit(f, "Enruser" + Num(user), fl::kUserNumber));
    }
    for (int input = 1; input <= kInputCount; ++input)
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            FieldInfo f = Text(Indexed("InputText", input, edge), FieldBlock::Record, InputTextOffset(input, edge), ro::kSmsTextCapacity);
            f.image = {{TextSlotInImage(io::kInputTextsEdge1, io::kInputTextsEdge2, input, edge), io::kTextSlotSize}};
            Shows(Numbered(f, input, edge), kInputsPage, InputEdgeGroups(input, edge), kSmsTextHeader);
            AtEdge(f, InputRow(input), InputEdge(input, edge));
            c.push_back(Edit(f, "ETSMS_We" + Num(input) + "_Re" + Num(edge), fl::kSmsText));
        }
    for (int special = 1; special <= kSpecialCount; ++special)
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            FieldInfo f = Text(Indexed("SpecialText", special, edge), FieldBlock::Record, SpecialTextOffset(special, edge), ro::kSmsTextCapacity);
            f.image = {{TextSlotInImage(io::kSpecialTextsEdge1, io::kSpecialTextsEdge2, special, edge), io::kTextSlotSize}};
            Numbered(f, special, edge);
            const SpecialPlace place = SpecialEntryPlace(special, edge);
            // Entries 4 and 6 keep their texts in hidden edits without a limit.
            if (!place.page.empty()) {
                Shows(f, place.page, place.groups, kSmsTextHeader);
                AtEdge(f, place.row, place.edge);
            } else {
                Describe(f, {}, HiddenSpecialCaption(special, edge, "SMS text"));
            }
            // Hidden entries get a maxLength of 0; shown ones get the SMS text limit.
            c.push_back(Edit(f, "ETSpecSMS_We" + Num(special) + "_Re" + Num(edge), place.page.empty() ? 0 : fl::kSmsText));
        }
    // Three one-byte spin fields in the "Additional" group of the Basic page.
    const struct {
        const char* name;
        std::size_t offset, imageOffset;
        const char* label;
        const char* control;
    } alarmTimes[] = {
        {"ExitTime", ro::kExitTime, io::kExitTime, "time for exit", "SE1190"},
        {"EntryTime", ro::kEntryTime, io::kEntryTime, "time for entry", "SE1191"},
        {"SirenTime", ro::kSirenTime, io::kSirenTime, "time of siren alarm", "SE1192"},
    };
    for (const auto& time : alarmTimes) {
        FieldInfo f = Byte(time.name, time.offset, time.imageOffset);
        Shows(f, kBasicPage, {Str(kAdditionalGroup)}, time.label);
        c.push_back(SpinEdit(f, time.control, fl::kTimer));
    }
}

void AddNotes(Catalogue& c)
{
    for (int user = 1; user <= kUserCount; ++user) {
        const std::vector<std::string> group{"User " + Num(user)};
        // The notes block holds a name and a notes text per user: "UserNote[1].Name" and
        // "UserNote[1].Notes".
        FieldInfo name = Text(Indexed("UserNote", user) + ".Name", FieldBlock::Notes, UserNameOffset(user), notes_offset::kNameCapacity);
        name.labelCompletesGroup = true;
        Shows(Numbered(name, user), kNumbersPage, group, "Name");
        c.push_back(Edit(name, "Eosoba" + Num(user), fl::kUserName));
        FieldInfo notes = Text(Indexed("UserNote", user) + ".Notes", FieldBlock::Notes, UserNotesTextOffset(user), notes_offset::kNotesCapacity);
        notes.labelCompletesGroup = true;
        Shows(Numbered(notes, user), kNumbersPage, group, "Notes");
        // A memo has no helper of its own, so its editor, control and limit are set directly.
        notes.editor = FieldEditor::Memo;
        notes.control = "Muser" + Num(user);
        notes.maxLength = fl::kUserNotesBytes;
        c.push_back(notes);
    }
}

// Build's order fixes each field's index: timers and flags, then input reactions and
// notifications, special entries, texts and finally notes.
Catalogue Build()
{
    Catalogue c;
    AddTimersAndFlags(c);
    AddInputReactions(c);
    AddSpecialReactions(c);
    AddTexts(c);
    AddNotes(c);
    return c;
}

const Catalogue& Fields()
{
    // Built once, on first use; the vector is never changed afterwards, so the pointers handed out
    // and stored in the lookup maps stay valid.
    static const Catalogue catalogue = Build();
    return catalogue;
}

// For each byte of each block and of the image, the index of its field (-1: none).
struct ByteOwners {
    // Each array holds, per byte, the index of its field in the catalogue, or -1 for none.
    std::array<int, kRecordSize> record;
    std::array<int, kNotesSize> notes;
    std::array<int, kImageSize> image;
};

const ByteOwners& Owners()
{
    static const ByteOwners owners = [] {
        ByteOwners o;
        o.record.fill(-1);
        o.notes.fill(-1);
        o.image.fill(-1);
        const Catalogue& fields = Fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldInfo& f = fields[i];
            // Where fields overlap, the field later in catalogue order owns the byte.
            int* block = f.block == FieldBlock::Record ? o.record.data() : o.notes.data();
            std::fill_n(block + f.offset, f.size, int(i));
            // Image ranges are marked separately, so a field may own more image bytes than block
            // bytes, as SmsSendTries does with two.
            for (const ImageBytes& bytes : f.image)
                std::fill_n(o.image.begin() + std::ptrdiff_t(bytes.offset), bytes.size, int(i));
        }
        return o;
    }();
    return owners;
}

const FieldInfo* ByIndex(int index)
{
    // -1 marks a byte that no field owns, and gives null.
    return index < 0 ? nullptr : &Fields()[std::size_t(index)];
}

std::string Lowered(std::string_view name)
{
    // Lower case makes control lookups ignore case: "SEtimerPod1" and "setimerpod1" find the same
    // field.
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Each control name, in lower case, with its field: the field's own control and its bits' boxes
// (in the window or in its dialog: a dialog's box belongs to many fields, so only window boxes).
const std::map<std::string, const FieldInfo*>& FieldsByControl()
{
    static const std::map<std::string, const FieldInfo*> byControl = [] {
        std::map<std::string, const FieldInfo*> map;
        for (const FieldInfo& field : Fields()) {
            if (!field.control.empty())
                map.emplace(Lowered(field.control), &field);
            for (const FieldBit& bit : field.bits) {
                // Check-box fields' bits and bits with a page have boxes in the window. Dialog
                // boxes such as "ChBUS1SMS" belong to many fields and are left out. On a duplicate
                // key, emplace keeps the first field.
                const bool inWindow = field.editor == FieldEditor::CheckBoxes || !bit.page.empty();
                if (inWindow && !bit.control.empty())
                    map.emplace(Lowered(bit.control), &field);
            }
        }
        return map;
    }();
    return byControl;
}

} // namespace

std::uint8_t FieldInfo::OfferedBits() const
{
    // The OR of the masks of the offered bits: a HIJACK reaction field gives every dialog mask
    // except kReactionDelayed.
    std::uint8_t mask = 0;
    for (const FieldBit& bit : bits) {
        if (bit.offered)
            mask |= bit.mask;
    }
    return mask;
}

const FieldBit* FieldInfo::Bit(std::uint8_t mask) const
{
    // The first bit whose mask equals the argument exactly; a mask of several bits matches none of
    // the single-bit entries.
    const auto found = std::find_if(bits.begin(), bits.end(), [mask](const FieldBit& bit) { return bit.mask == mask; });
    return found == bits.end() ? nullptr : &*found;
}

std::optional<FieldSwitch> FieldInfo::Governor() const
{
    // emptiedUnless wins when both switches are set.
    return emptiedUnless ? emptiedUnless : greyedUnless;
}

std::string_view PageTitle(WindowPage page)
{
    switch (page) {
    case WindowPage::Basic:
        return kBasicPage;
    case WindowPage::Numbers:
        return kNumbersPage;
    case WindowPage::Inputs:
        return kInputsPage;
    case WindowPage::Special:
        return kSpecialPage;
    case WindowPage::Outputs:
        return kOutputsPage;
    }
    // Reached only for values outside the enumeration, which get an empty title.
    return {};
}

std::span<const FieldInfo> FieldCatalogue()
{
    return Fields();
}

const FieldInfo* FindField(std::string_view name)
{
    const Catalogue& fields = Fields();
    // A linear, case-sensitive search by full name; the first match in catalogue order is
    // returned.
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == name; });
    return found == fields.end() ? nullptr : &*found;
}

const FieldInfo& RequireField(std::string_view name)
{
    if (const FieldInfo* field = FindField(name))
        return *field;
    // A missing name throws std::logic_error instead of returning null.
    throw std::logic_error("The field catalogue has no field " + Str(name));
}

const FieldInfo& RequireField(std::string_view name, int first, int second)
{
    // A second index of 0 means a single index: ("ReactionTime", 3, 0) looks up "ReactionTime[3]".
    return RequireField(second == 0 ? Indexed(name, first) : Indexed(name, first, second));
}

const FieldInfo* FieldOfControl(std::string_view controlName)
{
    const auto& byControl = FieldsByControl();
    const auto found = byControl.find(Lowered(controlName));
    return found == byControl.end() ? nullptr : found->second;
}

std::span<const FieldBit> DialogBoxes(FieldKind kind)
{
    // Each vector is built once and shows every box as offered, without the per-field hiding.
    static const std::vector<FieldBit> reaction = ReactionDialogBoxes();
    static const std::vector<FieldBit> notification = NotificationDialogBoxes();
    if (kind == FieldKind::OutputReaction)
        return reaction;
    if (kind == FieldKind::Notification)
        return notification;
    return {};
}

const FieldInfo* FieldAt(FieldBlock block, std::size_t offset)
{
    const ByteOwners& owners = Owners();
    // Offsets past the end of the block give null.
    if (block == FieldBlock::Record)
        return offset < kRecordSize ? ByIndex(owners.record[offset]) : nullptr;
    return offset < kNotesSize ? ByIndex(owners.notes[offset]) : nullptr;
}

const FieldInfo* ImageFieldAt(std::size_t imageOffset)
{
    return imageOffset < kImageSize ? ByIndex(Owners().image[imageOffset]) : nullptr;
}

std::string_view ImageByteRole(std::size_t imageOffset)
{
    // Bytes before the end of the header are "header" and the checksum byte is "checksum". A byte
    // owned by a field gives an empty role, since the field describes it; every other byte is
    // "always zero".
    if (imageOffset < io::kHeader + io::kHeaderSize)
        return "header";
    if (imageOffset == io::kChecksum)
        return "checksum";
    if (ImageFieldAt(imageOffset) != nullptr)
        return {};
    return "always zero";
}

std::span<const std::uint8_t> BlockBytes(FieldBlock block, const TSettingsRecord& record, const TUserNotes& notes)
{
    if (block == FieldBlock::Record)
        return record.bytes;
    return notes.bytes;
}

std::span<const std::uint8_t> FieldBytes(const FieldInfo& field, const TSettingsRecord& record, const TUserNotes& notes)
{
    // The field's own bytes, taken from the record or the notes block according to its block.
    return BlockBytes(field.block, record, notes).subspan(field.offset, field.size);
}

std::size_t ValueBytes(const FieldInfo& field, std::span<const std::uint8_t> fieldBytes)
{
    if (field.kind != FieldKind::ShortString)
        return fieldBytes.size();
    // For a short string, the length byte plus at most capacity characters: with capacity 4 and a
    // length byte of 9, the value spans 1 + 4 = 5 bytes. fieldBytes must hold at least that first
    // byte.
    return 1 + std::min<std::size_t>(fieldBytes[0], field.capacity);
}

} // namespace morvel
