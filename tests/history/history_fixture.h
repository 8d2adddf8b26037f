/*
 * Shared setup for the history store tests. CustomerSettings builds defaulted settings with two
 * named users, a SIM PIN and an SMS access code, and ProgramStart wraps them in the start of a
 * program job. HistoryTest gives each test its own temporary folder, opens stores that create a
 * missing file, records a job by calling Begin and then End, and runs searches. Any store error
 * fails the expectation and shows its message. The free helpers let gtest compare and print
 * HistoryError values and read a file's raw bytes.
 */
#pragma once

#include "history/history_store.h"
#include "history/job.h"
#include "model/defaults.h"
#include "model/record_fields.h"
#include "test_support.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace morvel::history {

// A customer's settings: user 1 and 2 with names, numbers and notes, a SIM PIN and an SMS
// access code that must never be found.
inline Settings CustomerSettings(const char* name = "Jan Kowalski", const char* number = "+48600111222",
                                 const char* notes = "Garage under the block, blue Skoda")
{
    // Defaults go in first, so every field the customer does not set holds its default value.
    Settings settings;
    ApplyDefaults(settings.record);
    UserNumber(settings.record, 1).assign(number);
    UserName(settings.notes, 1).assign(name);
    UserNotesText(settings.notes, 1).assign(notes);
    UserNumber(settings.record, 2).assign("+48501987654");
    UserName(settings.notes, 2).assign("Anna");
    SimPin(settings.record).assign("7395");
    SmsAccessCode(settings.record).assign("8461");
    return settings;
}

// The port, adapter, serial and tool are fixed, so jobs started here differ only in their file
// name and the settings sent.
inline JobStart ProgramStart(const Settings& settings, const char* file = "/work/kowalski.orv")
{
    JobStart start;
    start.kind = JobKind::Program;
    start.port = QStringLiteral("/dev/ttyUSB0");
    start.adapter = QStringLiteral("FT232R USB UART");
    start.adapterSerial = QStringLiteral("A50285BI");
    start.tool = QStringLiteral("morvel");
    start.fileName = QString::fromUtf8(file);
    start.sent = settings;
    return start;
}

// Each test's history in a folder of its own.
class HistoryTest : public ::testing::Test {
protected:
    QString Path(const char* name = "history.sqlite") const { return folder_.filePath(QString::fromUtf8(name)); }

    // Uses EXPECT rather than ASSERT, so a failed open still returns a null store and the caller
    // must check it before use.
    std::unique_ptr<HistoryStore> Open(const QString& path, ProcessAlive alive = ProcessRuns)
    {
        HistoryError error;
        auto store = HistoryStore::Open(path, HistoryStore::Opening::CreateIfMissing, error, std::move(alive));
        EXPECT_TRUE(store) << error.message.toStdString();
        return store;
    }
    std::unique_ptr<HistoryStore> Open() { return Open(Path()); }

    // If Begin fails, it returns an empty id without calling End. Otherwise End must report no
    // error, and the id is returned for later lookups.
    QString Record(HistoryStore& store, const JobStart& start, const JobEnd& end)
    {
        HistoryError error;
        const std::optional<QString> id = store.Begin(start, error);
        EXPECT_TRUE(id) << error.message.toStdString();
        if (!id)
            return {};
        EXPECT_EQ(store.End(*id, end), std::nullopt);
        return *id;
    }

    // Returns whatever Search put in jobs, even when it reported an error, which fails the
    // expectation with the error's message.
    std::vector<Job> Find(HistoryStore& store, JobQuery query)
    {
        std::vector<Job> jobs;
        const auto error = store.Search(query, jobs);
        EXPECT_EQ(error, std::nullopt) << (error ? error->message.toStdString() : std::string());
        return jobs;
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir folder_;
};

// Two errors are equal when both their kind and their message match, which lets EXPECT_EQ compare
// them.
inline bool operator==(const HistoryError& a, const HistoryError& b)
{
    return a.kind == b.kind && a.message == b.message;
}

inline void PrintTo(const HistoryError& error, std::ostream* out)
{
    *out << error.message.toStdString();
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace morvel::history
