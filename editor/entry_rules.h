#pragma once

#include "model/sms_centres.h"

#include <QChar>
#include <QString>

class QComboBox;
class QWidget;

namespace morvel {

class FieldControls;
class MessageBoxes;

// The SMS-centre presets (model/sms_centres.h), then "Own ", which stands for a number the
// operator types.
inline constexpr const char* kOwnSmsCentreEntry = "Own ";
inline constexpr int kOwnSmsCentreIndex = 3;

// Decides whether a key typed into a number field goes through: digits, Backspace and Tab always,
// a "+" or "-" only while the text holds no sign marker and the caret stands at 0 or 1, and a
// marker of '$' bars its own sign outright. Returns the key, or the null character to discard it.
QChar FilterKey(const QString& text, int caret, QChar key, QChar plusMarker, QChar minusMarker);

// Fills the SMS-centre presets and "Own ", and selects "PLUS" (raising no change).
void FillSmsCentres(QComboBox& centres);

// Copies the number of the chosen preset into the SMS centre's number, or empties it for "Own ".
// When the text the operator typed names no entry, the number keeps its text.
void CBcentrumChange(FieldControls& controls);

// Binds the rules the catalogue states to the fields' controls: the characters an edit takes
// (the PIN digits only, the user-1 number digits and one sign; text pasted or dropped there passes
// the same rule character by character; Enter moves on), the length its check on leaving asks
// for (the PIN and the SMS access code, the output codes), and the change of the SMS-centre
// presets (operator picks and typing, never a selection made by the program).
void InstallEntryRules(FieldControls& controls, QWidget& window, MessageBoxes& boxes);

} // namespace morvel
