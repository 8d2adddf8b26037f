/*
 * Finds the differences between two sets of settings, or between two module images, in the
 * catalogue's terms. CompareSettings encodes each record into an image. It lists a field when its
 * programmed image bytes differ or when the window would show it differently; with EveryByte it
 * also lists stored value differences and bytes the value leaves out. CompareImages decodes both
 * images, walks their differing bytes and reports each field once through its decoded values, or a
 * bare byte when no field owns it. When two values print alike but program differently, the
 * differing image bytes are appended so the line still shows a difference.
 */
#include "fields/settings_comparison.h"

#include "fields/change_texts.h"
#include "fields/field_text.h"
#include "model/image_codec.h"
#include "model/image_offsets.h"

#include <algorithm>
#include <span>

namespace morvel {

namespace {

using Bytes = std::span<const std::uint8_t>;

DifferenceBlock BlockOf(const FieldInfo& field)
{
    return field.block == FieldBlock::Record ? DifferenceBlock::Record : DifferenceBlock::Notes;
}

// "record byte 36 (tail of SmsAccessCode)".
FieldDifference ByOffset(DifferenceBlock block, std::size_t offset, const std::string& role, std::uint8_t first,
                         std::uint8_t second)
{
    return {nullptr, std::string(BlockName(block)) + change_text::kByteOf + std::to_string(offset) + " (" + role + ")", {},
            HexByte(first), HexByte(second), block, offset, {first}, {second}};
}

FieldDifference OfField(const FieldInfo& field, std::string place, Bytes first, Bytes second)
{
    return {&field, field.name, std::move(place), FieldValueText(field, first), FieldValueText(field, second),
            BlockOf(field), field.offset, {first.begin(), first.end()}, {second.begin(), second.end()}};
}

// What the window shows of a text or a code: its characters up to the first NUL.
std::string ShownCharacters(const FieldInfo& field, Bytes bytes)
{
    // A short string's characters start after its length byte and a code's at its first byte. Both
    // end at ValueBytes or at the first NUL, whichever comes first. So length 4 holding
    // 'A','B',0,'C' shows "AB", the same as length 2 holding "AB".
    const std::size_t start = field.kind == FieldKind::ShortString ? 1 : 0;
    const auto first = bytes.begin() + std::ptrdiff_t(start);
    const auto last = bytes.begin() + std::ptrdiff_t(ValueBytes(field, bytes));
    return std::string(first, std::find(first, last, 0));
}

bool ShownDifferently(const FieldInfo& field, Bytes first, Bytes second)
{
    if (field.kind == FieldKind::ShortString || field.kind == FieldKind::Code)
        return ShownCharacters(field, first) != ShownCharacters(field, second);
    // Other kinds are shown from their whole value, so shown and stored differences coincide.
    return FieldValuesDiffer(field, first, second);
}

bool ProgrammedDifferently(const FieldInfo& field, const TEepromImage& first, const TEepromImage& second)
{
    // Any run the field occupies with a differing byte makes the field programmed differently.
    // Each run must lie within both images.
    return std::any_of(field.image.begin(), field.image.end(), [&](const ImageBytes& run) {
        return !std::equal(first.bytes.begin() + std::ptrdiff_t(run.offset),
                           first.bytes.begin() + std::ptrdiff_t(run.offset + run.size),
                           second.bytes.begin() + std::ptrdiff_t(run.offset));
    });
}

std::string PlaceOf(const FieldInfo& field, Bytes first, Bytes second)
{
    // A field without bits has a single place; for a bit byte, only the places of the differing
    // bits are named.
    if (field.bits.empty())
        return FieldPlace(field);
    return DifferingBitsPlace(field, first[0], second[0]);
}

// The differing bytes of a field that its value leaves out: a reserved byte, a text's stale tail,
// a length byte beyond the capacity.
void AddBytesBesideTheValue(const FieldInfo& field, Bytes first, Bytes second, bool valueListed,
                            std::vector<FieldDifference>& out)
{
    // A reserved byte has no value line, so a difference in its one byte is reported by offset.
    if (field.kind == FieldKind::Reserved) {
        if (first[0] != second[0])
            out.push_back(ByOffset(BlockOf(field), field.offset, field.name, first[0], second[0]));
        return;
    }
    if (field.kind != FieldKind::ShortString)
        return;
    // The length byte gets its own line only when no value line covers it. Two lengths beyond the
    // capacity can give equal values, and then only this line shows them.
    if (!valueListed && first[0] != second[0])
        out.push_back(ByOffset(BlockOf(field), field.offset, change_text::kLengthOf + field.name, first[0], second[0]));
    // The tail starts after the longer of the two values, so no byte inside either value is
    // reported twice. With values of 3 and 5 bytes in an 8-byte field, bytes 5 to 7 are compared.
    const std::size_t tail = std::max(ValueBytes(field, first), ValueBytes(field, second));
    for (std::size_t i = tail; i < field.size; ++i) {
        if (first[i] != second[i])
            out.push_back(ByOffset(BlockOf(field), field.offset + i, change_text::kTailOf + field.name, first[i], second[i]));
    }
}

// " [image byte 16 = 0x07]" for each differing image byte of the field.
std::string ImageBytesText(const FieldInfo& field, const TEepromImage& image, const TEepromImage& other)
{
    std::string text;
    for (const ImageBytes& run : field.image)
        for (std::size_t i = run.offset; i < run.offset + run.size; ++i) {
            if (image.bytes[i] != other.bytes[i])
                text += (text.empty() ? " [" : ", ") + std::string(change_text::kImageByte) + std::to_string(i) + " = "
                        + HexByte(image.bytes[i]);
        }
    return text.empty() ? text : text + "]";
}

// A checksum that each image computes right from its own bytes differs only because the fields
// it covers do; those are listed, the checksum is not.
bool ChecksumsExplained(const TEepromImage& first, const TEepromImage& second)
{
    // When each stored checksum matches what ImageChecksum computes from its own image, a
    // differing checksum byte is only a consequence of field changes. Otherwise it is reported as
    // a bare byte.
    return first.bytes[image_offset::kChecksum] == ImageChecksum(first)
           && second.bytes[image_offset::kChecksum] == ImageChecksum(second);
}

} // namespace

bool FieldValuesDiffer(const FieldInfo& field, Bytes first, Bytes second)
{
    const std::size_t firstSize = ValueBytes(field, first);
    const std::size_t secondSize = ValueBytes(field, second);
    // Equal lengths are needed first; the characters are then compared from the byte after the
    // length, so stale bytes past the length do not count.
    if (field.kind == FieldKind::ShortString) // the lengths as far as the capacity lets them count
        return firstSize != secondSize || !std::equal(first.begin() + 1, first.begin() + std::ptrdiff_t(firstSize), second.begin() + 1);
    return !std::equal(first.begin(), first.begin() + std::ptrdiff_t(firstSize), second.begin());
}

const char* BlockName(DifferenceBlock block)
{
    switch (block) {
    case DifferenceBlock::Record: return "record";
    case DifferenceBlock::Notes: return "notes";
    case DifferenceBlock::Image: return "image";
    }
    return "";
}

std::vector<FieldDifference> CompareSettings(const TSettingsRecord& firstRecord, const TUserNotes& firstNotes,
                                             const TSettingsRecord& secondRecord, const TUserNotes& secondNotes,
                                             ComparedBytes compared)
{
    // What each side programs into the module.
    TEepromImage firstImage, secondImage;
    // Encoding both sides finds differences the window hides but the module would receive.
    EncodeImage(firstRecord, firstImage);
    EncodeImage(secondRecord, secondImage);

    std::vector<FieldDifference> out;
    for (const FieldInfo& field : FieldCatalogue()) {
        const Bytes first = FieldBytes(field, firstRecord, firstNotes);
        const Bytes second = FieldBytes(field, secondRecord, secondNotes);
        // Reserved fields never get a value line; their bytes appear only with EveryByte.
        if (field.kind == FieldKind::Reserved) {
            if (compared == ComparedBytes::EveryByte)
                AddBytesBesideTheValue(field, first, second, false, out);
            continue;
        }
        const bool programmed = ProgrammedDifferently(field, firstImage, secondImage);
        // EveryByte adds stored differences that are neither programmed nor shown, such as
        // characters after a NUL.
        bool listed = programmed || ShownDifferently(field, first, second);
        if (compared == ComparedBytes::EveryByte)
            listed = listed || FieldValuesDiffer(field, first, second);
        if (listed) {
            FieldDifference difference = OfField(field, PlaceOf(field, first, second), first, second);
            // Equal printed values would read as no difference, so each side gets its own
            // differing image bytes appended.
            if (programmed && difference.first == difference.second) {
                difference.first += ImageBytesText(field, firstImage, secondImage);
                difference.second += ImageBytesText(field, secondImage, firstImage);
            }
            out.push_back(std::move(difference));
        }
        if (compared == ComparedBytes::EveryByte)
            AddBytesBesideTheValue(field, first, second, listed, out);
    }
    return out;
}

std::vector<FieldDifference> CompareImages(const TEepromImage& first, const TEepromImage& second, std::size_t end)
{
    // The values the operator would see after reading either image.
    TSettingsRecord firstRecord, secondRecord;
    DecodeImage(first, firstRecord);
    DecodeImage(second, secondRecord);
    const TUserNotes noNotes;

    std::vector<FieldDifference> out;
    std::vector<const FieldInfo*> listed;
    // The walk stops at `end`, cut down to the image size.
    for (std::size_t i = 0; i < std::min(end, kImageSize); ++i) {
        if (first.bytes[i] == second.bytes[i])
            continue;
        if (i == image_offset::kChecksum && ChecksumsExplained(first, second))
            continue;
        const FieldInfo* field = ImageFieldAt(i);
        if (field == nullptr) {
            out.push_back(ByOffset(DifferenceBlock::Image, i, std::string(ImageByteRole(i)), first.bytes[i],
                                   second.bytes[i]));
            continue;
        }
        // A field spanning several image bytes is met at each of them, so `listed` keeps it to one
        // line, at its first differing byte.
        if (std::find(listed.begin(), listed.end(), field) != listed.end())
            continue;
        listed.push_back(field);
        const Bytes a = FieldBytes(*field, firstRecord, noNotes);
        const Bytes b = FieldBytes(*field, secondRecord, noNotes);
        FieldDifference difference = OfField(*field, PlaceOf(*field, a, b), a, b);
        // No programmed check is needed here, since the field was reached through a differing
        // image byte.
        if (difference.first == difference.second) {
            difference.first += ImageBytesText(*field, first, second);
            difference.second += ImageBytesText(*field, second, first);
        }
        out.push_back(std::move(difference));
    }
    return out;
}

} // namespace morvel
