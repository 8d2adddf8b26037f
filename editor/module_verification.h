#pragma once

#include "fields/settings_comparison.h"
#include "link/module_link.h"
#include "model/settings_file.h"
#include "model/settings_record.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace morvel {

class FieldControls;
class SettingsFileDialogs;
class VerificationDialog;

// The window's "Tools" menu: "Verify module" reads the module back and compares it with the
// settings the editor shows, "Compare with file ..." compares the editor with a settings file,
// and "Verify after programming" follows every successful programming run with a verification
// of what it sent. None of them changes the shared record, the image or a control: they store
// the controls into copies, and the module's image is only compared.
class ModuleVerification final : public QObject {
    Q_OBJECT
public:
    struct Context {
        QWidget& window;              // the dialogs' parent
        const FieldControls& controls; // the editor's controls
        const SettingsModel& model;   // copied, never changed
        ModuleLink& link; // its information list takes the verification's lines
        SettingsFileDialogs& files;
        std::function<QString()> portName;
        std::function<void(const QString& file, const FileError& error)> showRefusedFile;
        // Before a read-back starts (after programming or not); false keeps it from starting.
        std::function<bool(bool afterProgramming)> starting = nullptr;
        // When it has concluded: the verdict's line, the differences, and the module's image
        // when it could be read.
        std::function<void(bool afterProgramming, RunEnd end, const QString& line,
                           const std::vector<FieldDifference>& differences, const TEepromImage* module)>
            concluded = nullptr;
    };

    explicit ModuleVerification(Context context);
    ~ModuleVerification() override;

    // Puts the "Tools" menu into the bar in front of `before` (the "Help" menu).
    void InsertMenu(QMenuBar& bar, QAction* before);

    void VerifyModule();
    // Verifies the module against other settings than the editor's (a job of the history).
    void VerifyAgainst(const TSettingsRecord& settings);
    void CompareWithFile();
    // Every run's end, from the window's link hooks; `text` is the failure's text, if any.
    void OnRunEnded(RunEnd end, const QString& text);

    bool VerifyAfterProgramming() const;
    // The line the last verification ended with, when it was about these settings (the image
    // they encode to is the one it compared); nothing otherwise.
    std::optional<QString> VerdictFor(const TSettingsRecord& settings) const;
    const VerificationDialog& Report() const { return *report_; }

private:
    // What a read-back in progress is compared with when it ends.
    enum class Waiting { Nothing, EditorSettings, ProgrammedSettings };

    void StartReadBack(const TEepromImage& expected, Waiting purpose);
    void Conclude(RunEnd end, const QString& failure);
    void Append(const QString& line);
    // Appends the line a verification ends with and keeps it as its verdict.
    void AppendVerdict(const QString& line);

    Context context_;
    QAction* verifyAfterProgramming_ = nullptr;
    VerificationDialog* report_;
    Waiting waiting_ = Waiting::Nothing;
    TEepromImage expected_;
    struct Verdict {
        TEepromImage compared;
        QString line;
    };
    std::optional<Verdict> lastVerdict_;
};

} // namespace morvel
