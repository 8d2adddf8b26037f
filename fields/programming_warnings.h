#pragma once

#include "model/settings_record.h"

#include <QStringList>

namespace morvel {

// What is worth a second look before settings are programmed, one sentence each (empty when
// nothing is): users who are to get SMS, calls or reports but have no phone number, and SMS to
// be sent while no SMS centre number is set. Only what the window lets the operator set counts;
// each sentence names where the operator finds it.
QStringList ProgrammingWarnings(const TSettingsRecord& record, const TUserNotes& notes);

} // namespace morvel
