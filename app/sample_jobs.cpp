/*
 * Fills a history store with made-up jobs. Each job gets default settings with invented users,
 * then a kind, a tool and a port; it is begun and ended in the store like a real job and then
 * dated back in the jobs table. Every value comes from one generator in a fixed order of draws, so
 * changing or reordering a draw changes every job after it.
 */
#include "app/sample_jobs.h"

#include "model/defaults.h"
#include "model/record_fields.h"

#include <QSqlQuery>
#include <QVariant>

#include <array>
#include <random>
#include <string>

namespace morvel {

namespace {

constexpr std::array kFirstNames{"Jan", "Anna", "Piotr", "Maria", "Tomasz", "Ewa", "Krzysztof", "Agnieszka",
                                 "Andrzej", "Barbara", "Marek", "Joanna", "Paweł", "Katarzyna", "Michał", "Zofia"};
constexpr std::array kLastNames{"Kowalski", "Nowak", "Wiśniewski", "Wójcik", "Kamiński", "Lewandowski",
                                "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski",
                                "Mazur", "Krawczyk", "Piotrowski", "Grabowski", "Pawłowski", "Michalski"};
constexpr std::array kCars{"Skoda Octavia", "VW Passat", "Toyota Corolla", "Opel Astra", "Ford Focus", "Audi A4",
                           "Kia Ceed", "Renault Clio", "Fiat Ducato", "BMW 320d"};
constexpr std::array kPlaces{"garage under the block", "yard behind the shop", "street parking",
                             "company car park", "farm shed", "underground garage"};

// Windows-1250 bytes of a UTF-8 text, for the names with Polish letters.
std::string Ansi(const std::string& utf8)
{
    // Each listed two-byte UTF-8 letter becomes one byte, and every other byte is copied as it is,
    // so "Paweł" (six bytes) comes out as five.
    static const std::array<std::pair<const char*, char>, 9> kLetters{{{"ł", '\xB3'}, {"ś", '\x9C'}, {"ń", '\xF1'},
                                                                       {"ó", '\xF3'}, {"ą", '\xB9'}, {"ę", '\xEA'},
                                                                       {"ż", '\xBF'}, {"ź", '\x9F'}, {"ć", '\xE6'}}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool replaced = false;
        for (const auto& [letter, byte] : kLetters) {
            const std::string l(letter);
            // Near the end of the text compare looks at fewer bytes, so a cut-off letter there is
            // copied unchanged.
            if (utf8.compare(i, l.size(), l) == 0) {
                out += byte;
                i += l.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += utf8[i++];
    }
    return out;
}

} // namespace

bool AddSampleJobs(history::HistoryStore& store, int count, QString& error)
{
    // std::mt19937 gives the same sequence on every platform, so the jobs depend only on count and
    // on the order of the draws below.
    std::mt19937 random(20240301u);
    const auto pick = [&random](const auto& list) { return std::string(list[random() % list.size()]); };
    // Taken once, so every job is dated back from the same moment.
    const QDateTime newest = QDateTime::currentDateTimeUtc();
    QSqlDatabase database = store.Database();
    // Made-up jobs need not wait for the disk; the setting is this connection's only.
    QSqlQuery(database).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    for (int i = 0; i < count; ++i) {
        history::Settings settings;
        ApplyDefaults(settings.record);
        const std::string name = pick(kFirstNames) + " " + pick(kLastNames);
        // Nine digits after +48, from 500000000 to 799999999; a second user's number falls between
        // 600000000 and 699999998.
        const std::string number = "+48" + std::to_string(500000000 + random() % 300000000);
        UserName(settings.notes, 1).assign(Ansi(name));
        UserNumber(settings.record, 1).assign(number);
        UserNotesText(settings.notes, 1).assign(Ansi(pick(kCars) + ", " + pick(kPlaces)));
        // About half the customers get a second user, with a first name only.
        if (random() % 2) {
            UserName(settings.notes, 2).assign(Ansi(pick(kFirstNames)));
            UserNumber(settings.record, 2).assign("+48" + std::to_string(600000000 + random() % 99999999));
        }
        // Four digits, 1000 to 9999.
        SimPin(settings.record).assign(std::to_string(1000 + random() % 9000));

        history::JobStart start;
        // Six in ten jobs program, two verify, one reads and one exports a report.
        const unsigned kind = random() % 10;
        start.kind = kind < 6 ? history::JobKind::Program
                   : kind < 8 ? history::JobKind::Verify
                   : kind < 9 ? history::JobKind::Read
                              : history::JobKind::ReportExport;
        start.tool = random() % 3 ? QStringLiteral("morvel-loader") : QStringLiteral("morvel");
        // A report export uses no port, so it has no port or adapter.
        if (start.kind != history::JobKind::ReportExport) {
            start.port = random() % 4 ? QStringLiteral("/dev/ttyUSB0") : QStringLiteral("/dev/ttyACM0");
            start.adapter = QStringLiteral("FT232R USB UART");
            start.adapterSerial = QStringLiteral("A50285BI");
        }
        // The last name in lower case, taken from the UTF-8 name before Ansi: "Jan Kowalski" gives
        // kowalski.orv.
        const QString file = QString::fromStdString(name).section(u' ', 1).toLower() + QStringLiteral(".orv");
        // A read sends nothing and comes from no file.
        if (start.kind != history::JobKind::Read) {
            start.sent = settings;
            start.fileName = QStringLiteral("/home/serwis/klienci/") + file;
        }
        history::HistoryError failure;
        const std::optional<QString> id = store.Begin(start, failure);
        if (!id) {
            error = failure.message;
            return false;
        }
        history::JobEnd end;
        // Sixteen in twenty succeed, two time out, one differs and one fails.
        const unsigned outcome = random() % 20;
        end.outcome = outcome < 16 ? history::JobOutcome::Succeeded
                    : outcome < 18 ? history::JobOutcome::TimedOut
                    : outcome < 19 ? history::JobOutcome::Differs
                                   : history::JobOutcome::Failed;
        // Only a read or a mismatch has settings read back.
        if (start.kind == history::JobKind::Read || end.outcome == history::JobOutcome::Differs)
            end.readBack = settings;
        if (end.outcome == history::JobOutcome::TimedOut)
            end.message = QStringLiteral("No answer from module: no reply to \"*2*1\"");
        if (end.outcome == history::JobOutcome::Differs)
            end.differences = {{"UserNumber[2]", "Telephone numbers / User 2 number", "\"+48601234568\"",
                                "\"+48611234568\"", "record", 141}};
        // End returns a value only when it fails.
        if (const auto ended = store.End(*id, end)) {
            error = ended->message;
            return false;
        }
        // Spread over the past years, newest last.
        QSqlQuery age(database);
        age.prepare(QStringLiteral("UPDATE jobs SET started_at = ?, ended_at = ? WHERE uuid = ?"));
        // Job i starts 3*(count-i) hours before now, less up to an hour: with count 300, job 0 is
        // about 900 hours back and the last about 3. The jitter is shorter than the 3-hour gap, so
        // the order holds.
        const QDateTime started = newest.addSecs(-qint64(count - i) * 3 * 3600 - qint64(random() % 3600));
        age.addBindValue(started.toString(Qt::ISODateWithMs));
        age.addBindValue(started.addSecs(2).toString(Qt::ISODateWithMs));
        age.addBindValue(*id);
        if (!age.exec()) {
            error = QStringLiteral("job %1 could not be dated").arg(i);
            return false;
        }
    }
    // Full syncing again for whatever this connection writes afterwards.
    QSqlQuery(database).exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return true;
}

} // namespace morvel
