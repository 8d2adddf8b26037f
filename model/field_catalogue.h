#pragma once

#include "model/settings_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The one list of the settings' fields: every field of the record and of the notes block, with
// the name `morvel dump` prints, where its bytes sit in its block and in the module image, how
// they are read, and where and with which control the window shows it. Every feature that names
// fields to the operator takes them from here.
namespace morvel {

enum class FieldBlock {
    Record, // TSettingsRecord
    Notes,  // TUserNotes
};

enum class FieldKind {
    Byte,           // a number 0..255
    ShortString,    // a length byte, then `capacity` Windows-1250 characters
    Code,           // two characters without a length byte; both bytes 0 is no code
    Flags,          // a bit set; every bit is named
    OutputReaction, // which outputs an edge switches (bit 7: inactive)
    Notification,   // which users an edge informs, by SMS and by CLIP call
    Reserved,       // no meaning; never reaches the module
};

// What edits the field in the window.
enum class FieldEditor {
    None,               // nothing: the value is carried through
    SpinEdit,           // `control`, range minimum..maximum
    Edit,               // `control`, at most maxLength characters (0: no limit)
    Memo,               // `control`, at most maxLength bytes
    CheckBoxes,         // one box per bit, named in FieldBit::control
    ReactionDialog,     // the output-reaction dialog, opened by the button `control`
    NotificationDialog, // the notification dialog, opened by the button `control`
};

// One bit of a flag, output-reaction or notification byte.
struct FieldBit {
    std::uint8_t mask;
    std::string meaning; // as the dump lists set bits: "output 1 on"
    std::string control; // the check box that shows it (in the window or in the field's dialog), "" none
    // Where the operator finds the bit when that is not the field's own place (the flag bytes'
    // boxes stand on several pages); both empty: the field's place. The caption is made of the
    // groups and the label (as FieldInfo's is); for a bit the window does not show, it says so.
    std::string page;
    std::string caption;
    // The window lets the operator set and clear the bit. A bit it does not offer keeps the value
    // it was loaded with when its box is hidden, and is stored as 0 when it has no box at all.
    bool offered = true;
    std::vector<std::string> groups; // the captions the box stands under, outermost first
    std::string label;               // the box's own caption, exactly as shown; "" none
    // The user (1 to 4) the module informs while the bit is set, by SMS, CLIP call or report;
    // 0 for a bit that informs nobody.
    int user = 0;
    // Informing that user means an SMS, which goes out through the SMS centre.
    bool sendsSms = false;
};

// Which characters the window lets the operator type into a text field.
enum class TextCharacters {
    Any,         // any character Windows-1250 holds
    Digits,      // the digits only
    PhoneNumber, // the digits and one sign, "+" or "-"
};

// One bit of another field, an option the field depends on.
struct FieldSwitch {
    std::string field;
    std::uint8_t mask = 0;

