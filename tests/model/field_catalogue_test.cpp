/*
 * Checks the field catalogue against the settings record, the encoder and decoder of the EEPROM
 * image, and the window's controls. The layout tests walk the catalogue to show that the fields
 * tile the record and the notes, and that every meaningful image byte has exactly one owner. The
 * encoder test changes one field of an empty record and compares images, and the decoder test
 * flips one bit per image byte and checks which record field changes. The remaining tests pin the
 * window's side of each field: page, captions, offered bits, entry rules, lookup by control name,
 * and the options that grey or empty fields.
 */
#include "model/field_catalogue.h"
#include "model/image_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace morvel {
namespace {

// Sizes and image bytes restated from the layouts.
constexpr std::size_t kRecordBytes = 1228;
// Size of the notes block, which the second set of fields tiles.
constexpr std::size_t kNotesBytes = 1128;
// The whole image; ChangedBytes compares all of it.
constexpr std::size_t kImageBytes = 2048;
// The checksum byte changes with any other change, so the byte comparisons leave it out.
constexpr std::size_t kImageChecksum = 41;
constexpr std::size_t kPinTerminator = 104; // the quoted PIN ends in a NUL that never changes
// Image bytes owned by no field but each given a role name (header, checksum, and so on).
const std::set<std::size_t> kBytesOfNoField = {0, 1, 41, 1188, 1189};
// From this index to the end of the image, every byte is of no field.
constexpr std::size_t kFirstZeroTail = 1193;

// Expands each run into byte indices: a run at offset 10 of size 3 gives 10, 11 and 12.
std::set<std::size_t> ImageBytesOf(const FieldInfo& field)
{
    std::set<std::size_t> bytes;
    for (const ImageBytes& run : field.image)
        for (std::size_t i = run.offset; i < run.offset + run.size; ++i)
            bytes.insert(i);
    return bytes;
}

// Every index below kImageBytes where the two images differ.
std::set<std::size_t> ChangedBytes(const TEepromImage& a, const TEepromImage& b)
{
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < kImageBytes; ++i) {
        if (a.bytes[i] != b.bytes[i])
            changed.insert(i);
    }
    return changed;
}

// Points at the field's first byte inside the record.
std::uint8_t* Bytes(TSettingsRecord& record, const FieldInfo& field) { return record.bytes.data() + field.offset; }

// Values that together touch every image byte a field can reach: a number slot takes 13
// characters before its NUL spills into the next slot, a text slot 36, the PIN four.
std::vector<TSettingsRecord> OneFieldChanged(const FieldInfo& field)
{
    // Each record starts empty, so it differs from an empty record in this one field only.
    std::vector<TSettingsRecord> records;
    switch (field.kind) {
    case FieldKind::ShortString: {
        TSettingsRecord record;
        // For example, a capacity-15 number slot gets 13 characters, SimPin gets 4, and any other
        // text fills its whole capacity.
        const std::size_t length = field.name == "SimPin" ? 4 : field.capacity == 15 ? 13 : field.capacity;
        // The first byte holds the length and the characters follow, as the size check (capacity +
        // 1) in the tiling test implies.
        Bytes(record, field)[0] = std::uint8_t(length);
        std::fill_n(Bytes(record, field) + 1, length, 'x');
        records.push_back(record);
        break;
    }
    case FieldKind::Code: {
        TSettingsRecord record;
        // Two characters are written into a Code field; its other bytes stay as in an empty
        // record.
        Bytes(record, field)[0] = 'A';
        Bytes(record, field)[1] = 'B';
        records.push_back(record);
        break;
    }
    default:
        // 0x5A and 0xA5 are bitwise complements, so between them every bit of the field's first
        // byte is set once.
        for (std::uint8_t value : {0x5A, 0xA5}) {
            TSettingsRecord record;
            Bytes(record, field)[0] = value;
            records.push_back(record);
        }
    }
    return records;
}

