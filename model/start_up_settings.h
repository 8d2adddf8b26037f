#pragma once

#include "model/settings_record.h"

namespace morvel {

// The settings of a new file: what the window stores when it saves straight after start-up.
// That is the defaults with each spin edit's field brought into the edit's range, since a spin
// edit shows a value outside its range at the nearest end and the first store writes it back so
// (a zero call time becomes 10 s, zero SMS attempts become 1). `ApplyDefaults` alone leaves
// those fields at 0, which the module would take as they stand.
void ApplyStartUpSettings(TSettingsRecord& record);

} // namespace morvel
