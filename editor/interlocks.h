#pragma once

#include <cstdint>

namespace morvel {

class FieldControls;
struct FieldInfo;

// CLIP options exclude each other per output, as the catalogue groups the bits of the CLIP
// flags: of "switch on", "switch off" and "change the state" of one output, one at most is
// ticked. While the box of bit `own` is ticked its partners (the other bits of its group, in bit
// order) are disabled and cleared; clearing a partner runs the partner's own interlock at once,
// so the partners' partners are enabled again before the next partner is handled.
void ClipInterlock(FieldControls& controls, const FieldInfo& clipFlags, std::uint8_t own);

// The output option `option` (a bit of the flag byte): the fields that only matter while it is
// ticked, with their named labels, are enabled while it is and greyed while it is not; the SMS
// codes and the SMS access code are emptied while it is off.
void OutputOptionRule(FieldControls& controls, std::uint8_t option);

// Binds the CLIP boxes and the output options to the rules above. Their handlers run whenever a
// tick changes, also when the program sets it.
void ConnectInterlocks(FieldControls& controls);

} // namespace morvel
