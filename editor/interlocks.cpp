/*
 * Keeps the editor's check boxes consistent with the field catalogue. ConnectInterlocks walks the
 * catalogue once, binding every box of an exclusive CLIP bit group to ClipInterlock and every
 * governing bit of the options byte to OutputOptionRule. PartnersOf and GovernedBy look up, from
 * the catalogue, which bits and fields each rule touches.
 */
#include "editor/interlocks.h"

#include "editor/field_controls.h"
#include "model/field_catalogue.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <set>
#include <vector>

namespace morvel {

namespace {

// The byte whose bits are the output options.
const char* const kOptionsField = "Flags";

// The other bits of the group `own` belongs to, lowest first.
std::vector<std::uint8_t> PartnersOf(const FieldInfo& field, std::uint8_t own)
{
    // Example: group 0b0111 and own 0b0010 give partners 0b0001 and 0b0100; a bit in no group has
    // no partners.
    std::vector<std::uint8_t> partners;
    for (std::uint8_t group : field.exclusiveBits) {
        if ((group & own) == 0)
            continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            const auto mask = static_cast<std::uint8_t>(1u << bit);
            if ((group & mask) && mask != own)
                partners.push_back(mask);
        }
    }
    return partners;
}

// The fields an option governs, in the catalogue's order.
std::vector<const FieldInfo*> GovernedBy(std::uint8_t option)
{
    std::vector<const FieldInfo*> fields;
    for (const FieldInfo& field : FieldCatalogue()) {
        // A field is governed only when its governor names the options byte and exactly this mask.
        if (const auto governor = field.Governor(); governor && governor->field == kOptionsField && governor->mask == option)
            fields.push_back(&field);
    }
    return fields;
}

} // namespace

void ClipInterlock(FieldControls& controls, const FieldInfo& clipFlags, std::uint8_t own)
{
    for (std::uint8_t partnerBit : PartnersOf(clipFlags, own)) {
        const bool ownTicked = controls.Box(clipFlags, own).isChecked();
        QCheckBox& partner = controls.Box(clipFlags, partnerBit);
        // Partners stay disabled only while their own box is ticked, and are enabled again when it
        // is cleared.
        partner.setEnabled(!ownTicked);
        // A partner that changes state here runs its own interlock before the next partner.
        if (ownTicked)
            partner.setChecked(false);
    }
}

void OutputOptionRule(FieldControls& controls, std::uint8_t option)
{
    const bool on = controls.Box(RequireField(kOptionsField), option).isChecked();
    const std::vector<const FieldInfo*> governed = GovernedBy(option);
    for (const FieldInfo* field : governed) {
        controls.Control(*field).setEnabled(on);
        for (QLabel* label : controls.GreyedLabels(*field))
            label->setEnabled(on);
    }
    // Codes are emptied only when the option is off, and only for fields marked emptiedUnless.
    if (on)
        return;
    for (const FieldInfo* field : governed) {
        if (field->emptiedUnless)
            controls.Edit(*field).clear();
    }
}

void ConnectInterlocks(FieldControls& controls)
{
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.editor != FieldEditor::CheckBoxes)
            continue;
        for (std::uint8_t group : field.exclusiveBits) {
            for (const FieldBit& bit : field.bits) {
                if ((group & bit.mask) == 0)
                    continue;
                // Each bit of each exclusive group gets its own connection, bound to the lifetime
                // of `controls`.
                QObject::connect(&controls.Box(field, bit.mask), &QCheckBox::toggled, &controls,
                                 [&controls, &field, own = bit.mask] { ClipInterlock(controls, field, own); });
            }
        }
    }
    // A set, so that an option governing several fields is connected once.
    std::set<std::uint8_t> options;
    for (const FieldInfo& field : FieldCatalogue()) {
        if (const auto governor = field.Governor(); governor && governor->field == kOptionsField)
            options.insert(governor->mask);
    }
    const FieldInfo& flags = RequireField(kOptionsField);
    for (std::uint8_t option : options) {
        QObject::connect(&controls.Box(flags, option), &QCheckBox::toggled, &controls,
                         [&controls, option] { OutputOptionRule(controls, option); });
    }
}

} // namespace morvel
