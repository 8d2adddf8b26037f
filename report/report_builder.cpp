/*
 * Turns a settings record and its notes block into a report document: a header naming the file,
 * time, program and optional verification, then sections for users, basic settings, inputs,
 * special inputs, outputs and hidden settings. Builder reads every value by field name through
 * ReportFields. It decides per fact, through Listed and ListedBits, whether the fact goes in. An
 * Everything report lists every fact; a changed-only report lists a fact only when a field differs
 * from a new file's value or a flag bit is set. BuildReport drops any section left without blocks,
 * and a record with nothing set gets a single paragraph instead.
 */
#include "report/report_builder.h"

#include "fields/utf8_text.h"
#include "model/field_catalogue.h"
#include "model/record_offsets.h"
#include "model/sms_centres.h"
#include "report/report_texts.h"
#include "report/report_words.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace morvel {

namespace {

namespace ro = record_offset;
namespace text = report_text;

// Builds catalogue field names: Indexed("ReactionTime", 3) gives "ReactionTime[3]", and
// Indexed("InputText", 3, 2) gives "InputText[3][2]".
std::string Indexed(std::string_view name, int first)
{
    return std::string(name) + "[" + std::to_string(first) + "]";
}

std::string Indexed(std::string_view name, int first, int second)
{
    return Indexed(name, first) + "[" + std::to_string(second) + "]";
}

// Wraps a value in the report's quoting text.
QString Quoted(const QString& value) { return Text(text::kQuoted).arg(value); }

// A catalogue caption as a label: "Special entry 4, ...".
QString Capitalised(const std::string& caption)
{
    QString label = QString::fromStdString(caption);
    // Only the first character is raised; the rest keeps its case, and an empty caption stays
    // empty.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// A text as a table cell shows it: quoted, or nothing.
QString QuotedOrEmpty(const QString& value) { return value.isEmpty() ? QString() : Quoted(value); }

// Tenths of a second and tens of seconds, as the input timers count them.
QString Tenths(int value) { return Text(text::kSeconds).arg(QString::number(value / 10.0)); }
QString Seconds(int value) { return Text(text::kSeconds).arg(value); }

// The three fields of one edge of an input or special input.
struct EdgeFields {
    std::string reaction;
    std::string notification;
    std::string text;
};

// Input and edge numbers start at 1, as in the catalogue names. The reaction field also carries
// the row and edge captions that the tables print.
EdgeFields InputEdge(int input, int edge)
{
    return {Indexed("InputOutputReaction", input, edge), Indexed("InputNotification", input, edge),
            Indexed("InputText", input, edge)};
}

EdgeFields SpecialEdge(int special, int edge)
{
    return {Indexed("SpecialOutputReaction", special, edge), Indexed("SpecialNotification", special, edge),
            Indexed("SpecialText", special, edge)};
}

class Builder {
public:
    // fields_ is declared before users_, so it is built first and users_ can be constructed from
    // it. Reordering the members would hand users_ an object not yet built.
    Builder(const TSettingsRecord& record, const TUserNotes& notes, const ReportOptions& options)
        : fields_(record, notes), users_(fields_), options_(options)
    {
    }

    bool NothingSet() const;
    ReportSection Users() const;
    ReportSection Basic() const;
    ReportSection Inputs() const;
    ReportSection SpecialInputs() const;
    ReportSection Outputs() const;
    ReportSection HiddenSettings() const;
    // True when the SIM PIN or the SMS access code is non-empty; BuildReport uses it to decide
    // whether to note that codes are hidden.
    bool AnyCodeSet() const { return !fields_.Text("SimPin").isEmpty() || !fields_.Text("SmsAccessCode").isEmpty(); }

private:
    // Whether a fact drawn from these fields goes into the report.
    bool Listed(std::initializer_list<std::string_view> names) const;
    bool ListedBits(std::string_view name, std::uint8_t mask) const;
    bool BitSet(std::string_view name, std::uint8_t mask) const { return fields_.Byte(name) & mask; }
    QString Code(std::string_view name) const;
    bool EdgeIsDefault(const EdgeFields& edge) const;
    QStringList EdgeRow(const EdgeFields& edge) const;
    // Rows for the edges that do something; the others go into the summary line.
    void AddEdges(const std::vector<EdgeFields>& edges, std::vector<ReportBlock>& blocks, const char* noneActive) const;
    QString Confirmation(int output, int edge) const;
    QString OutputCode(const std::string& name) const;
    QString BySms(int output) const;
    bool BySmsListed(int output) const;
    QString AutoOff(int output) const;
    bool AutoOffListed(int output) const;

    ReportFields fields_;
    ReportUsers users_;
    ReportOptions options_;
};

// One non-default field is enough. For example, Listed({"ClipRejectTime", "CallTime"}) includes
// the calls fact when only the call time changed.
bool Builder::Listed(std::initializer_list<std::string_view> names) const
{
    if (options_.scope == ReportScope::Everything)
        return true;
    for (std::string_view name : names) {
        if (!fields_.IsDefault(name))
            return true;
    }
    return false;
}

// A new file holds no flag bit set; the bits of a field stand for several facts.
bool Builder::ListedBits(std::string_view name, std::uint8_t mask) const
{
    // Any set bit of the mask counts, so a two-bit mask lists the fact when either bit is set.
    return options_.scope == ReportScope::Everything || BitSet(name, mask);
}

// An empty code reads as not set in both modes; only a code that is set is replaced by the hidden
// text.
QString Builder::Code(std::string_view name) const
{
    const QString code = fields_.Text(name);
    if (code.isEmpty())
        return Text(text::kNotSet);
    return options_.codes == ReportCodes::Shown ? code : Text(text::kHiddenCode);
}

// Reserved bytes reach neither the window nor the module; every other field counts.
bool Builder::NothingSet() const
{
    for (const FieldInfo& field : FieldCatalogue()) {
        // A field counts when the window shows it or its image is non-empty; the first such field
        // that differs from its default ends the search.
        if ((field.Shown() || !field.image.empty()) && !fields_.IsDefault(field.name))
            return false;
    }
    return true;
}

ReportSection Builder::Users() const
{
    ReportTable table{{Text(text::kUser), Text(text::kPhoneNumber), Text(text::kName), Text(text::kNotes)}, {8, 20, 30, 42}, {}};
    for (int user = 1; user <= ro::kUserCount; ++user) {
        const QString number = users_.Number(user);
        const QString name = fields_.Text("UserNote[" + std::to_string(user) + "].Name");
        const QString notes = fields_.TextLines("UserNote[" + std::to_string(user) + "].Notes");
        // A user gets a row when number, name or notes hold anything. Other users are skipped, and
        // the user-number column keeps the gaps visible.
        if (!number.isEmpty() || !name.isEmpty() || !notes.isEmpty())
            table.rows.push_back({QString::number(user), number, name, notes});
    }
    ReportSection section{Text(text::kUsers), {}};
    // In a changed-only report with no user set the section stays empty, and BuildReport drops it.
    if (!table.rows.empty())
        section.blocks.push_back(table);
    else if (options_.scope == ReportScope::Everything)
        section.blocks.push_back(ReportParagraph{Text(text::kNoUser)});
    return section;
}

ReportSection Builder::Basic() const
{
    ReportFacts facts;
    const auto add = [&facts](const char* label, const QString& value) { facts.facts.push_back({Text(label), value}); };
    if (Listed({"SimPin"}))
        add(text::kSimPin, Code("SimPin"));
    if (Listed({"SmsCentre"})) {
        const QString centre = fields_.Text("SmsCentre");
        QString shown = centre.isEmpty() ? Text(text::kNotSet) : Text(text::kOwnCentre).arg(centre);
        // The loop does not stop at a match, so if several presets share a number, the last one
        // names the centre.
        for (const SmsCentrePreset& preset : kSmsCentrePresets) {
            if (!centre.isEmpty() && centre == QLatin1String(preset.number))
                shown = Text(text::kPresetCentre).arg(centre, QLatin1String(preset.entry));
        }
        add(text::kSmsCentre, shown);
    }
    if (Listed({"SmsConfirmTime"}))
        add(text::kConfirmationTime, Seconds(fields_.Byte("SmsConfirmTime")));
    if (Listed({"SmsSendTries"}))
        add(text::kSendTries, QString::number(fields_.Byte("SmsSendTries")));
    // The fact is listed when the flag is set or the period was changed, but the period is shown
    // only while the flag is set; otherwise the fact reads off. Reports go to user 1's recipient.
    if (ListedBits("Flags", ro::kFlagPeriodicReport) || Listed({"ReportPeriod"})) {
        const QString every = Text(text::kHours).arg(fields_.Byte("ReportPeriod"));
        add(text::kPeriodicReport, BitSet("Flags", ro::kFlagPeriodicReport)
                                       ? Text(text::kReportEvery).arg(every, users_.Recipient(1))
                                       : Text(text::kOff));
    }
    if (Listed({"ClipRejectTime", "CallTime"}))
        add(text::kCalls, Text(text::kCallTimes).arg(Seconds(fields_.Byte("ClipRejectTime")), Seconds(fields_.Byte("CallTime"))));
    // Every bit except the unknown-SMS forwarding bit. That bit, kept in ClipUserFlags, gets a
    // fact of its own below, so the two call facts mask it out.
    constexpr std::uint8_t kCallOptions = std::uint8_t(~ro::kClipForwardUnknownSms);
    if (ListedBits("ClipUserFlags", kCallOptions))
        add(text::kCallFromUser, CallWords(fields_.Byte("ClipUserFlags") & kCallOptions, users_));
    if (ListedBits("ClipUnknownFlags", kCallOptions))
        add(text::kCallFromUnknown, CallWords(fields_.Byte("ClipUnknownFlags") & kCallOptions, users_));
    if (ListedBits("ClipUserFlags", ro::kClipForwardUnknownSms))
        add(text::kUnidentifiedSms, BitSet("ClipUserFlags", ro::kClipForwardUnknownSms)
                                        ? Text(text::kForwardedTo).arg(users_.Recipient(1))
                                        : Text(text::kNotForwarded));
    if (ListedBits("Flags", ro::kFlagSmsProgramming) || Listed({"SmsAccessCode"})) {
        QString programming = Text(text::kOff);
        // With the programming bit set, an empty access code gets its own wording. A code that is
        // set goes through Code, so it is hidden when codes are hidden.
        if (BitSet("Flags", ro::kFlagSmsProgramming))
            programming = fields_.Text("SmsAccessCode").isEmpty() ? Text(text::kSmsProgrammingNoCode)
                                                                  : Text(text::kSmsProgrammingOn).arg(Code("SmsAccessCode"));
        add(text::kSmsProgramming, programming);
    }
    if (Listed({"EntryTime"}))
        add(text::kEntryTime, Seconds(fields_.Byte("EntryTime")));
    if (Listed({"ExitTime"}))
        add(text::kExitTime, Seconds(fields_.Byte("ExitTime")));
    if (Listed({"SirenTime"}))
        add(text::kSirenTime, Seconds(fields_.Byte("SirenTime")));
    // The delayed bit of the arm/disarm special entry's second edge is reported here as the
    // exit-time function.
    const std::string armDisarmEdge2 = Indexed("SpecialOutputReaction", ro::kSpecialArmDisarm, 2);
    if (ListedBits(armDisarmEdge2, ro::kReactionDelayed))
        add(text::kExitTimeFunction, Text(BitSet(armDisarmEdge2, ro::kReactionDelayed) ? text::kOn : text::kOff));

    ReportSection section{Text(text::kBasic), {}};
    if (!facts.facts.empty())
        section.blocks.push_back(facts);
    return section;
}

// The reaction compared without the bits shown elsewhere (the exit-time function).
bool Builder::EdgeIsDefault(const EdgeFields& edge) const
{
    // Bits whose catalogue entry names a page are gathered into elsewhere and cleared on both
    // sides. A byte that differs from kReactionInactive only in those bits therefore still counts
    // as idle, provided notification and text are at their defaults.
    const FieldInfo& reaction = fields_.Field(edge.reaction);
    std::uint8_t elsewhere = 0;
    for (const FieldBit& bit : reaction.bits) {
        if (!bit.page.empty())
            elsewhere |= bit.mask;
    }
    const bool reactionDefault = (fields_.Byte(edge.reaction) & ~elsewhere) == (ro::kReactionInactive & ~elsewhere);
    return reactionDefault && fields_.IsDefault(edge.notification) && fields_.IsDefault(edge.text);
}

QStringList Builder::EdgeRow(const EdgeFields& edge) const
{
    const FieldInfo& reaction = fields_.Field(edge.reaction);
    return {QString::fromStdString(reaction.row), QString::fromStdString(reaction.edge),
            ReactionWords(reaction, fields_.Byte(edge.reaction)),
            NotificationWords(fields_.Field(edge.notification), fields_.Byte(edge.notification), users_),
            QuotedOrEmpty(fields_.Text(edge.text))};
}

void Builder::AddEdges(const std::vector<EdgeFields>& edges, std::vector<ReportBlock>& blocks, const char* noneActive) const
{
    // Edges are read in pairs: edges[i] and edges[i + 1] must be the two edges of one input, the
    // list must have even length, and the row caption comes from the first.
    ReportTable table{{Text(text::kInput), Text(text::kEdge), Text(text::kOutputsColumn), Text(text::kInforms), Text(text::kSmsText)},
                      {14, 16, 18, 30, 22}, {}};
    QStringList inactive;
    for (std::size_t i = 0; i < edges.size(); i += 2) {
        const bool firstIdle = EdgeIsDefault(edges[i]);
        const bool secondIdle = EdgeIsDefault(edges[i + 1]);
        const FieldInfo& first = fields_.Field(edges[i].reaction);
        const FieldInfo& second = fields_.Field(edges[i + 1].reaction);
        const QString row = QString::fromStdString(first.row);
        // Example: edge 1 idle and edge 2 active gives a table row for edge 2 and a summary entry
        // naming edge 1. Both idle gives a both-edges entry and no row.
        if (firstIdle && secondIdle)
            inactive << Text(text::kBothEdges).arg(row);
        else if (firstIdle)
            inactive << Text(text::kOneEdge).arg(row, QString::fromStdString(first.edge));
        else if (secondIdle)
            inactive << Text(text::kOneEdge).arg(row, QString::fromStdString(second.edge));
        if (!firstIdle)
            table.rows.push_back(EdgeRow(edges[i]));
        if (!secondIdle)
            table.rows.push_back(EdgeRow(edges[i + 1]));
    }
    // With no active edge the table is dropped; only an Everything report says so, through the
    // noneActive paragraph.
    if (table.rows.empty()) {
        if (options_.scope == ReportScope::Everything)
            blocks.push_back(ReportParagraph{Text(noneActive)});
        return;
    }
    blocks.push_back(table);
    // The idle-edge summary is printed only beside a table, and only in an Everything report.
    if (!inactive.isEmpty() && options_.scope == ReportScope::Everything)
        blocks.push_back(ReportParagraph{Text(text::kInactiveEdges).arg(inactive.join(Text(text::kEdgeSeparator)))});
}

ReportSection Builder::Inputs() const
{
    std::vector<EdgeFields> edges;
    // Input by input, each input's edges in order, which is the pairing AddEdges reads.
    for (int input = 1; input <= ro::kInputCount; ++input)
        for (int edge = 1; edge <= ro::kEdgeCount; ++edge)
            edges.push_back(InputEdge(input, edge));
    ReportSection section{Text(text::kInputs), {}};
    AddEdges(edges, section.blocks, text::kNoInputAction);

    ReportTable timers{{Text(text::kInput), Text(text::kReactionTime), Text(text::kBlockTime)}, {34, 33, 33}, {}};
    for (int input = 1; input <= ro::kInputCount; ++input) {
        const std::string reaction = Indexed("ReactionTime", input);
        const std::string blocking = Indexed("InputBlockTime", input);
        // An input gets a timer row when either of its two times was changed, and always in an
        // Everything report.
        if (!Listed({reaction, blocking}))
            continue;
        // The row caption comes from the input's first-edge reaction field. Reaction time is
        // stored in tenths and block time in tens of seconds, so bytes 15 and 6 print as 1.5 and
        // 60 seconds.
        timers.rows.push_back({QString::fromStdString(fields_.Field(InputEdge(input, 1).reaction).row),
                               Tenths(fields_.Byte(reaction)), Seconds(10 * fields_.Byte(blocking))});
    }
    if (!timers.rows.empty()) {
        section.blocks.push_back(ReportSubheading{Text(text::kInputTimers)});
        section.blocks.push_back(timers);
    }
    return section;
}

ReportSection Builder::SpecialInputs() const
{
    std::vector<EdgeFields> edges;
    // Only the hijack and arm/disarm special entries get edge tables here.
    for (int special : {ro::kSpecialHijack, ro::kSpecialArmDisarm})
        for (int edge = 1; edge <= ro::kEdgeCount; ++edge)
            edges.push_back(SpecialEdge(special, edge));
    ReportSection section{Text(text::kSpecialInputs), {}};
    AddEdges(edges, section.blocks, text::kNoSpecialAction);
    return section;
}

QString Builder::Confirmation(int output, int edge) const
{
    // Output n's confirmation reads special entry n's notification and text fields.
    const EdgeFields fields = SpecialEdge(output, edge);
    const std::uint8_t notification = fields_.Byte(fields.notification);
    const QString smsText = fields_.Text(fields.text);
    // A zero notification byte with no text means nobody is informed; text with no recipients
    // still goes through NotificationWords.
    if (notification == 0 && smsText.isEmpty())
        return Text(text::kNobodyInformed);
    const QString who = NotificationWords(fields_.Field(fields.notification), notification, users_);
    return smsText.isEmpty() ? who : Text(text::kConfirmation).arg(who, Quoted(smsText));
}

// Any output other than 1 maps to output 2's flag bits.
std::uint8_t BySmsFlag(int output) { return output == 1 ? ro::kFlagOutput1BySms : ro::kFlagOutput2BySms; }
std::uint8_t AutoOffFlag(int output) { return output == 1 ? ro::kFlagOutput1AutoOff : ro::kFlagOutput2AutoOff; }

QString Builder::OutputCode(const std::string& name) const
{
    // Output codes are quoted as they stand in every report; the hiding that Code applies does not
    // reach them.
    const QString value = fields_.Text(name);
    return value.isEmpty() ? Text(text::kNoCode) : Quoted(value);
}

QString Builder::BySms(int output) const
{
    if (!BitSet("Flags", BySmsFlag(output)))
        return Text(text::kNo);
    return Text(text::kBySmsCodes).arg(OutputCode(Indexed("EnableCode", output)), OutputCode(Indexed("DisableCode", output)));
}

bool Builder::BySmsListed(int output) const
{
    return ListedBits("Flags", BySmsFlag(output)) || Listed({Indexed("EnableCode", output), Indexed("DisableCode", output)});
}

QString Builder::AutoOff(int output) const
{
    if (!BitSet("Flags", AutoOffFlag(output)))
        return Text(text::kNo);
    return Text(text::kAfter).arg(Seconds(fields_.Byte(Indexed("OutputOffTime", output))));
}

bool Builder::AutoOffListed(int output) const
{
    return ListedBits("Flags", AutoOffFlag(output)) || Listed({Indexed("OutputOffTime", output)});
}

// One row per aspect of the outputs, output 1 and output 2 side by side; in a changed-only
// report the rows where both outputs hold a new file's values are left out.
ReportSection Builder::Outputs() const
{
    ReportTable table{{QString(), Text(text::kOutputNumbered).arg(1), Text(text::kOutputNumbered).arg(2)}, {26, 37, 37}, {}};
    // A row is listed when either output qualifies, and it then shows both outputs, so an
    // unchanged output appears beside a changed one.
    if (BySmsListed(1) || BySmsListed(2))
        table.rows.push_back({Text(text::kBySms), BySms(1), BySms(2)});
    if (AutoOffListed(1) || AutoOffListed(2))
        table.rows.push_back({Text(text::kSwitchesOff), AutoOff(1), AutoOff(2)});
    for (int edge = 1; edge <= ro::kEdgeCount; ++edge) {
        const EdgeFields first = SpecialEdge(1, edge);
        const EdgeFields second = SpecialEdge(2, edge);
        // Edge 1 is the on row and edge 2 the off row; only notification and text decide the
        // listing, not the reaction fields.
        if (Listed({first.notification, first.text, second.notification, second.text}))
            table.rows.push_back({Text(edge == 1 ? text::kWhenOn : text::kWhenOff), Confirmation(1, edge), Confirmation(2, edge)});
    }
    ReportSection section{Text(text::kOutputs), {}};
    if (!table.rows.empty())
        section.blocks.push_back(table);
    return section;
}

// What reaches the module although the window does not show it: the fields of the special
// entries without controls and the flag bits without a box. A new file holds none of it, so this
// lists what it holds in either scope. The other hidden bits are named where their bytes are.
ReportSection Builder::HiddenSettings() const
{
    ReportFacts facts;
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.image.empty())
            continue;
        // A field the window does not show is listed whole when it differs from its default. A
        // shown field is checked only for flag bits.
        if (!field.Shown()) {
            if (!fields_.IsDefault(field.name))
                facts.facts.push_back({Capitalised(field.caption), fields_.ValueText(field.name)});
            continue;
        }
        if (field.kind != FieldKind::Flags)
            continue;
        QStringList bits;
        for (const FieldBit& bit : field.bits) {
            // Only set bits that the window does not offer are named; offered bits are skipped
            // here.
            if (!bit.offered && BitSet(field.name, bit.mask))
                bits << QString::fromStdString(bit.meaning);
        }
        if (!bits.isEmpty())
            facts.facts.push_back({Capitalised(field.caption), JoinedPhrases(bits)});
    }
    ReportSection section{Text(text::kHiddenSettings), {}};
    // The explanatory paragraph is added only together with at least one fact, and it comes before
    // them.
    if (!facts.facts.empty())
        section.blocks = {ReportParagraph{Text(text::kHiddenSettingsNote)}, facts};
    return section;
}

} // namespace

