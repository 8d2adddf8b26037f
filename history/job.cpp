/*
 * Maps job kinds and outcomes to their text names and back, using two fixed tables, and turns
 * Settings into the flat byte content of a settings file and back. Each mapping scans the same
 * table in both directions, so an entry added to a table works both ways at once. The content is
 * the record's bytes followed directly by the notes' bytes, with no header, so reading it checks
 * only the exact total length.
 */
#include "history/job.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morvel::history {

namespace {

// The order of this table is the order AllKinds returns.
constexpr std::array<std::pair<JobKind, const char*>, 6> kKinds{{
    {JobKind::Program, "program"},
    {JobKind::Verify, "verify"},
    {JobKind::Read, "read"},
    {JobKind::Backup, "backup"},
    {JobKind::ReportExport, "report export"},
    {JobKind::BatchUnit, "batch unit"},
}};

constexpr std::array<std::pair<JobOutcome, const char*>, 7> kOutcomes{{
    {JobOutcome::Started, "started"},
    {JobOutcome::Succeeded, "succeeded"},
    {JobOutcome::Differs, "differs"},
    {JobOutcome::CouldNotVerify, "could not verify"},
    {JobOutcome::TimedOut, "timed out"},
    {JobOutcome::Failed, "failed"},
    {JobOutcome::Interrupted, "interrupted"},
}};

template <typename Table, typename Value>
QString NameIn(const Table& table, Value value)
{
    // Linear scan in which the first matching entry wins; a value missing from the table gives an
    // empty string rather than an error.
    for (const auto& [entry, name] : table)
        if (entry == value)
            return QString::fromLatin1(name);
    return {};
}

template <typename Value, typename Table>
std::optional<Value> ValueIn(const Table& table, const QString& name)
{
    // The match is exact and case-sensitive, so "Program" or "report  export" gives nothing.
    for (const auto& [entry, entryName] : table)
        if (name == QLatin1String(entryName))
            return entry;
    return std::nullopt;
}

} // namespace

QString KindName(JobKind kind) { return NameIn(kKinds, kind); }
QString OutcomeName(JobOutcome outcome) { return NameIn(kOutcomes, outcome); }
std::optional<JobKind> KindFromName(const QString& name) { return ValueIn<JobKind>(kKinds, name); }
std::optional<JobOutcome> OutcomeFromName(const QString& name) { return ValueIn<JobOutcome>(kOutcomes, name); }

const std::vector<JobKind>& AllKinds()
{
    // Built once on first use from kKinds, in its order; the returned reference stays valid for
    // the rest of the program.
    static const std::vector<JobKind> kinds = [] {
        std::vector<JobKind> all;
        for (const auto& [kind, name] : kKinds)
            all.push_back(kind);
        return all;
    }();
    return kinds;
}

QByteArray SettingsContent(const Settings& settings)
{
    QByteArray content;
    content.reserve(qsizetype(kRecordSize + kNotesSize));
    content.append(reinterpret_cast<const char*>(settings.record.bytes.data()), qsizetype(kRecordSize));
    content.append(reinterpret_cast<const char*>(settings.notes.bytes.data()), qsizetype(kNotesSize));
    return content;
}

std::optional<Settings> SettingsFromContent(const QByteArray& content)
{
    // Content that is shorter or longer, such as a truncated file, gives nothing rather than a
    // partly filled Settings.
    if (content.size() != qsizetype(kRecordSize + kNotesSize))
        return std::nullopt;
    Settings settings;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.constData());
    std::copy_n(bytes, kRecordSize, settings.record.bytes.begin());
    // The notes begin right after the record, at offset kRecordSize.
    std::copy_n(bytes + kRecordSize, kNotesSize, settings.notes.bytes.begin());
    return settings;
}

} // namespace morvel::history