TEST(FieldCatalogue, FieldsTileTheRecordAndTheNotesWithoutGapOrOverlap)
{
    // The next expected offset in each block: index 0 for the record, 1 for the notes.
    std::size_t next[2] = {0, 0};
    std::set<std::string> names;
    for (const FieldInfo& field : FieldCatalogue()) {
        const int block = field.block == FieldBlock::Record ? 0 : 1;
        // The catalogue order must follow the offsets, each field starting where the previous one
        // in its block ended.
        EXPECT_EQ(field.offset, next[block]) << field.name;
        EXPECT_GT(field.size, 0u) << field.name;
        next[block] = field.offset + field.size;
        // Names must be unique, so FindField can find exactly one field by name.
        EXPECT_TRUE(names.insert(field.name).second) << "named twice: " << field.name;
        EXPECT_EQ(FindField(field.name), &field);
        for (std::size_t i = field.offset; i < field.offset + field.size; ++i)
            EXPECT_EQ(FieldAt(field.block, i), &field) << field.name << " byte " << i;
        if (field.kind == FieldKind::ShortString) {
            EXPECT_EQ(field.size, field.capacity + 1) << field.name;
        }
    }
    EXPECT_EQ(next[0], kRecordBytes);
    EXPECT_EQ(next[1], kNotesBytes);
    // Counts the names over both blocks together.
    EXPECT_EQ(names.size(), 138u); // one line of the dump each
}

TEST(FieldCatalogue, EveryMeaningfulImageByteBelongsToOneFieldOrIsNamed)
{
    std::map<std::size_t, std::string> owner;
    for (const FieldInfo& field : FieldCatalogue()) {
        // Reserved and notes fields have no image bytes at all.
        if (field.kind == FieldKind::Reserved || field.block == FieldBlock::Notes) {
            EXPECT_TRUE(field.image.empty()) << field.name << " never reaches the module";
        }
        for (const std::size_t i : ImageBytesOf(field)) {
            // The emplace fails when a byte already has an owner, so two fields claiming one byte
            // are reported by name.
            EXPECT_TRUE(owner.emplace(i, field.name).second) << "image byte " << i << " in " << owner[i] << " and " << field.name;
            EXPECT_EQ(ImageFieldAt(i), &field);
        }
    }
    for (std::size_t i = 0; i < kImageBytes; ++i) {
        // Exactly the listed bytes and the zero tail are of no field.
        const bool ofNoField = kBytesOfNoField.count(i) > 0 || i >= kFirstZeroTail;
        EXPECT_EQ(owner.count(i) == 0, ofNoField) << "image byte " << i;
        // Each byte has either an owner or a role name, never both and never neither.
        EXPECT_EQ(ImageByteRole(i).empty(), !ofNoField) << "image byte " << i;
    }
    EXPECT_EQ(ImageByteRole(1), "header");
    EXPECT_EQ(ImageByteRole(41), "checksum");
    EXPECT_EQ(ImageByteRole(1500), "always zero");
}

// A record that differs from an empty one in a single field changes exactly that field's image
// bytes (the checksum aside).
TEST(FieldCatalogue, ImageBytesNamedAreTheOnesTheEncoderWrites)
{
    TEepromImage empty;
    // The image of an empty record is the baseline every one-field change is compared with.
    EncodeImage(TSettingsRecord{}, empty);
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.block == FieldBlock::Notes)
            continue;
        const std::set<std::size_t> own = ImageBytesOf(field);
        std::set<std::size_t> reached;
        for (const TSettingsRecord& record : OneFieldChanged(field)) {
            TEepromImage image;
            EncodeImage(record, image);
            // Each record is encoded and compared on its own, so every changed byte belongs to
            // this field alone.
            std::set<std::size_t> changed = ChangedBytes(empty, image);
            changed.erase(kImageChecksum);
            for (const std::size_t i : changed)
                EXPECT_EQ(own.count(i), 1u) << field.name << " changed image byte " << i;
            reached.insert(changed.begin(), changed.end());
        }
        std::set<std::size_t> expected = own;
        // The PIN's NUL is a byte the field owns but never changes, since every PIN is four digits
        // long.
        expected.erase(kPinTerminator);
        // Equality means both that no foreign byte moved and that none of the field's own bytes
        // was left unreached.
        EXPECT_EQ(reached, expected) << field.name;
    }
}