ReportDocument BuildReport(const TSettingsRecord& record, const TUserNotes& notes, const ReportSource& source,
                           const ReportOptions& options)
{
    const Builder builder(record, notes, options);
    ReportDocument report;
    report.title = Text(text::kTitle);
    report.header.push_back({Text(text::kFile), source.settingsName});
    report.header.push_back({Text(text::kMade), source.made.toString(QString::fromLatin1(text::kMadeFormat))});
    report.header.push_back({Text(text::kProgram), source.program});
    // The verification row appears only when the source carries a verdict.
    if (source.verdict)
        report.header.push_back({Text(text::kVerification), *source.verdict});

    // Nothing set ends the report after the header with one paragraph, adding neither notes nor
    // sections.
    if (builder.NothingSet()) {
        report.sections.push_back({QString(), {ReportParagraph{Text(text::kNothingSet)}}});
        return report;
    }
    // The codes-hidden note appears only when a code would actually have been hidden.
    if (options.codes == ReportCodes::Hidden && builder.AnyCodeSet())
        report.notes << Text(text::kCodesHidden);
    if (options.scope == ReportScope::ChangedOnly)
        report.notes << Text(text::kChangedOnly);
    // Sections are built in this fixed order; each is copied out, and those without blocks are
    // dropped.
    for (ReportSection section : {builder.Users(), builder.Basic(), builder.Inputs(), builder.SpecialInputs(),
                                  builder.Outputs(), builder.HiddenSettings()}) {
        if (!section.blocks.empty())
            report.sections.push_back(std::move(section));
    }
    return report;
}

} // namespace morvel
