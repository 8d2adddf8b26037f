#include "model/start_up_settings.h"

#include "model/defaults.h"
#include "model/field_catalogue.h"

#include <algorithm>

namespace morvel {

namespace {

// Every field a spin edit edits, brought into that edit's range as a store pass does.
void ClampToSpinEditRanges(TSettingsRecord& record)
{
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.editor != FieldEditor::SpinEdit || field.block != FieldBlock::Record)
            continue;
        std::uint8_t& value = record.bytes[field.offset];
        value = std::uint8_t(std::clamp(int(value), field.minimum, field.maximum));
    }
}

} // namespace

void ApplyStartUpSettings(TSettingsRecord& record)
{
    ApplyDefaults(record);
    ClampToSpinEditRanges(record);
}

} // namespace morvel
