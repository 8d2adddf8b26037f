// The table reader: what spreadsheets save, and the mistakes a hand-edited table holds.
#include "batch/csv_table.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvel::batch {
namespace {

// One table the reader must accept: the raw bytes, the separator it must detect, the header fields
// and each record with its starting line.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QChar separator;
    QStringList header;
    std::vector<QStringList> records;
    std::vector<int> lines; // the line each record begins on
};

// Lets googletest name a failing case by its description instead of dumping the bytes of the
// struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class CsvRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, GivesTheFieldsAndTheLinesTheyBeginOn)
{
    const ReadCase& c = GetParam();
    // ReadCsv returns a variant that holds either a CsvTable or a CsvError.
    const auto read = ReadCsv(c.bytes);
    // When the reader refuses the table, the assertion prints its error message, so a failing case
    // shows why.
    ASSERT_TRUE(std::holds_alternative<CsvTable>(read)) << std::get<CsvError>(read).message.toStdString();
    const CsvTable& table = std::get<CsvTable>(read);
    EXPECT_EQ(table.separator, c.separator);
    EXPECT_EQ(table.header.fields, c.header);
    EXPECT_EQ(table.header.line, 1);
    // This is an ASSERT and not an EXPECT because the loop indexes table.records with the expected
    // count.
    ASSERT_EQ(table.records.size(), c.records.size());
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(table.records[i].fields, c.records[i]) << "record " << i;
        EXPECT_EQ(table.records[i].line, c.lines[i]) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvRead,
    ::testing::Values(
        ReadCase{"plain", "plate,SimPin\nVAN-01,1234\nVAN-02,5678\n", u',', {"plate", "SimPin"},
                 {{"VAN-01", "1234"}, {"VAN-02", "5678"}}, {2, 3}},
        ReadCase{"no line end after the last record, CR LF ends", "a,b\r\n1,2\r\n3,4", u',', {"a", "b"},
                 {{"1", "2"}, {"3", "4"}}, {2, 3}},
        ReadCase{"quoted separators, quotes written twice and empty fields",
                 "plate,driver,note\n\"VAN,01\",\"Jan \"\"Kuba\"\" Nowak\",\n,\"\",x\n", u',',
                 {"plate", "driver", "note"}, {{"VAN,01", "Jan \"Kuba\" Nowak", ""}, {"", "", "x"}}, {2, 3}},
        ReadCase{"a line break inside quotes stays in the field and counts as a line",
                 "plate,UserNote[1].Notes\nVAN-01,\"first line\r\nsecond line\"\nVAN-02,x\n", u',',
                 {"plate", "UserNote[1].Notes"}, {{"VAN-01", "first line\r\nsecond line"}, {"VAN-02", "x"}}, {2, 4}},
        ReadCase{"semicolons, as spreadsheets save in Polish", "plate;Flags;UserNote[1].Name\n"
                                                              "VAN-03;\"output 1 by SMS,periodic report\";Jan Nowak\n",
                 u';', {"plate", "Flags", "UserNote[1].Name"},
                 {{"VAN-03", "output 1 by SMS,periodic report", "Jan Nowak"}}, {2}},
        ReadCase{"a byte-order mark and Polish letters", "\xEF\xBB\xBFkierowca,plate\n"
                                                         "Zażółć Gęślą,VAN-04\n",
                 u',', {"kierowca", "plate"}, {{QString::fromUtf8("Zażółć Gęślą"), "VAN-04"}}, {2}},
        ReadCase{"blank lines are no records", "a,b\n\n1,2\n\r\n\n3,4\n\n", u',', {"a", "b"},
                 {{"1", "2"}, {"3", "4"}}, {3, 6}},
        ReadCase{"a header alone", "a;b\n", u';', {"a", "b"}, {}, {}}));

// One table the reader must refuse, with the line the error must name and its exact message text.
struct ErrorCase {
    const char* name;
    QByteArray bytes;
    int line;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class CsvRefused : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CsvRefused, NamesTheLineAndWhatToDo)
{
    const ErrorCase& c = GetParam();
    const auto read = ReadCsv(c.bytes);
    ASSERT_TRUE(std::holds_alternative<CsvError>(read));
    const CsvError& error = std::get<CsvError>(read);
    EXPECT_EQ(error.line, c.line);
    // The message is compared in full after UTF-8 decoding, so any change to its wording must be
    // made here as well.
    EXPECT_EQ(error.message, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvRefused,
    ::testing::Values(
        ErrorCase{"a short row", "a,b,c\n1,2,3\n\"x\ny\",2\n", 3, "line 3 has 2 fields; the header (line 1) has 3"},
        ErrorCase{"a long row with semicolons", "a;b\n1;2;3\n", 2, "line 2 has 3 fields; the header (line 1) has 2"},
        ErrorCase{"a quote never closed", "a,b\n1,\"open\n2,3\n", 2,
                  "line 2: the quoted field that begins here is never closed; a quote inside a quoted field is "
                  "written twice"},
        ErrorCase{"text after the closing quote", "a,b\n1,\"x\"y\n", 2,
                  "line 2, field 2: text after the closing quote; a quote inside a quoted field is written twice"},
        ErrorCase{"a quote inside an unquoted field", "a,b\nsay \"hi\",2\n", 2,
                  "line 2, field 1: a quote inside a field that does not begin with one; put the whole field in "
                  "quotes and write the quote twice"},
        ErrorCase{"Windows-1250 instead of UTF-8", "a,b\n1,2\nJan,\xB3\xF3\xBF\n", 3,
                  "line 3 is not UTF-8 text: save the table as \"CSV UTF-8\" (or convert it to UTF-8)"},
        ErrorCase{"nothing at all", "\xEF\xBB\xBF\n\n", 1, "the table is empty: its first line must name the columns"}));

} // namespace
} // namespace morvel::batch
