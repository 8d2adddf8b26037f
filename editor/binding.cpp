#include "editor/binding.h"

#include "editor/ansi_text.h"
#include "editor/entry_rules.h"
#include "editor/field_controls.h"
#include "editor/interlocks.h"
#include "model/field_catalogue.h"
#include "model/record_fields.h"
#include "model/record_offsets.h"
#include "model/setting_counts.h"
#include "model/user_number_check.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvel {

namespace {

namespace ro = record_offset;

// The preset of CBcentrum whose number is the record's SMS centre, or "Own ". The selection
// raises no change, so the number field keeps the record's number.
void SelectOwnSmsCentre(FieldControls& controls, const TSettingsRecord&)
{
    controls.SmsCentres().setCurrentIndex(kOwnSmsCentreIndex);
}

void SelectMatchingSmsCentre(FieldControls& controls, const TSettingsRecord& record)
{
    QComboBox& centres = controls.SmsCentres();
    const std::string centre = SmsCentre(record);
    for (int index = 0; index < static_cast<int>(kSmsCentrePresets.size()); ++index) {
        if (TextToAnsi(centres.itemData(index).toString()) == centre)
            centres.setCurrentIndex(index);
    }
}

// The access code and the report period follow their options even where a box kept its state.
void SmsProgrammingOption(FieldControls& controls, const TSettingsRecord&)
{
    OutputOptionRule(controls, ro::kFlagSmsProgramming);
}

void ReportOption(FieldControls& controls, const TSettingsRecord&)
{
    OutputOptionRule(controls, ro::kFlagPeriodicReport);
}

// One step of a pass: the fields of one name, every index in the catalogue's order (input or
// special entry outer, edge inner), or a step of the load pass that no field describes.
struct Step {
    std::string_view fields;
    void (*load)(FieldControls&, const TSettingsRecord&) = nullptr;
};

constexpr Step kRecordPass[] = {
    // The SMS texts, the inputs' then the special entries'.
    {"InputText"},
    {"SpecialText"},
    {"ReactionTime"},
    {"InputBlockTime"},
    {"UserNumber"},
    // The outputs one after the other. Their codes are shown before the options of "Basic" are,
    // so that an option that is off empties them (after the pass).
    {"EnableCode[1]"},
    {"DisableCode[1]"},
    {"OutputOffTime[1]"},
    {"EnableCode[2]"},
    {"DisableCode[2]"},
    {"OutputOffTime[2]"},
    // "Basic".
    {"SimPin"},
    {{}, SelectOwnSmsCentre},
    {"SmsCentre"},
    {"ReportPeriod"},
    {{}, SelectMatchingSmsCentre},
    {"CallTime"},
    {"ClipRejectTime"},
    {"SmsAccessCode"},
    // The boxes bit by bit; a CLIP box that changes runs its interlock before the next is set.
    {"ClipUserFlags"},
    {"ClipUnknownFlags"},
    {"Flags"},
    {"SmsConfirmTime"},
    {"SmsSendTries"},
    {{}, SmsProgrammingOption},
    {{}, ReportOption},
    {"ExitTime"},
    {"EntryTime"},
    {"SirenTime"},
    // Of this byte only bit 0, the "exit time" box; the rest is the reaction dialog's.
    {"SpecialOutputReaction[5][2]"},
};

bool OfName(const FieldInfo& field, std::string_view name)
{
    return field.name == name || (field.name.starts_with(name) && field.name.size() > name.size()
                                  && (field.name[name.size()] == '[' || field.name[name.size()] == '.'));
}

std::vector<const FieldInfo*> FieldsNamed(std::string_view name)
{
    std::vector<const FieldInfo*> fields;
    for (const FieldInfo& field : FieldCatalogue()) {
        if (OfName(field, name))
            fields.push_back(&field);
    }
    return fields;
}

// The steps with their fields found once.
struct ResolvedStep {
    std::vector<const FieldInfo*> fields;
    void (*load)(FieldControls&, const TSettingsRecord&);
};

const std::vector<ResolvedStep>& RecordPass()
{
    static const std::vector<ResolvedStep> steps = [] {
        std::vector<ResolvedStep> resolved;
        for (const Step& step : kRecordPass)
            resolved.push_back({step.load ? std::vector<const FieldInfo*>{} : FieldsNamed(step.fields), step.load});
        return resolved;
    }();
    return steps;
}

const std::vector<const FieldInfo*>& NotesFields()
{
    static const std::vector<const FieldInfo*> fields = FieldsNamed("UserNote");
    return fields;
}

std::span<std::uint8_t> Bytes(const FieldInfo& field, TSettingsRecord& record)
{
    return std::span(record.bytes).subspan(field.offset, field.size);
}

std::span<std::uint8_t> Bytes(const FieldInfo& field, TUserNotes& notes)
{
    return std::span(notes.bytes).subspan(field.offset, field.size);
}

std::span<const std::uint8_t> Bytes(const FieldInfo& field, const TSettingsRecord& record)
{
    return std::span(record.bytes).subspan(field.offset, field.size);
}

std::span<const std::uint8_t> Bytes(const FieldInfo& field, const TUserNotes& notes)
{
    return std::span(notes.bytes).subspan(field.offset, field.size);
}

} // namespace

void LoadRecordPass(FieldControls& controls, const TSettingsRecord& record)
{
    for (const ResolvedStep& step : RecordPass()) {
        if (step.load)
            step.load(controls, record);
        for (const FieldInfo* field : step.fields)
            controls.Load(*field, Bytes(*field, record));
    }
}

void StoreRecordPass(const FieldControls& controls, TSettingsRecord& record)
{
    for (const ResolvedStep& step : RecordPass()) {
        for (const FieldInfo* field : step.fields)
            controls.Store(*field, Bytes(*field, record));
    }
}

void LoadUserNotes(FieldControls& controls, const TUserNotes& notes)
{
    for (const FieldInfo* field : NotesFields())
        controls.Load(*field, Bytes(*field, notes));
}

void StoreUserNotes(const FieldControls& controls, TUserNotes& notes)
{
    for (const FieldInfo* field : NotesFields())
        controls.Store(*field, Bytes(*field, notes));
}

bool CheckUserNumbers(const FieldControls& controls)
{
    std::array<std::string, kUserCount> numbers;
    for (int user = 1; user <= kUserCount; ++user)
        numbers[static_cast<std::size_t>(user - 1)] = TextToAnsi(controls.Edit(RequireField("UserNumber", user)).text());
    return morvel::CheckUserNumbers(numbers);
}

} // namespace morvel
