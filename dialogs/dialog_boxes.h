#pragma once

#include "model/field_catalogue.h"

#include <cstdint>

class QCheckBox;
class QWidget;

namespace morvel {

// The box of one bit of the byte a dialog edits (`kind`: FieldKind::OutputReaction or
// FieldKind::Notification), named and captioned as the catalogue lists the dialog's boxes. A
// hidden box keeps its place, so that the others do not move between openings.
QCheckBox* NewDialogBox(QWidget* parent, FieldKind kind, std::uint8_t mask);

} // namespace morvel