// The other way round, as a verification reads it: a wrong image byte shows in its own field
// only, or in none (a byte the decoder does not read).
TEST(FieldCatalogue, AWrongImageByteDecodesIntoItsOwnFieldOnly)
{
    // Every record field is filled at once, so a changed byte anywhere in the image shows up in
    // the decoded record.
    TSettingsRecord full;
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.block == FieldBlock::Notes)
            continue;
        if (field.kind == FieldKind::ShortString) {
            // Number slots get 12 characters, one fewer than the 13 that would push the NUL into
            // the next slot.
            const std::size_t length = field.name == "SimPin" ? 4 : field.capacity == 15 ? 12 : field.capacity;
            Bytes(full, field)[0] = std::uint8_t(length);
            std::fill_n(Bytes(full, field) + 1, length, 'x');
        } else {
            // Every byte of a non-text field is set, so each part of its image encoding is
            // exercised.
            std::fill_n(Bytes(full, field), field.size, std::uint8_t('3'));
        }
    }
    TEepromImage image;
    EncodeImage(full, image);
    TSettingsRecord decoded;
    // The decode of the untouched image is the reference each flipped image is compared with.
    DecodeImage(image, decoded);

    for (std::size_t i = 0; i < 1195; ++i) {
        TEepromImage wrong = image;
        // Flips only the lowest bit of the one image byte under test.
        wrong.bytes[i] ^= 0x01;
        TSettingsRecord fromWrong;
        DecodeImage(wrong, fromWrong);
        // For a byte of no field this is null; because every record byte belongs to some field,
        // any change it caused would fail the check.
        const FieldInfo* owner = ImageFieldAt(i);
        for (std::size_t r = 0; r < kRecordBytes; ++r) {
            if (fromWrong.bytes[r] != decoded.bytes[r]) {
                EXPECT_EQ(FieldAt(FieldBlock::Record, r), owner)
                    << "image byte " << i << " changed record byte " << r << " of " << FieldAt(FieldBlock::Record, r)->name;
            }
        }
    }
}

// The expected page, full caption and control name for one field.
struct PlaceCase {
    const char* name;
    const char* page;
    const char* caption;
    const char* control;
};

class FieldPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(FieldPlaces, AsTheWindowShowsThem)
{
    // The lookup goes by the field's full name, including indices and member.
    const FieldInfo* field = FindField(GetParam().name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->page, GetParam().page);
    EXPECT_EQ(field->caption, GetParam().caption);
    EXPECT_EQ(field->control, GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, FieldPlaces,
    testing::Values(PlaceCase{"UserNumber[2]", "Telephone numbers", "User 2 number", "Enruser2"},
                    PlaceCase{"InputOutputReaction[3][1]", "Inputs", "Input 3 / Connecting to GND / Reaction of outputs",
                              "BB_ConfigNumerWe3Re1"},
                    PlaceCase{"InputNotification[4][2]", "Inputs", "Input 4 / Disconnecting from +12V / Send information",
                              "BBConfigWorkWe4Re2"},
                    PlaceCase{"SpecialText[5][1]", "Special Inputs", "Arm/Disarm input / Disconnecting from GND / SMS message text",
                              "ETSpecSMS_We5_Re1"},
                    PlaceCase{"SpecialNotification[2][2]", "Outputs",
                              "Confirmation of outputs reactions / Output 2 / Disabled / Send SMS if", "BBConfigWorkSpecWe2Re2"},
                    PlaceCase{"SpecialText[4][1]", "", "special entry 4, edge 1: SMS text, not shown in the window",
                              "ETSpecSMS_We4_Re1"},
                    PlaceCase{"UserNote[3].Notes", "Telephone numbers", "User 3 notes", "Muser3"},
                    PlaceCase{"Reserved86", "", "reserved, never reaches the module", ""}));

} // namespace
} // namespace morvel

