#pragma once

#include "model/field_catalogue.h"
#include "model/settings_record.h"

#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// What settings would do wrong once programmed, found by the catalogue's rules before the first
// frame goes out: the command line prints each finding and programs on; the window can show the
// same findings.
namespace morvel {

struct ProgrammingWarning {
    std::string text;                // one sentence for the operator
    std::vector<std::string> fields; // the fields that cause it, in catalogue order
    std::vector<std::uint8_t> bits;  // for each field, its set bits at fault
    int user = 0;                    // the user without a number; 0: the SMS centre is missing
};

// One finding per user whom set bits inform (by SMS, CLIP call or report) while the user has no
// phone number, and one when set bits send SMS while no SMS centre number is set. A number or a
// centre counts as the window shows it: up to its first NUL. None when all is well.
std::vector<ProgrammingWarning> ProgrammingWarnings(const TSettingsRecord& record);

// The same findings in the window's words, for the question before a programming run: the user
// with the name the notes give, and where the operator finds each option at fault.
QStringList ProgrammingWarningsInWords(const TSettingsRecord& record, const TUserNotes& notes);

} // namespace morvel
