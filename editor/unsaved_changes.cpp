/*
 * Implements the window's three questions as modal QMessageBox warnings run with exec(). Each box
 * gets its buttons through AddButton, so every button carries an object name. The answer is read
 * back by comparing clickedButton() with those buttons. In every box, Escape maps to the button
 * that changes nothing: Cancel or Keep programming. Enter picks Save in the first box and the
 * non-destructive button in the other two.
 */
#include "editor/unsaved_changes.h"

#include "editor/window_texts.h"
#include "fields/utf8_text.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace morvel {

namespace {

// The role decides where the button sits and how the box treats it. The object name lets tests
// find it.
QPushButton* AddButton(QMessageBox& box, const char* name, const char* caption, QMessageBox::ButtonRole role)
{
    QPushButton* button = box.addButton(Text(caption), role);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

UnsavedChoice ModalWindowQuestions::AskToSaveChanges(QWidget* parent, const QString& settings)
{
    QMessageBox box(QMessageBox::Warning, Text(window_text::kQuestionCaption),
                    Text(window_text::kSaveChangesQuestion).arg(settings), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("SaveChangesQuestion"));
    box.setInformativeText(Text(window_text::kSaveChangesDetail));
    QPushButton* save = AddButton(box, "SaveChanges", window_text::kSaveButton, QMessageBox::AcceptRole);
    QPushButton* discard = AddButton(box, "DiscardChanges", window_text::kDiscardButton, QMessageBox::DestructiveRole);
    QPushButton* cancel = AddButton(box, "CancelChanges", window_text::kCancelButton, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    // exec() blocks until a button is clicked or Escape closes the box.
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChoice::Save;
    if (box.clickedButton() == discard)
        return UnsavedChoice::Discard;
    // Cancel, Escape and any other way of closing the box all count as Cancel.
    return UnsavedChoice::Cancel;
}

bool ModalWindowQuestions::AskToAbandonProgramming(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, Text(window_text::kQuestionCaption),
                    Text(window_text::kProgrammingGoesOn), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("AbandonProgrammingQuestion"));
    box.setInformativeText(Text(window_text::kProgrammingGoesOnDetail));
    QPushButton* close = AddButton(box, "CloseAnyway", window_text::kCloseAnywayButton, QMessageBox::DestructiveRole);
    QPushButton* keep = AddButton(box, "KeepProgramming", window_text::kKeepProgrammingButton, QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    // Only CloseAnyway answers true; Escape and Keep programming both keep the window open.
    return box.clickedButton() == close;
}

WarningsChoice ModalWindowQuestions::AskToProgramDespiteWarnings(QWidget* parent, const QStringList& findings)
{
    QMessageBox box(QMessageBox::Warning, Text(window_text::kQuestionCaption),
                    Text(window_text::kWarningsBeforeProgramming), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("ProgrammingWarnings"));
    QStringList lines;
    // Each finding becomes a bulleted line, e.g. two findings give "• a" and "• b" on two lines.
    // With no findings, the detail text is empty.
    for (const QString& finding : findings)
        lines << QStringLiteral("\u2022 ") + finding;
    box.setInformativeText(lines.join(u'\n'));
    QPushButton* program = AddButton(box, "ProgramAnyway", window_text::kProgramAnywayButton, QMessageBox::AcceptRole);
    QPushButton* cancel = AddButton(box, "CancelProgramming", window_text::kCancelButton, QMessageBox::RejectRole);
    // The check box is parented to the box and handed to it with setCheckBox, so it lives exactly
    // as long as the box.
    auto* stopAsking = new QCheckBox(Text(window_text::kStopAskingWarnings), &box);
    stopAsking->setObjectName(QStringLiteral("StopAskingWarnings"));
    box.setCheckBox(stopAsking);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    const bool programAnyway = box.clickedButton() == program;
    // Not asking again means programming without asking, so only "Program anyway" can say it.
    return {programAnyway, programAnyway && stopAsking->isChecked()};
}

} // namespace morvel