    bool operator==(const FieldSwitch&) const = default;
};

// A run of module image bytes.
struct ImageBytes {
    std::size_t offset;
    std::size_t size;
};

struct FieldInfo {
    std::string name;           // "UserNumber[2]", "InputOutputReaction[3][1]", "UserNote[1].Name"
    FieldBlock block;
    std::size_t offset;         // in its block
    std::size_t size;           // bytes in its block
    FieldKind kind;
    std::size_t capacity = 0;   // short strings: characters
    std::vector<FieldBit> bits; // flag, output-reaction and notification bytes, in listing order
    std::string noBitSet;       // what a byte without any set bit means: "none", "no output", "nobody"
    std::vector<ImageBytes> image; // the image bytes it occupies; none for reserved bytes and notes
    std::string page;           // the window's page; empty for a field the window does not show
    // Where on its page: the captions the field stands under, outermost first ({"Wyjście 1"},
    // {"Input 3", "Connecting to GND"}), the label that names it exactly as the window shows it,
    // colon included ("Disable output 1 after time:", or the column header over it), and the
    // unit behind it ("[s]").
    std::vector<std::string> groups;
    std::string label;
    std::string unit;
    // The label completes the group into one phrase ("User 2" and "number:" read "User 2 number").
    bool labelCompletesGroup = false;
    // Made of the above: the groups and the label without its colon, joined by " / ", then the
    // unit: "Wyjście 1 / Disable output 1 after time [s]". What diff, verify and the report print
    // under the page. A field the window does not show has a description instead.
    std::string caption;
    FieldEditor editor = FieldEditor::None;
    std::string control;        // object name of the control that edits it, "" none
    std::string buttonCaption;  // a dialog button's own caption: "Connecting to GND", "CLIP/SMS"
    // Object names of the label and the unit label, where an option greys them with the control.
    std::string labelControl;
    std::string unitControl;
    int minimum = 0;            // spin edits
    int maximum = 0;
    int maxLength = 0;          // edits (characters) and memos (bytes); 0: no limit
    TextCharacters characters = TextCharacters::Any; // edits
    // The length the window's check on leaving the edit asks for: the text is that long or empty.
    std::size_t requiredLength = 0;
    // The window empties the field and greys its control while this bit is clear.
    std::optional<FieldSwitch> emptiedUnless;
    // The window greys the control (keeping its value) while this bit is clear.
    std::optional<FieldSwitch> greyedUnless;
    // Bits of which the window lets at most one be set at a time, one mask per group.
    std::vector<std::uint8_t> exclusiveBits;
    // Per-edge fields the window shows: the row's label and the edge's caption there,
    // "Input 3 (-)" and "Connecting to GND".
    std::string row;
    std::string edge;
    // The numbers in the field's name: the input, special entry, output or user (1..), and the
    // edge (1, 2); 0 where the name has none.
    int number = 0;
    int edgeNumber = 0;

    bool Shown() const { return !page.empty(); }
    // The mask of the bits the window offers.
    std::uint8_t OfferedBits() const;
    // The bit of that mask, or null.
    const FieldBit* Bit(std::uint8_t mask) const;
    // The option without which the window greys the control: emptiedUnless or greyedUnless.
    std::optional<FieldSwitch> Governor() const;
};

// The window's pages, in the order of their tabs.
enum class WindowPage {
    Basic,
    Numbers,
    Inputs,
    Special,
    Outputs,
};
inline constexpr WindowPage kWindowPages[] = {WindowPage::Basic, WindowPage::Numbers, WindowPage::Inputs,
                                              WindowPage::Special, WindowPage::Outputs};
// The page's title, as its tab and FieldInfo::page give it.
std::string_view PageTitle(WindowPage page);

// Every field, the record's first, each block in offset order: together they cover each byte of
// the record and of the notes block exactly once.
std::span<const FieldInfo> FieldCatalogue();

// The field of that name, or null.
const FieldInfo* FindField(std::string_view name);
// The field of that name: "SimPin", or name[first] and name[first][second] ("InputText", 3, 1).
// A name the catalogue does not hold is a fault of the program: throws std::logic_error.
const FieldInfo& RequireField(std::string_view name);
const FieldInfo& RequireField(std::string_view name, int first, int second = 0);
// The field whose control, or one of whose bits' boxes, has that object name, letter case
// ignored; null for any other name.
const FieldInfo* FieldOfControl(std::string_view controlName);
// The boxes of the dialog that edits a byte of that kind (FieldKind::OutputReaction or
// FieldKind::Notification), one per bit, with their names and captions; empty for other kinds.
std::span<const FieldBit> DialogBoxes(FieldKind kind);
// The field a byte of the record or the notes block belongs to (never null inside the block).
const FieldInfo* FieldAt(FieldBlock block, std::size_t offset);
// The field whose value an image byte carries, or null for a byte no field covers.
const FieldInfo* ImageFieldAt(std::size_t imageOffset);
// What an image byte that no field covers is: "header", "checksum", "always zero".
std::string_view ImageByteRole(std::size_t imageOffset);

// The bytes of the block the field lives in.
std::span<const std::uint8_t> BlockBytes(FieldBlock block, const TSettingsRecord& record, const TUserNotes& notes);
// The field's own bytes in its block.
std::span<const std::uint8_t> FieldBytes(const FieldInfo& field, const TSettingsRecord& record, const TUserNotes& notes);

// The bytes of a short string that make its value (the length byte and the characters it
// counts); the rest is its stale tail. Every byte for the other kinds.
std::size_t ValueBytes(const FieldInfo& field, std::span<const std::uint8_t> fieldBytes);

} // namespace morvel
