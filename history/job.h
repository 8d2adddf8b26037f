#pragma once

#include "model/settings_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// One job of the history: a run on a module (programming, verifying, reading, the backup read
// before programming, a unit of a batch) or a report export, with the settings it sent and read.
namespace morvel::history {

enum class JobKind { Program, Verify, Read, Backup, ReportExport, BatchUnit };

enum class JobOutcome {
    Started,        // committed before the first byte went to the module; not ended yet
    Succeeded,
    Differs,        // the module reads back other settings than were sent
    CouldNotVerify, // programmed, but the module could not be read back
    TimedOut,
    Failed,
    Interrupted,    // found started after its process had gone
};

// The names the database, the command line and the window use: "program", "report export".
QString KindName(JobKind kind);
QString OutcomeName(JobOutcome outcome);
std::optional<JobKind> KindFromName(const QString& name);
std::optional<JobOutcome> OutcomeFromName(const QString& name);
const std::vector<JobKind>& AllKinds();

// What a settings file holds: the record and the users' names and notes.
struct Settings {
    TSettingsRecord record;
    TUserNotes notes;
    bool operator==(const Settings&) const = default;
};

// The 2356 bytes of a settings file's content, and back (nothing unless exactly that long).
QByteArray SettingsContent(const Settings& settings);
std::optional<Settings> SettingsFromContent(const QByteArray& content);

// A field that differed, as the comparison listed it; enough to show it again without the
// catalogue of the version that recorded it.
struct StoredDifference {
    std::string name;   // "UserNumber[2]", "image byte 41 (checksum)"
    std::string place;  // "Telephone numbers / User 2 number"
    std::string first;  // the values as text: what was sent (or the file), what the module holds
    std::string second;
    std::string block;  // "record", "notes", "image"
    std::size_t offset = 0;
    bool operator==(const StoredDifference&) const = default;
};

// The part of a batch a unit job belongs to.
struct BatchPlace {
    QString batchId;
    int row = 0;
    QByteArray metadata; // a JSON object of the batch's own columns
};

// What is known when a job starts; committed before anything goes to the module.
struct JobStart {
    JobKind kind = JobKind::Program;
    QString port;          // as opened: "/dev/ttyUSB0"; empty for a report
    QString adapter;       // the adapter's description, where the system gives one
    QString adapterSerial; // its USB serial number
    QString tool;          // "morvel", "morvel-loader"
    QString fileName;      // the settings file's path, if any
    std::optional<Settings> sent; // the settings programmed, compared with or reported
    std::optional<BatchPlace> batch;
};

// What is known when it ends.
struct JobEnd {
    JobOutcome outcome = JobOutcome::Succeeded;
    QString message;
    std::optional<Settings> readBack; // the module's settings: read, or read back to verify
    std::vector<StoredDifference> differences;
};

// A job as the history holds it.
struct Job {
    qint64 rowId = 0;
    QString id; // UUID
    JobKind kind = JobKind::Program;
    JobOutcome outcome = JobOutcome::Started;
    QString message;
    QDateTime started; // UTC
    QDateTime ended;   // UTC; invalid while started
    QString port;
    QString adapter;
    QString adapterSerial;
    QString tool;
    QString toolVersion;
    QString host;
    QString user;
    QString fileName;
    QString firstName;   // user 1's name and number, for a list
    QString firstNumber;
    bool deleted = false;
    std::optional<BatchPlace> batch;
    // Filled only by HistoryStore::Load.
    std::optional<Settings> sent;
    std::optional<Settings> readBack;
    std::vector<StoredDifference> differences;
};

} // namespace morvel::history
