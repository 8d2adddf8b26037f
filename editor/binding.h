#pragma once

#include "model/settings_record.h"

namespace morvel {

class FieldControls;

// Moves the settings between the window's controls and the record or notes block. A load pass
// fills the controls from the record step by step in a fixed order (the interlocks run as boxes
// change); a store pass writes every control back, enabled or not, shown or not. The reaction
// bytes belong to the reaction dialogs, apart from bit 0 of byte 82, which the "exit time" box
// shows.

// The record's fields into the controls, in the order every load pass takes them (the notes are
// loaded apart, because a module read leaves them alone).
void LoadRecordPass(FieldControls& controls, const TSettingsRecord& record);
// The controls into the record's fields, the same fields in the same order.
void StoreRecordPass(const FieldControls& controls, TSettingsRecord& record);

// The users' names and notes, user by user.
void LoadUserNotes(FieldControls& controls, const TUserNotes& notes);
void StoreUserNotes(const FieldControls& controls, TUserNotes& notes);

// False when one of the four user numbers has three or more characters and does not begin
// with "+": the module dials in international format.
bool CheckUserNumbers(const FieldControls& controls);

} // namespace morvel