namespace morvel {
namespace {

// The bits whose boxes the window offers: all of an input's reaction, the HIJACK input's but
// the delayed reaction, of the Arm/Disarm input only "inactive" and the outputs (and on edge 2
// the exit-time box), SMS only for the output confirmations, nothing where no control edits.
struct OfferedCase {
    // A field's name together with the mask of bits the window lets the user tick.
    const char* name;
    std::uint8_t offered;
};

class OfferedBits : public testing::TestWithParam<OfferedCase> {};

TEST_P(OfferedBits, AreTheBitsWhoseBoxesTheWindowShows)
{
    const FieldInfo* field = FindField(GetParam().name);
    ASSERT_NE(field, nullptr);
    // Cast to int so gtest prints the masks as numbers, not characters. For example, 0xF9 is 0xF8
    // plus the exit-time bit 0x01 that only edge 2 of the Arm/Disarm input has.
    EXPECT_EQ(int(field->OfferedBits()), int(GetParam().offered)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, OfferedBits,
    testing::Values(OfferedCase{"InputOutputReaction[3][1]", 0xFF}, OfferedCase{"SpecialOutputReaction[3][2]", 0xFE},
                    OfferedCase{"SpecialOutputReaction[5][1]", 0xF8}, OfferedCase{"SpecialOutputReaction[5][2]", 0xF9},
                    OfferedCase{"SpecialOutputReaction[1][1]", 0x00}, OfferedCase{"SpecialOutputReaction[6][2]", 0x00},
                    OfferedCase{"InputNotification[8][2]", 0xFF}, OfferedCase{"SpecialNotification[3][1]", 0xFF},
                    OfferedCase{"SpecialNotification[2][2]", 0x55}, OfferedCase{"SpecialNotification[4][1]", 0x00},
                    OfferedCase{"Flags", 0x3F}, OfferedCase{"ClipUserFlags", 0xFF},
                    OfferedCase{"ClipUnknownFlags", 0x7F}));

TEST(FieldCatalogue, TextRulesAreTheWindowsEntryRules)
{
    // One field's entry rule as the window enforces it.
    struct Rule {
        const char* name;
        TextCharacters characters;
        std::size_t requiredLength;
        const char* emptiedUnless; // "" none
        // The bit of the named switch field that must be set for the text to be kept.
        std::uint8_t mask;
    };
    const Rule rules[] = {
        {"SimPin", TextCharacters::Digits, 4, "", 0},
        {"SmsAccessCode", TextCharacters::Any, 4, "Flags", 0x20},
        {"UserNumber[1]", TextCharacters::PhoneNumber, 0, "", 0},
        {"UserNumber[2]", TextCharacters::Any, 0, "", 0},
        {"EnableCode[1]", TextCharacters::Any, 2, "Flags", 0x01},
        {"DisableCode[2]", TextCharacters::Any, 2, "Flags", 0x02},
        {"SmsCentre", TextCharacters::Any, 0, "", 0},
    };
    for (const Rule& rule : rules) {
        const FieldInfo* field = FindField(rule.name);
        ASSERT_NE(field, nullptr) << rule.name;
        EXPECT_EQ(field->characters, rule.characters) << rule.name;
        EXPECT_EQ(field->requiredLength, rule.requiredLength) << rule.name;
        // An empty emptiedUnless string in the table means the field has no such rule.
        EXPECT_EQ(field->emptiedUnless.has_value(), *rule.emptiedUnless != '\0') << rule.name;
        if (field->emptiedUnless) {
            EXPECT_EQ(field->emptiedUnless->field, rule.emptiedUnless) << rule.name;
            EXPECT_EQ(int(field->emptiedUnless->mask), int(rule.mask)) << rule.name;
        }
    }
}

// The bits that make the module inform a user, and whether by SMS: each edge's notification byte
// (an SMS and a CLIP bit per user), the periodic report, and the CLIP options that send the report
// or forward an unidentified SMS to user 1.
TEST(FieldCatalogue, BitsThatInformAUserNameTheUserAndWhetherBySms)
{
    // For example, mask 4 informing user 2 by SMS becomes the entry "4 2 SMS".
    std::map<std::string, std::set<std::string>> informing; // field: "mask user sms"
    for (const FieldInfo& field : FieldCatalogue()) {
        for (const FieldBit& bit : field.bits) {
            // Bits with user 0 inform nobody and are left out.
            if (bit.user != 0)
                informing[field.name].insert(std::to_string(bit.mask) + " " + std::to_string(bit.user)
                                             + (bit.sendsSms ? " SMS" : " call"));
        }
    }
    // Two bits per user, 1 to 4: the lower one for SMS and the higher one for a call.
    const std::set<std::string> notification{"1 1 SMS", "2 1 call", "4 2 SMS", "8 2 call",
                                             "16 3 SMS", "32 3 call", "64 4 SMS", "128 4 call"};
    // 8 inputs and 6 special entries, each with 2 edges, plus Flags, ClipUserFlags and
    // ClipUnknownFlags.
    EXPECT_EQ(informing.size(), 16u + 12u + 3u);
    for (int input = 1; input <= 8; ++input)
        for (int edge = 1; edge <= 2; ++edge)
            EXPECT_EQ(informing["InputNotification[" + std::to_string(input) + "][" + std::to_string(edge) + "]"], notification);
    for (int special = 1; special <= 6; ++special)
        for (int edge = 1; edge <= 2; ++edge)
            EXPECT_EQ(informing["SpecialNotification[" + std::to_string(special) + "][" + std::to_string(edge) + "]"],
                      notification);
    // In Flags only the report bit informs anyone: user 1, by SMS.
    EXPECT_EQ(informing["Flags"], std::set<std::string>{"16 1 SMS"});
    EXPECT_EQ(informing["ClipUserFlags"], (std::set<std::string>{"64 1 SMS", "128 1 SMS"}));
    EXPECT_EQ(informing["ClipUnknownFlags"], std::set<std::string>{"64 1 SMS"});
}

TEST(FieldCatalogue, InterlockedBitsAreTheCallAndPairGroups)
{
    // 0x15 is bits 0, 2 and 4, and 0x2A is bits 1, 3 and 5; at most one bit of each group may be
    // set.
    const std::vector<std::uint8_t> clip{0x15, 0x2A};     // on, off, toggle of output 1 and of output 2
    // 0x18 is bits 3 and 4, and 0x60 is bits 5 and 6.
    const std::vector<std::uint8_t> reaction{0x18, 0x60}; // on and off of output 1 and of output 2
    EXPECT_EQ(FindField("ClipUserFlags")->exclusiveBits, clip);
    EXPECT_EQ(FindField("ClipUnknownFlags")->exclusiveBits, clip);
    EXPECT_EQ(FindField("InputOutputReaction[1][2]")->exclusiveBits, reaction);
    EXPECT_EQ(FindField("SpecialOutputReaction[5][1]")->exclusiveBits, reaction);
    EXPECT_TRUE(FindField("Flags")->exclusiveBits.empty());
}

TEST(FieldCatalogue, PerEdgeFieldsNameTheirRowAndEdgeAsTheWindowDoes)
{
    // A field's name paired with the row and edge the window shows for it; a hidden field has both
    // empty.
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"InputOutputReaction[3][1]", {"Input 3 (-)", "Connecting to GND"}},
        {"InputText[4][2]", {"Input 4 (+)", "Disconnecting from +12V"}},
        {"InputNotification[8][1]", {"Input 8 (+)", "Connecting to +12V"}},
        {"SpecialOutputReaction[5][1]", {"Arm/Disarm input", "Disconnecting from GND"}},
        {"SpecialText[3][2]", {"HIJACK input", "Disconnecting from GND"}},
        {"SpecialNotification[2][1]", {"Output 2", "Enabled"}},
        {"SpecialText[1][2]", {"Output 1", "Disabled"}},
        {"SpecialText[4][1]", {"", ""}},
    };
    for (const auto& [name, place] : cases) {
        const FieldInfo* field = FindField(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->row, place.first) << name;
        EXPECT_EQ(field->edge, place.second) << name;
    }
}

// The window's captions are stated in parts; the place the tools print is made of them, so it
// reads as the window does (without the colon a label ends in there).
struct CaptionCase {
    // The groups, label, unit and resulting caption for one field.
    const char* name;
    std::vector<std::string> groups;
    const char* label;
    const char* unit;
    const char* caption;
};

// Prints only the field's name for each test case.
void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }

