#include "dialogs/output_reaction_dialog.h"

#include "dialogs/dialog_boxes.h"
#include "dialogs/dialog_buttons.h"
#include "model/field_catalogue.h"
#include "model/record_offsets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>

namespace morvel {

namespace {

// Bits of the output-reaction byte, one per box.
using record_offset::kReactionInactive;
using record_offset::kReactionOutput2Off;
using record_offset::kReactionOutput2On;
using record_offset::kReactionOutput1Off;
using record_offset::kReactionOutput1On;
using record_offset::kReactionImmobiliser;
using record_offset::kReactionSiren;
using record_offset::kReactionDelayed;

// Usual size of the window; it grows where the desktop's font needs it.
constexpr QSize kUsualReactionSize(375, 243);
// The output options sit a little to the right of "Inactive options", which governs them.
constexpr int kOutputIndent = 8;

} // namespace

TFconfigNumberWeRe::TFconfigNumberWeRe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FconfigNumberWeRe"));

    const auto newBox = [this](std::uint8_t mask) { return boxes_[mask] = NewDialogBox(this, FieldKind::OutputReaction, mask); };
    chBNoActiv_ = newBox(kReactionInactive);
    chBONwy1IN_ = newBox(kReactionOutput1On);
    chBOFFwy1In_ = newBox(kReactionOutput1Off);
    chBonWy2In_ = newBox(kReactionOutput2On);
    chBOFFWY2iN_ = newBox(kReactionOutput2Off);
    chBTimeRaport_ = newBox(kReactionDelayed);
    chBTimeOFFWy1_ = newBox(kReactionSiren);
    chBTimeOFFWy2_ = newBox(kReactionImmobiliser);
    bitBtn1_ = NewOkButton(this);
    bitBtn2_ = NewCancelButton(this);

    auto* outputs = new QVBoxLayout;
    outputs->setContentsMargins(kOutputIndent, 0, 0, 0);
    for (QCheckBox* box : {chBONwy1IN_, chBOFFwy1In_, chBonWy2In_, chBOFFWY2iN_})
        outputs->addWidget(box);

    auto* left = new QVBoxLayout;
    left->addWidget(chBNoActiv_);
    left->addSpacing(chBNoActiv_->sizeHint().height() / 2);
    left->addLayout(outputs);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addSpacing(chBNoActiv_->sizeHint().height());
    for (QCheckBox* box : {chBTimeRaport_, chBTimeOFFWy1_, chBTimeOFFWy2_})
        right->addWidget(box);
    right->addStretch();

    auto* options = new QHBoxLayout;
    options->addLayout(left);
    options->addSpacing(2 * kOutputIndent);
    options->addLayout(right);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(options, 1);
    whole->addLayout(CancelAndOkRow(*bitBtn2_, *bitBtn1_));

    setTabOrder(chBNoActiv_, chBTimeRaport_);
    setTabOrder(chBTimeRaport_, chBTimeOFFWy1_);
    setTabOrder(chBTimeOFFWy1_, chBTimeOFFWy2_);
    setTabOrder(chBTimeOFFWy2_, chBONwy1IN_);
    setTabOrder(chBONwy1IN_, chBOFFwy1In_);
    setTabOrder(chBOFFwy1In_, chBonWy2In_);
    setTabOrder(chBonWy2In_, chBOFFWY2iN_);
    setTabOrder(chBOFFWY2iN_, bitBtn1_);
    setTabOrder(bitBtn1_, bitBtn2_);

    resize(sizeHint().expandedTo(kUsualReactionSize));

    // The pairs are the bits of which the catalogue lets at most one be set, per output.
    for (std::uint8_t group : RequireField("InputOutputReaction", 1, 1).exclusiveBits) {
        const auto first = static_cast<std::uint8_t>(group & -group);
        pairs_.push_back({&Box(first), &Box(static_cast<std::uint8_t>(group & ~first))});
    }

    // toggled fires exactly when a tick changes, whether the operator clicks or code sets it.
    connect(chBNoActiv_, &QCheckBox::toggled, this, [this] { ChBNoActivClick(); });
    for (const auto& [first, second] : pairs_) {
        connect(first, &QCheckBox::toggled, this, [this, first, second] { PairRule(*first, *second); });
        connect(second, &QCheckBox::toggled, this, [this, first, second] { PairRule(*second, *first); });
    }
}

QCheckBox& TFconfigNumberWeRe::Box(std::uint8_t mask) const
{
    const auto found = boxes_.find(mask);
    if (found == boxes_.end())
        throw std::logic_error("The output-reaction dialog has no box for the bit " + std::to_string(mask));
    return *found->second;
}

void TFconfigNumberWeRe::LoadByte(std::uint8_t reaction)
{
    chBNoActiv_->setChecked(reaction & kReactionInactive);
    chBOFFWY2iN_->setChecked(reaction & kReactionOutput2Off);
    chBonWy2In_->setChecked(reaction & kReactionOutput2On);
    chBOFFwy1In_->setChecked(reaction & kReactionOutput1Off);
    chBONwy1IN_->setChecked(reaction & kReactionOutput1On);
    chBTimeOFFWy2_->setChecked(reaction & kReactionImmobiliser);
    chBTimeOFFWy1_->setChecked(reaction & kReactionSiren);
    chBTimeRaport_->setChecked(reaction & kReactionDelayed);
}

std::uint8_t TFconfigNumberWeRe::ByteToStore() const
{
    if (chBNoActiv_->isChecked())
        return kReactionInactive;
    const std::pair<const QCheckBox*, std::uint8_t> boxes[] = {
        {chBOFFWY2iN_, kReactionOutput2Off}, {chBonWy2In_, kReactionOutput2On},
        {chBOFFwy1In_, kReactionOutput1Off}, {chBONwy1IN_, kReactionOutput1On},
        {chBTimeOFFWy2_, kReactionImmobiliser}, {chBTimeOFFWy1_, kReactionSiren},
        {chBTimeRaport_, kReactionDelayed},
    };
    std::uint8_t reaction = 0;
    for (const auto& [box, bit] : boxes) {
        if (box->isChecked())
            reaction |= bit;
    }
    // An edge that does nothing is stored as inactive, never as 0.
    return reaction == 0 ? kReactionInactive : reaction;
}

// "Inactive options" greys every other option; ticking it clears them, except the delayed
// reaction, which keeps its tick. The pair rules keep still meanwhile (FBusy).
void TFconfigNumberWeRe::ChBNoActivClick()
{
    FBusy = true;
    if (chBNoActiv_->isChecked()) {
        for (QCheckBox* box : {chBONwy1IN_, chBOFFwy1In_, chBonWy2In_, chBOFFWY2iN_, chBTimeOFFWy1_, chBTimeOFFWy2_})
            box->setChecked(false);
    }
    FBusy = false;
    RefreshEnabledStates();
}

// Of an output's "Enable" and "Disable" only one can be chosen: ticking one clears the other.
void TFconfigNumberWeRe::PairRule(QCheckBox& member, QCheckBox& partner)
{
    if (FBusy)
        return;
    if (member.isChecked())
        partner.setChecked(false);
    RefreshEnabledStates();
}

// The enabled states follow from the ticks alone: with "Inactive options" ticked every other
// option is greyed; otherwise an output option is greyed while its partner is ticked. Deriving
// them from the ticks, rather than from the order in which ticks changed, keeps a byte that
// holds bit 7 together with both bits of a pair (0x98) from leaving an option clickable under
// "Inactive options", and keeps the partner of a ticked option greyed when "Inactive options"
// is unticked again.
void TFconfigNumberWeRe::RefreshEnabledStates()
{
    const bool active = !chBNoActiv_->isChecked();
    for (QCheckBox* box : {chBTimeRaport_, chBTimeOFFWy1_, chBTimeOFFWy2_})
        box->setEnabled(active);
    for (const auto& [first, second] : pairs_) {
        first->setEnabled(active && !second->isChecked());
        second->setEnabled(active && !first->isChecked());
    }
}

// Fits the window to what this opening shows, before it is centred over its parent: never smaller than the contents need, so no
// caption is cut, and back to the usual size when the contents shrink again.
void TFconfigNumberWeRe::setVisible(bool visible)
{
    if (visible) {
        layout()->activate(); // takes this opening's captions into the minimum size
        resize(sizeHint().expandedTo(kUsualReactionSize));
    }
    QDialog::setVisible(visible);
}

} // namespace morvel
