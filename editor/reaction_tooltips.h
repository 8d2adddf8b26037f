#pragma once

#include "model/settings_record.h"

namespace morvel {

class FieldControls;

// Gives each reaction button (inputs, special inputs, output confirmations) a tip and an
// accessible description that say in words what its byte in `record` holds: which outputs an
// edge switches ("Reaction: siren on, output 1 on") or whom it informs ("Informs: SMS to User 1
// (Anna), call to User 2"). The users are named and numbered as the "Telephone numbers" page
// shows them now; the captions of the buttons stay as they are.
void DescribeReactionButtons(const FieldControls& controls, const TSettingsRecord& record);

} // namespace morvel
