#pragma once

#include "model/field_catalogue.h"
#include "model/settings_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Field-by-field comparisons in the operator's terms: two settings files, the editor and a file,
// the image a file programs and what a module holds.
namespace morvel {

// Where a listed byte or field sits.
enum class DifferenceBlock { Record, Notes, Image };

struct FieldDifference {
    const FieldInfo* field = nullptr; // null for a byte listed by its offset
    std::string name;                 // "UserNumber[2]", or "image byte 41 (checksum)"
    std::string place;                // "Telephone numbers / User 2 number"; empty for a byte by offset
    std::string first;                // the value on each side, as text
    std::string second;
    DifferenceBlock block = DifferenceBlock::Record;
    std::size_t offset = 0;           // the field's offset in its block, or the byte's
    // The bytes compared on each side: the field's own (for an image, those its bytes decode to),
    // or the one byte listed by its offset. A JSON document gives its raw value from them.
    std::vector<std::uint8_t> firstBytes;
    std::vector<std::uint8_t> secondBytes;
};

// "record", "notes", "image".
const char* BlockName(DifferenceBlock block);

enum class ComparedBytes {
    // The fields whose value the window shows differently or whose bytes reach the module
    // differently: two settings that look the same and program the same module are the same.
    // A text ends at its first NUL in the window; the stale characters after a text's end count
    // where the module gets them. Reserved bytes are left out.
    Values,
    // Every field whose value bytes differ at all (a text's length and characters), and every
    // other differing byte by its offset: reserved bytes, the stale tails of texts.
    EveryByte,
};

// Whether the two values of the field differ: a short string's length (as far as the capacity
// lets it count) and characters, every byte of the other kinds; stale tails are left out.
bool FieldValuesDiffer(const FieldInfo& field, std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);

// Over the record, then the notes, in catalogue order. A field listed for its image bytes alone
// (both values read the same) shows those bytes after each value: " [image byte 32 = 0x34]".
std::vector<FieldDifference> CompareSettings(const TSettingsRecord& firstRecord, const TUserNotes& firstNotes,
                                             const TSettingsRecord& secondRecord, const TUserNotes& secondNotes,
                                             ComparedBytes compared);

// Over image bytes [0, end), in image order: each field whose image bytes differ, once, with the
// values the two images decode to (and the differing image bytes where those values agree); a
// differing byte no field covers by its offset. The checksum is left out where both images carry
// the right one for their own bytes: it then differs only because listed fields do.
std::vector<FieldDifference> CompareImages(const TEepromImage& first, const TEepromImage& second, std::size_t end);

} // namespace morvel
