#pragma once

#include "model/settings_record.h"

#include <QStringList>

namespace morvel {

class FieldControls;

// The fields a load pass could not show as loaded, one line each ("Basic / Call time: 0 → 10"):
// values outside a control's range, which the control brings to its nearer bound, and codes that
// an option switched off empties. What a store pass of the controls gives now is compared with
// what was loaded, as the module would take each (the notes too when `withNotes`), so saving or
// programming would not give back these values.
QStringList ChangedByLoad(const FieldControls& controls, const TSettingsRecord& loaded, const TUserNotes& loadedNotes,
                          bool withNotes);

// The status bar's sentence about those changes; empty when there are none.
QString ChangedByLoadNote(const QStringList& changes);

} // namespace morvel
