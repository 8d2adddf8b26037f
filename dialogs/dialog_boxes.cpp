/*
 * Builds the check box for one bit of a dialog's byte, captioned and named from the catalogue's
 * entry for that bit.
 */
#include "dialogs/dialog_boxes.h"

#include <QCheckBox>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace morvel {

QCheckBox* NewDialogBox(QWidget* parent, FieldKind kind, std::uint8_t mask)
{
    const auto boxes = DialogBoxes(kind);
    // The first entry whose mask equals the bit is used; a bit the catalogue does not list for
    // this kind throws rather than giving an uncaptioned box.
    const auto bit = std::find_if(boxes.begin(), boxes.end(), [mask](const FieldBit& b) { return b.mask == mask; });
    if (bit == boxes.end())
        throw std::logic_error("The dialog has no box for the bit " + std::to_string(mask));
    auto* box = new QCheckBox(QString::fromStdString(bit->label), parent);
    box->setObjectName(QString::fromStdString(bit->control));
    QSizePolicy policy = box->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    box->setSizePolicy(policy);
    return box;
}

} // namespace morvel
