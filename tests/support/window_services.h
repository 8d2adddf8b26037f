#pragma once

// What a test gives a main window besides its message boxes, file dialogs and port: settings of
// its own, so that no test sees the machine's settings or another test's, and questions answered
// in advance instead of modal boxes.

#include "editor/unsaved_changes.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>

namespace morvel {

// A settings file in a temporary folder of its own, removed with it. Two windows made one after
// the other over the same IsolatedSettings are two sessions of one operator.
struct IsolatedSettings {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("morvel-loader.conf")), QSettings::IniFormat};
};

// Answers each question with the next prepared answer and notes what was asked. Without a
// prepared answer the operator discards unsaved changes, keeps a programming run going and
// programs despite warnings.
class ScriptedQuestions final : public WindowQuestions {
public:
    UnsavedChoice AskToSaveChanges(QWidget*, const QString& settings) override
    {
        asked << QStringLiteral("save changes to ") + settings;
        return Next(unsaved, UnsavedChoice::Discard);
    }
    bool AskToAbandonProgramming(QWidget*) override
    {
        asked << QStringLiteral("abandon programming");
        return Next(abandon, false);
    }
    WarningsChoice AskToProgramDespiteWarnings(QWidget*, const QStringList& findings) override
    {
        asked << QStringLiteral("warnings: ") + findings.join(QStringLiteral(" | "));
        return Next(warnings, WarningsChoice{true, false});
    }

    std::deque<UnsavedChoice> unsaved;
    std::deque<bool> abandon;
    std::deque<WarningsChoice> warnings;
    QStringList asked;

private:
    template <typename Answer>
    static Answer Next(std::deque<Answer>& answers, Answer otherwise)
    {
        if (answers.empty())
            return otherwise;
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace morvel
