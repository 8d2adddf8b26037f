#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace morvel {

enum class UnsavedChoice { Save, Discard, Cancel };

struct WarningsChoice {
    bool program = false;    // "Program anyway"
    bool stopAsking = false; // the box "Do not ask again" was ticked
};

// The questions the window asks before it loses the operator's work, behind an interface so
// that window tests answer them without a modal box.
class WindowQuestions {
public:
    virtual ~WindowQuestions() = default;
    // The editor holds unsaved changes of `settings` ("kowalski.orv", "the settings read from
    // ttyUSB0") and the operator is about to replace or close them.
    virtual UnsavedChoice AskToSaveChanges(QWidget* parent, const QString& settings) = 0;
    // The window is to close while a programming run goes on: true closes it anyway.
    virtual bool AskToAbandonProgramming(QWidget* parent) = 0;
    // What the checks before programming found, one sentence each.
    virtual WarningsChoice AskToProgramDespiteWarnings(QWidget* parent, const QStringList& findings) = 0;
};

// The real questions: modal message boxes whose buttons carry object names (SaveChanges,
// DiscardChanges, CancelChanges; CloseAnyway, KeepProgramming; ProgramAnyway, CancelProgramming
// and the box StopAskingWarnings), so that tests can drive them as the operator does.
class ModalWindowQuestions final : public WindowQuestions {
public:
    UnsavedChoice AskToSaveChanges(QWidget* parent, const QString& settings) override;
    bool AskToAbandonProgramming(QWidget* parent) override;
    WarningsChoice AskToProgramDespiteWarnings(QWidget* parent, const QStringList& findings) override;
};

} // namespace morvel
