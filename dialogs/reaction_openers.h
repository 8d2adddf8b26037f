#pragma once

#include "model/setting_counts.h"
#include "model/settings_record.h"

#include <QString>

#include <array>

namespace morvel {

class TFconfigNumberWeRe;
class TFConfigWorkWeRe;

// The texts of one user's fields on the "Telephone numbers" page as they stand when a dialog
// opens: the name and the phone number.
struct UserFieldTexts {
    QString name;
    QString number;
};
using UserFields = std::array<UserFieldTexts, kUserCount>;

// Each opener finds the field the clicked button edits by the button's object name (the field
// catalogue maps every button to its field), prepares the dialog as the field's bits ask (the
// boxes it offers, the ones it carries unseen), shows it modally and writes the byte into the
// record only when the dialog closes with OK. Returns true on OK.
//
// A name that is no button of that dialog throws std::invalid_argument before anything is shown.

// The output-reaction buttons of the inputs and of the HIJACK and Arm/Disarm inputs.
bool OpenOutputReaction(TFconfigNumberWeRe& dialog, TSettingsRecord& record, const QString& buttonName);
// The notification buttons of the inputs, of the HIJACK and Arm/Disarm inputs, and of the
// output confirmations, for which only SMS is offered.
bool OpenNotification(TFConfigWorkWeRe& dialog, TSettingsRecord& record, const QString& buttonName,
                      const UserFields& users);

} // namespace morvel
