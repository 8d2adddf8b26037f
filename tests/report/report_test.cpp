// The job report as the customer reads it: the text pdftotext takes out of the PDF and the text
// of the HTML page hold every user, every edge that does something in words, the Polish
// letters of the texts, and the codes only when asked for.
#include "fields/field_changes.h"
#include "model/defaults.h"
#include "model/record_fields.h"
#include "model/start_up_settings.h"
#include "report/report_builder.h"
#include "report/report_file.h"

#include "test_support.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvel {
namespace {

// A customer's settings: three users, three input edges and the HIJACK input doing something,
// output 1 switched by SMS with a confirmation, the codes set.
SettingsModel CustomerSettings()
{
    // Starts from ApplyDefaults, then applies every assignment below in a single ApplyFieldChanges
    // call.
    SettingsModel model;
    ApplyDefaults(model.record);
    // Users 1 to 3 with numbers and notes, the codes, output 1 switched by SMS with its codes and
    // off time, reactions and notifications on some input edges, and the special entries;
    // kCustomerFacts lists what the report must make of them.
    const std::vector<std::string> assignments = {
        "UserNumber[1]=+48600111222", "UserNote[1].Name=Jan Kowalski", "UserNote[1].Notes=Właściciel\nbiuro 8-16",
        "UserNumber[2]=+48600333444", "UserNote[2].Name=Anna Żółć",
        "UserNumber[3]=+48600555666", "UserNote[3].Name=Piotr Wiśniewski",
        "SimPin=1234", "Flags=output 1 by SMS,output 1 off by time,SMS programming", "SmsAccessCode=ab12",
        "SmsCentre=+48602951111", "EnableCode[1]=A1", "DisableCode[1]=A0", "OutputOffTime[1]=30",
        "InputOutputReaction[3][1]=siren on,immobiliser on", "InputNotification[3][1]=SMS user 1,CLIP user 2",
        "InputText[3][1]=Alarm: drzwi kierowcy",
        "InputOutputReaction[4][2]=output 1 on", "InputNotification[4][2]=SMS user 3",
        "InputNotification[8][1]=CLIP user 1", "InputText[8][1]=Zażółć gęślą jaźń",
        "SpecialOutputReaction[3][1]=output 2 on", "SpecialNotification[3][1]=SMS user 1,CLIP user 1",
        "SpecialNotification[1][1]=SMS user 1", "SpecialText[1][1]=Wyjście 1 włączone",
        "ClipUserFlags=enable output 1,report to user 1",
    };
    std::vector<FieldChange> changes;
    // Each assignment is parsed and dereferenced directly, so each must be in the form
    // ParseAssignment takes.
    for (const std::string& assignment : assignments)
        changes.push_back(*ParseAssignment(QString::fromStdString(assignment)));
    const ChangeResult result = ApplyFieldChanges(model.record, model.notes, changes);
    // gtest builds the message only when the expectation fails, that is, when refused is not
    // empty, so front() is read only then.
    EXPECT_TRUE(result.refused.empty()) << result.refused.front().field << ": " << result.refused.front().problem;
    return model;
}

// What the customer reads in the report, whichever of the two forms.
const std::vector<QString> kCustomerFacts = {
    QStringLiteral("1 +48600111222 Jan Kowalski Właściciel biuro 8-16"),
    QStringLiteral("2 +48600333444 Anna Żółć"),
    QStringLiteral("3 +48600555666 Piotr Wiśniewski"),
    QStringLiteral("SMS centre +48602951111 (ERA)"),
    QStringLiteral("A call from a user switches output 1 on and sends a report to User 1 (Jan Kowalski)"),
    QStringLiteral("SMS programming on, access code ****"),
    QStringLiteral("Input 3 (-) Connecting to GND siren on, immobiliser on SMS to User 1 (Jan Kowalski), "
                   "call to User 2 (Anna Żółć) \"Alarm: drzwi kierowcy\""),
    QStringLiteral("Input 4 (+) Disconnecting from +12V output 1 on SMS to User 3 (Piotr Wiśniewski)"),
    QStringLiteral("Input 8 (+) Connecting to +12V no reaction call to User 1 (Jan Kowalski) \"Zażółć gęślą jaźń\""),
    QStringLiteral("No reaction and nobody informed: Input 1 (-) (both edges); Input 2 (-) (both edges); "
                   "Input 3 (-) (Disconnecting from GND); Input 4 (+) (Connecting to +12V);"),
    QStringLiteral("HIJACK input Connecting to GND output 2 on SMS and call to User 1 (Jan Kowalski)"),
    QStringLiteral("Switched by SMS on with \"A1\", off with \"A0\" no"),
    QStringLiteral("Switches itself off after 30 s no"),
    QStringLiteral("When switched on SMS to User 1 (Jan Kowalski); text \"Wyjście 1 włączone\" nobody is informed"),
};

// Turns every run of whitespace, line breaks included, into one space and trims both ends, so
// pdftotext's lines and the HTML layout compare alike; for example, "a", a line break, two spaces,
// "b" and a trailing space become "a b".
QString Collapsed(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// Exit code and standard output of an external program; exitCode starts at -1.
struct Tool {
    int exitCode = -1;
    QString out;
};

// Waits up to 30 s. A program that does not finish is reported as a failure, yet its exit code and
// output are still returned.
Tool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        ADD_FAILURE() << program.toStdString() << " did not run; scripts/setup installs poppler-utils";
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

class Report : public testing::Test {
protected:
    // The report of the settings as a file of that format; the text a reader gets out of it.
    QString ReportText(const SettingsModel& model, ReportFormat format, ReportOptions options = {})
    {
        // A fixed file name, program name and time, so the report's header line can be matched
        // word for word.
        const ReportSource source{QStringLiteral("customer.orv"), QStringLiteral("morvel test"),
                                  QDateTime(QDate(2026, 5, 4), QTime(9, 30)), std::nullopt};
        // One file name per format in the temporary folder; a later call for the same format
        // overwrites the file.
        const QString file = directory_.filePath(format == ReportFormat::Pdf ? QStringLiteral("report.pdf")
                                                                            : QStringLiteral("report.html"));
        const auto error = WriteReportFile(BuildReport(model.record, model.notes, source, options), format,
                                           QFile::encodeName(file).toStdString());
        // error->message is read only when the expectation fails, and then error holds a value.
        EXPECT_FALSE(error.has_value()) << error->message;
        if (format == ReportFormat::Pdf) {
            // pdftotext -raw keeps the text in the order of the page content, and "-" sends it to
            // standard output.
            const Tool text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")});
            EXPECT_EQ(text.exitCode, 0);
            // Lines counted before collapsing, for the test that a new file's report is short;
            // only the PDF branch sets the count.
            lines_ = text.out.count(u'\n');
            return Collapsed(text.out);
        }
        QFile html(file);
        EXPECT_TRUE(html.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(html.readAll());
        // The style block goes first, or its CSS would end up in the text.
        text.remove(QRegularExpression(QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
        // Tags become spaces, so the text of neighbouring cells stays apart.
        text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        // &amp; is decoded last, so an escaped entity such as &amp;lt; ends as &lt; and not as <.
        text.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        return Collapsed(text);
    }

    QString PdfFonts()
    {
        // Lists the fonts of report.pdf, so a PDF ReportText call must come first.
        return RunTool(QStringLiteral("pdffonts"), {directory_.filePath(QStringLiteral("report.pdf"))}).out;
    }

    // A fresh temporary folder for each test, removed when the fixture is destroyed.
    QTemporaryDir directory_;
    qsizetype lines_ = 0;
};

TEST_F(Report, PdfAndHtmlHoldEveryUserEveryActiveEdgeAndThePolishLetters)
{
    const SettingsModel model = CustomerSettings();
    for (ReportFormat format : {ReportFormat::Pdf, ReportFormat::Html}) {
        const QString text = ReportText(model, format);
        const char* form = format == ReportFormat::Pdf ? "PDF" : "HTML";
        // Each fact is matched as a substring of the collapsed text, so it must appear with this
        // exact wording and order.
        for (const QString& fact : kCustomerFacts)
            EXPECT_TRUE(text.contains(fact)) << form << " lacks: " << fact.toStdString() << "\nin: " << text.toStdString();
        // Codes are hidden by default: the SIM PIN shows as ****, and neither 1234 nor ab12
        // appears anywhere.
        EXPECT_TRUE(text.contains(QStringLiteral("SIM PIN ****"))) << form;
        EXPECT_FALSE(text.contains(QStringLiteral("1234"))) << form;
        EXPECT_FALSE(text.contains(QStringLiteral("ab12"))) << form;
        EXPECT_TRUE(text.contains(QStringLiteral("Settings customer.orv Made 2026-05-04 09:30 Program morvel test"))) << form;
    }
}

TEST_F(Report, PdfEmbedsTheFontWithThePolishLetters)
{
    ReportText(CustomerSettings(), ReportFormat::Pdf);
    const QStringList fonts = PdfFonts().split(u'\n', Qt::SkipEmptyParts).mid(2); // below the two header lines
    ASSERT_FALSE(fonts.isEmpty());
    // Every listed font must be DejaVuSans, embedded and mapped to Unicode, so the Polish letters
    // are drawn and also come back out as text.
    for (const QString& font : fonts) {
        EXPECT_TRUE(font.startsWith(QLatin1String("DejaVuSans"))) << font.toStdString();
        // The columns "emb sub uni": embedded, with a map to Unicode for the text.
        EXPECT_TRUE(font.contains(QRegularExpression(QStringLiteral("\\byes\\s+\\S+\\s+yes\\b")))) << font.toStdString();
    }
}

TEST_F(Report, CodesArePrintedOnlyWhenAskedFor)
{
    const SettingsModel model = CustomerSettings();
    for (ReportFormat format : {ReportFormat::Pdf, ReportFormat::Html}) {
        // With codes shown, the real values appear and no masked value remains anywhere.
        const QString text = ReportText(model, format, {ReportCodes::Shown, ReportScope::Everything});
        EXPECT_TRUE(text.contains(QStringLiteral("SIM PIN 1234")));
        EXPECT_TRUE(text.contains(QStringLiteral("SMS programming on, access code ab12")));
        EXPECT_FALSE(text.contains(QStringLiteral("****")));
    }
}

TEST_F(Report, ChangedOnlyLeavesOutWhatANewFileHolds)
{
    const SettingsModel model = CustomerSettings();
    const QString everything = ReportText(model, ReportFormat::Pdf);
    // The same settings, listing only what differs from a new file; the facts below belong to a
    // new file and must drop out, while the customer's own settings stay.
    const QString changed = ReportText(model, ReportFormat::Pdf, {ReportCodes::Hidden, ReportScope::ChangedOnly});
    for (const char* fact : {"Time for exit 1", "Input timers", "No reaction and nobody informed",
                             "A call from an unknown number does nothing", "Unidentified SMS not forwarded"}) {
        EXPECT_TRUE(everything.contains(QLatin1String(fact))) << fact;
        EXPECT_FALSE(changed.contains(QLatin1String(fact))) << fact;
    }
    // The first user, input 3, the HIJACK input and the output's off time, all of which differ
    // from a new file.
    for (const QString& fact : {kCustomerFacts[0], kCustomerFacts[6], kCustomerFacts[10], kCustomerFacts[12]})
        EXPECT_TRUE(changed.contains(fact)) << fact.toStdString();
    EXPECT_TRUE(changed.contains(QStringLiteral("Only the settings that differ from those of a new settings file are listed.")));
}

TEST_F(Report, OfANewFileIsShortAndSaysNothingIsSet)
{
    SettingsModel model;
    // ApplyStartUpSettings gives what a new settings file holds, unlike the bare defaults used
    // elsewhere.
    ApplyStartUpSettings(model.record);
    const QString text = ReportText(model, ReportFormat::Pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing is set: every setting holds the value a new settings file starts with.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Users")));
    EXPECT_FALSE(text.contains(QStringLiteral("Input 1")));
    // lines_ counts pdftotext's lines for this PDF, and the whole report must fit in 8.
    EXPECT_LE(lines_, 8) << text.toStdString();
}

// Settings whose every input edge informs every user with a long text, and users with long
// notes: the inputs table runs over several pages.
SettingsModel LongSettings()
{
    SettingsModel model;
    ApplyDefaults(model.record);
    // Four users, each with a number, a name and 240 characters of notes.
    for (int user = 1; user <= 4; ++user) {
        UserNumber(model.record, user).assign("+4860123456" + std::to_string(user));
        UserName(model.notes, user).assign("Jan Kowalski " + std::to_string(user));
        UserNotesText(model.notes, user).assign(std::string(240, char('0' + user)));
    }
    for (int input = 1; input <= 8; ++input)
        for (int edge = 1; edge <= 2; ++edge) {
            // Every edge of all 8 inputs gets a reaction and a notification byte. Notification
            // values run from 0x66 for input 1, edge 1, to 0xD7 for input 8, edge 2, and reaction
            // values from 0x4D down to 0x45, so each fits in a byte.
            model.record.bytes[InputOutputReactionOffset(input, edge)] = std::uint8_t(0x4F - input - edge);
            model.record.bytes[InputNotificationOffset(input, edge)] = std::uint8_t(0x55 + input * 16 + edge);
            InputText(model.record, input, edge).assign("Wejscie " + std::to_string(input) + " zbocze " + std::to_string(edge) + " alarm!");
        }
    return model;
}

// A row that a page's end would cut goes to the next page whole, under the table's header.
TEST_F(Report, PdfRowsNeverBreakAcrossPages)
{
    ReportText(LongSettings(), ReportFormat::Pdf);
    const QString file = directory_.filePath(QStringLiteral("report.pdf"));
    // The table's column titles as pdftotext gives them; finding them on a page means the table
    // goes on there.
    const QString header = QStringLiteral("Input Edge Outputs Informs SMS text ");
    int continued = 0;
    // Pages from 2 on, one at a time. pdftotext fails for a page past the end, and that ends the
    // loop.
    for (int page = 2;; ++page) {
        const Tool text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"),
                                                              QString::number(page), QStringLiteral("-l"),
                                                              QString::number(page), file, QStringLiteral("-")});
        if (text.exitCode != 0)
            break;
        const QString collapsed = Collapsed(text.out);
        const qsizetype at = collapsed.indexOf(header);
        // A page without the header holds no continued table and is passed over.
        if (at < 0)
            continue;
        ++continued;
        // What follows the header is a row's first cell, never the rest of a row cut at the page before.
        EXPECT_TRUE(collapsed.mid(at + header.size()).startsWith(QLatin1String("Input "))) << "page " << page << ": "
                                                                                           << collapsed.toStdString();
    }
    // At least two continued pages, so the table did run over several pages and the check above
    // really ran.
    EXPECT_GE(continued, 2);
}

// Zero timers, which only a file made elsewhere holds, are what the module would take from it:
// they are reported, not passed over as a new file's values.
TEST_F(Report, ZeroTimersOfTheBareDefaultsAreReported)
{
    SettingsModel model;
    // ApplyDefaults alone, without the start-up settings, leaves the timers at zero.
    ApplyDefaults(model.record);
    const QString text = ReportText(model, ReportFormat::Pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("Nothing is set"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0 s"))) << text.toStdString();
}

// One setting of a new file changed, bytes the window may never write among them, and what the
// report says of it.
struct WordsCase {
    const char* name;
    // Changes a model that starts as a new file; a captureless lambda converts to this pointer.
    void (*change)(SettingsModel&);
    // Text the report must hold in both formats; lacks is text it must not hold.
    const char* holds;
    const char* lacks;
    // Which part of the report to build; most cases use the whole report.
    ReportScope scope = ReportScope::Everything;
};

void PrintTo(const WordsCase& c, std::ostream* out) { *out << c.name; }

class ReportWords : public Report, public testing::WithParamInterface<WordsCase> {};

TEST_P(ReportWords, SayWhatTheBytesDo)
{
    SettingsModel model;
    // Each case starts from a new file, so only its own change differs from it.
    ApplyStartUpSettings(model.record);
    GetParam().change(model);
    for (ReportFormat format : {ReportFormat::Pdf, ReportFormat::Html}) {
        const QString text = ReportText(model, format, {ReportCodes::Hidden, GetParam().scope});
        const char* form = format == ReportFormat::Pdf ? "PDF" : "HTML";
        EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().holds))) << form << " lacks it in: " << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(GetParam().lacks))) << form << " holds: " << GetParam().lacks;
    }
}

// holds and lacks are matched against the collapsed text, and lacks mostly catches the wrong order
// or form, such as reversed reaction words or a time with no unit. Bytes 0x81 and 0x90 have no
// letter in the code page, so they must be shown escaped and never as the control character.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReportWords,
    testing::Values(
        WordsCase{"InactiveWithOtherBits",
                  [](SettingsModel& m) { m.record.bytes[InputOutputReactionOffset(2, 1)] = 0x83; },
                  "Input 2 (-) Connecting to GND no reaction (set but not in effect: siren on, delayed reaction) nobody",
                  "no reaction, siren on"},
        WordsCase{"ReactionInItsOrder",
                  [](SettingsModel& m) { m.record.bytes[InputOutputReactionOffset(2, 2)] = 0x4F; },
                  "siren on, immobiliser on, output 1 on, output 2 off, delayed reaction", "immobiliser on, siren on"},
        WordsCase{"ConfirmationWithHiddenCall",
                  [](SettingsModel& m) {
                      // User 1 has a number here, so the expected text carries no missing-number
                      // note.
                      UserNumber(m.record, 1).assign("+48600111222");
                      m.record.bytes[SpecialNotificationOffset(1, 1)] = 0x03;
                  },
                  "When switched on SMS to User 1, call to User 1 (not shown in the window) nobody is informed",
                  "SMS and call to User 1"},
        WordsCase{"HiddenTextOnly", [](SettingsModel& m) { SpecialText(m.record, 4, 2).assign("stare"); },
                  "Settings the window does not show These values reach the module as well, although the window does "
                  "not show them. To be rid of them, start again from a new settings file. "
                  "Special entry 4, edge 2: SMS text, not shown in the window \"stare\"",
                  "Nothing is set", ReportScope::ChangedOnly},
        WordsCase{"FlagBitsWithoutABox", [](SettingsModel& m) { m.record.bytes[12] = 0xC0; },
                  "Output options unused bit 6 and unused bit 7", "Nothing is set", ReportScope::ChangedOnly},
        WordsCase{"AlarmTimesWithTheirUnit", [](SettingsModel& m) { m.record.bytes[1226] = 5; },
                  "Time for entry 5 s Time for exit 1 s Time of siren alarm 1 s", "Time for entry 5 Time"},
        WordsCase{"ZeroTimesInTheSameForm",
                  [](SettingsModel& m) {
                      // Byte 1227 and the byte at ReactionTimeOffset(2) are zeroed; a zero time
                      // must read "0 s" like any other time.
                      m.record.bytes[1227] = 0;
                      m.record.bytes[ReactionTimeOffset(2)] = 0;
                  },
                  "Time of siren alarm 0 s", "Time of siren alarm 0 \"Exit"},
        WordsCase{"PeriodicReportToAUserWithoutANumber",
                  [](SettingsModel& m) {
                      // Byte 24 holds 24, reported as every 24 h. No user has a number, hence the
                      // note after User 1.
                      m.record.bytes[12] = 0x10;
                      m.record.bytes[24] = 24;
                  },
                  "Periodic report every 24 h to User 1 (no phone number)", "to User 1 Calls"},
        WordsCase{"ReportAndForwardedSmsToAUserWithoutANumber",
                  [](SettingsModel& m) {
                      // User 1 has a name but no number, so both the report and the forwarding
                      // name the user with the missing-number note.
                      UserName(m.notes, 1).assign("Jan");
                      m.record.bytes[38] = 0xC0;
                  },
                  "A call from a user sends a report to User 1 (Jan) (no phone number) A call from an unknown number "
                  "does nothing Unidentified SMS forwarded to User 1 (Jan) (no phone number)",
                  "forwarded to User 1 (Jan) SMS"},
        WordsCase{"BytesWithoutALetter",
                  [](SettingsModel& m) { InputText(m.record, 1, 1).assign("Alarm\x81\x90"); },
                  "Connecting to GND no reaction nobody \"Alarm\\x81\\x90\"", "\u0081"}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvel
