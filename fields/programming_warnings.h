#pragma once

#include "model/field_catalogue.h"
#include "model/settings_record.h"

#include <string>
#include <vector>

// What settings would do wrong once programmed, found by the catalogue's rules before the first
// frame goes out: the command line prints each finding and programs on; the window can show the
// same findings.
namespace morvel {

struct ProgrammingWarning {
    std::string text;                // one sentence for the operator
    std::vector<std::string> fields; // the fields that cause it, in catalogue order
};

// One finding per user whom set bits inform (by SMS, CLIP call or report) while the user has no
// phone number, and one when set bits send SMS while no SMS centre number is set. A number or a
// centre counts as the window shows it: up to its first NUL. None when all is well.
std::vector<ProgrammingWarning> ProgrammingWarnings(const TSettingsRecord& record);

} // namespace morvel