class FieldCaptions : public testing::TestWithParam<CaptionCase> {};

TEST_P(FieldCaptions, SplitIntoGroupsLabelAndUnit)
{
    const CaptionCase& c = GetParam();
    const FieldInfo* field = FindField(c.name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->groups, c.groups);
    EXPECT_EQ(field->label, c.label);
    EXPECT_EQ(field->unit, c.unit);
    // In most cases the caption is the groups and the label joined by " / ", with the label's
    // trailing colon dropped and the unit after a space: "Wyjście 2", "Disable output 2 after
    // time:" and "[s]" give "Wyjście 2 / Disable output 2 after time [s]".
    EXPECT_EQ(field->caption, c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, FieldCaptions,
    testing::Values(
        CaptionCase{"OutputOffTime[2]", {"Wyjście 2"}, "Disable output 2 after time:", "[s]",
                    "Wyjście 2 / Disable output 2 after time [s]"},
        CaptionCase{"InputText[3][1]", {"Input 3", "Connecting to GND"}, "SMS message text:", "",
                    "Input 3 / Connecting to GND / SMS message text"},
        CaptionCase{"SpecialNotification[1][2]", {"Confirmation of outputs reactions", "Output 1", "Disabled"},
                    "Send SMS if:", "", "Confirmation of outputs reactions / Output 1 / Disabled / Send SMS if"},
        CaptionCase{"ReactionTime[4]", {"Input 4"}, "Time of reaction [ x 0,1s]", "",
                    "Input 4 / Time of reaction [ x 0,1s]"},
        CaptionCase{"ReportPeriod", {"Periodic REPORT for USER 1"}, "Send report every", "[h]",
                    "Periodic REPORT for USER 1 / Send report every [h]"},
        CaptionCase{"SimPin", {}, "SIM PIN Code", "", "SIM PIN Code"},
        CaptionCase{"SmsCentre", {}, "SMS center no.", "", "SMS center no."},
        CaptionCase{"UserNumber[3]", {"User 3"}, "number:", "", "User 3 number"},
        CaptionCase{"UserNote[4].Name", {"User 4"}, "Name", "", "User 4 name"},
        CaptionCase{"ClipUnknownFlags", {"CLIP settings"}, "Clip from unknown user", "",
                    "CLIP settings / Clip from unknown user"},
        CaptionCase{"SpecialText[6][2]", {}, "", "", "special entry 6, edge 2: SMS text, not shown in the window"}));

TEST(FieldCatalogue, BoxesCarryTheirOwnCaptionsAndPlaces)
{
    // One bit of a field, identified by field name and mask, with the control, label, page and
    // caption expected for it.
    struct BoxCase {
        const char* field;
        std::uint8_t mask;
        const char* control;
        const char* label;
        const char* page;
        const char* caption;
    };
    const BoxCase cases[] = {
        {"Flags", 0x10, "ChBFlags_4", "Send report every", "Basic", "Periodic REPORT for USER 1 / Send report every"},
        {"Flags", 0x02, "ChBFlags_1", "Enable/Disable output 2 by SMS", "Outputs",
         "Wyjście 2 / Enable/Disable output 2 by SMS"},
        {"ClipUnknownFlags", 0x02, "ChBClipNotVerif1", "Enable output 2", "Basic",
         "CLIP settings / Clip from unknown user / Enable output 2"},
        {"ClipUserFlags", 0x80, "ChbClipVerif7", "Send unidentified SMS to USER 1", "Basic",
         "Unidentified SMS / Send unidentified SMS to USER 1"},
        {"ClipUnknownFlags", 0x80, "ChBClipNotVerif7", "ClipNotVerif7", "", "bit 7, not shown in the window"},
        {"SpecialOutputReaction[5][2]", 0x01, "CHB_funkcjaczaswy", "Switch ON \"exit time\" function", "Basic",
         "Additional / Switch ON \"exit time\" function"},
        {"SpecialOutputReaction[3][1]", 0x02, "ChBTimeOFFWy1", "Enable siren output    ", "", ""},
        {"InputOutputReaction[1][1]", 0x01, "ChBTimeRaport", "Delayed reaction for input     ", "", ""},
    };
    for (const BoxCase& c : cases) {
        // RequireField throws when the name is unknown, and Bit returns null for a mask the field
        // does not have.
        const FieldBit* bit = RequireField(c.field).Bit(c.mask);
        ASSERT_NE(bit, nullptr) << c.field << " " << int(c.mask);
        EXPECT_EQ(bit->control, c.control) << c.field;
        EXPECT_EQ(bit->label, c.label) << c.field;
        EXPECT_EQ(bit->page, c.page) << c.field;
        EXPECT_EQ(bit->caption, c.caption) << c.field;
    }
}

// The dialogs build their boxes from these lists; every reaction or notification field's bits
// are the dialog's boxes, but for the exit-time bit, which has its box on "Basic".
TEST(FieldCatalogue, DialogBoxesAreTheBitsOfEveryReactionAndNotificationField)
{
    // The expected order of the reaction dialog's boxes, as DialogBoxes lists them.
    const std::vector<std::string> reactionBoxes{"ChBNoActiv", "ChBONwy1IN", "ChBOFFwy1In", "ChBonWy2In",
                                                 "ChBOFFWY2iN", "ChBTimeOFFWy2", "ChBTimeOFFWy1", "ChBTimeRaport"};
    std::vector<std::string> names;
    std::uint8_t masks = 0;
    for (const FieldBit& box : DialogBoxes(FieldKind::OutputReaction)) {
        names.push_back(box.control);
        masks |= box.mask;
        EXPECT_FALSE(box.label.empty()) << box.control;
    }
    EXPECT_EQ(names, reactionBoxes);
    // Together the reaction boxes cover all eight bits.
    EXPECT_EQ(masks, 0xFF);
    EXPECT_EQ(DialogBoxes(FieldKind::Notification).size(), 8u);
    EXPECT_EQ(DialogBoxes(FieldKind::Notification)[3].control, "ChBUS2Clip");
    EXPECT_EQ(DialogBoxes(FieldKind::Notification)[3].mask, 0x08);
    // Flags has no dialog; its bits are boxes on the pages.
    EXPECT_TRUE(DialogBoxes(FieldKind::Flags).empty());

    for (const FieldInfo& field : FieldCatalogue()) {
        const std::span<const FieldBit> boxes = DialogBoxes(field.kind);
        // Kinds without a dialog have no boxes to match against.
        if (boxes.empty() || field.kind == FieldKind::Flags)
            continue;
        // The field must have exactly as many bits as its dialog has boxes, and each box's mask
        // must be one of them.
        ASSERT_EQ(field.bits.size(), boxes.size()) << field.name;
        for (const FieldBit& box : boxes) {
            const FieldBit* bit = field.Bit(box.mask);
            ASSERT_NE(bit, nullptr) << field.name;
            // A bit without a page is edited in the dialog and shares that box's control; the one
            // with a page has its own box.
            if (bit->page.empty()) {
                EXPECT_EQ(bit->control, box.control) << field.name;
            } else {
                EXPECT_EQ(field.name, "SpecialOutputReaction[5][2]");
            }
        }
    }
}

TEST(FieldCatalogue, ControlNamesLeadToTheirFieldsWhateverTheLetterCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"bb_confignumerwe3re1", "InputOutputReaction[3][1]"},
        {"BBConfigWorkSpecWe2Re1", "SpecialNotification[2][1]"},
        {"CHBCLIPNOTVERIF1", "ClipUnknownFlags"},
        {"ChBFlags_5", "Flags"},
        {"CHB_funkcjaczaswy", "SpecialOutputReaction[5][2]"},
        {"Muser4", "UserNote[4].Notes"},
        {"ETSpecSMS_We6_Re1", "SpecialText[6][1]"},
    };
    for (const auto& [control, field] : cases) {
        // The lookup ignores letter case, as the all-capitals and all-lower-case cases show.
        const FieldInfo* found = FieldOfControl(control);
        ASSERT_NE(found, nullptr) << control;
        EXPECT_EQ(found->name, field) << control;
    }
    // A dialog's box stands for a bit of many fields; labels, containers and buttons that edit
    // nothing are no field's.
    for (const char* other : {"ChBONwy1IN", "ChBUS1SMS", "Label43", "TabSheet4", "BB_ConfigNumerSpecWe1Re1",
                              "BBConfigWorkWe9Re1", "CBcentrum", ""})
        EXPECT_EQ(FieldOfControl(other), nullptr) << other;
    // Every control a field names must lead back to that same field.
    for (const FieldInfo& field : FieldCatalogue()) {
        if (!field.control.empty()) {
            EXPECT_EQ(FieldOfControl(field.control), &field) << field.name;
        }
    }
}

