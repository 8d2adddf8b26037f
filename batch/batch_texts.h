#pragma once

// What a batch tells the operator. %1, %2 are filled in with QString::arg.
namespace morvel::batch::text {

// Reading the table.
inline constexpr char kNotUtf8[] =
    "line %1 is not UTF-8 text: save the table as \"CSV UTF-8\" (or convert it to UTF-8)";
inline constexpr char kEmptyTable[] = "the table is empty: its first line must name the columns";
inline constexpr char kQuoteNotClosed[] =
    "line %1: the quoted field that begins here is never closed; a quote inside a quoted field is written twice";
inline constexpr char kTextAfterQuote[] =
    "line %1, field %2: text after the closing quote; a quote inside a quoted field is written twice";
inline constexpr char kStrayQuote[] =
    "line %1, field %2: a quote inside a field that does not begin with one; put the whole field in "
    "quotes and write the quote twice";
inline constexpr char kWrongFieldCount[] = "line %1 has %2 fields; the header (line %3) has %4";

// Checking the rows. %1 a column's number or name, %2 a row's number, %3 its line.
inline constexpr char kColumnWithoutName[] = "column %1 of the header has no name";
inline constexpr char kColumnTwice[] = "the column %1 appears twice in the header";
inline constexpr char kNotAField[] =
    "the column %1 is no field of the settings (the names are those morvel dump prints); correct it, "
    "or name it without brackets and dots to keep it as the unit's metadata";
inline constexpr char kNoNameColumn[] = "the table has no column %1 to name the units' files after";
inline constexpr char kRowProblem[] = "row %1 (line %2): %3";
inline constexpr char kRefusedValue[] = "%1: %2";
inline constexpr char kRefusedValueAllowing[] = "%1: %2; allowed: %3";
inline constexpr char kEmptyName[] = "the column %1, which names the files, is empty";
inline constexpr char kSameName[] = "its file would be named %1, as the file of row %2 is";
inline constexpr char kNoRows[] = "the table has no rows below its header";
// A unit without a name column is named after its row: "row-03".
inline constexpr char kRowName[] = "row-%1";

// Running the units. %1 the unit's number, %2 the number of units, %3 its label.
inline constexpr char kUnitAnnouncement[] = "unit %1 of %2: %3";
inline constexpr char kNotSaved[] = "its settings file %1 could not be written: %2";
inline constexpr char kNotVerified[] = "programmed, but not verified: %1";
inline constexpr char kDiffers[] = "the module reads back other settings than were programmed: %1";
inline constexpr char kReportNotWritten[] = "programmed and verified, but its report %1 could not be written: %2";
inline constexpr char kStoppedByOperator[] = "stopped by the operator";
inline constexpr char kNotRecorded[] = "its job could not be recorded: %1";
inline constexpr char kVerifiedVerdict[] = "verified: the module read back holds these settings";
// The states of a unit as lists and documents name them.
inline constexpr char kWaiting[] = "waiting";
inline constexpr char kProgramming[] = "programming";
inline constexpr char kVerifying[] = "verifying";
inline constexpr char kVerified[] = "verified";
inline constexpr char kDiffersState[] = "differs";
inline constexpr char kFailed[] = "failed";

} // namespace morvel::batch::text