TEST(FieldCatalogue, RequiredFieldsAreFoundByNameAndNumbers)
{
    // RequireField puts the numbers into the name: ("InputText", 3, 2) finds "InputText[3][2]".
    EXPECT_EQ(RequireField("InputText", 3, 2).offset, FindField("InputText[3][2]")->offset);
    EXPECT_EQ(RequireField("UserNumber", 4).name, "UserNumber[4]");
    // A number out of range, or an unknown name, throws instead of returning null.
    EXPECT_THROW(RequireField("InputText", 9, 1), std::logic_error);
    EXPECT_THROW(RequireField("Pin"), std::logic_error);
    // The numbers a field carries are the ones in its name.
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.name.find('[') == std::string::npos || field.kind == FieldKind::Reserved)
            continue;
        // For example, "UserNote[3].Notes" with number 3 and no edge expects the prefix
        // "UserNote[3]".
        std::string expected = field.name.substr(0, field.name.find('[')) + "[" + std::to_string(field.number) + "]";
        if (field.edgeNumber != 0)
            expected += "[" + std::to_string(field.edgeNumber) + "]";
        EXPECT_TRUE(field.name.starts_with(expected)) << field.name;
    }
}

// What an option greys and empties: the output codes and the access code are emptied, the
// off-timers and the report period only greyed; the named labels go grey with them.
TEST(FieldCatalogue, OptionsGreyTheirFieldsAndNamedLabels)
{
    struct Governed {
        const char* name;
        std::uint8_t option;
        bool emptied;
        const char* label;
        const char* unit;
    };
    const Governed cases[] = {
        {"EnableCode[1]", 0x01, true, "Label43", ""}, {"DisableCode[2]", 0x02, true, "Label46", ""},
        {"OutputOffTime[1]", 0x04, false, "Label24", "Label47"}, {"OutputOffTime[2]", 0x08, false, "Label25", "Label48"},
        {"ReportPeriod", 0x10, false, "", ""}, {"SmsAccessCode", 0x20, true, "Label28", ""},
    };
    int governed = 0;
    // Counts every field in the catalogue that has a governing option.
    for (const FieldInfo& field : FieldCatalogue())
        governed += field.Governor().has_value();
    EXPECT_EQ(governed, 8); // the four codes, the two off-timers, the report period, the access code
    for (const Governed& c : cases) {
        const FieldInfo& field = RequireField(c.name);
        ASSERT_TRUE(field.Governor().has_value()) << c.name;
        // Every governor in these cases is a bit of Flags.
        EXPECT_EQ(*field.Governor(), (FieldSwitch{"Flags", c.option})) << c.name;
        // Only some governed fields are also emptied: the codes and the access code are, while the
        // off-timers and the report period are only greyed.
        EXPECT_EQ(field.emptiedUnless.has_value(), c.emptied) << c.name;
        EXPECT_EQ(field.labelControl, c.label) << c.name;
        EXPECT_EQ(field.unitControl, c.unit) << c.name;
    }
}

TEST(FieldCatalogue, PagesInTabOrder)
{
    std::vector<std::string_view> titles;
    // kWindowPages lists the pages in tab order.
    for (WindowPage page : kWindowPages)
        titles.push_back(PageTitle(page));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Basic", "Telephone numbers", "Inputs", "Special Inputs", "Outputs"}));
    for (const FieldInfo& field : FieldCatalogue()) {
        // Every field shown in the window must sit on one of these pages.
        if (field.Shown()) {
            EXPECT_NE(std::find(titles.begin(), titles.end(), field.page), titles.end()) << field.name;
        }
    }
}

} // namespace
} // namespace morvel
