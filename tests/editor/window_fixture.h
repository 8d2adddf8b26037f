#pragma once

// A main window with its services replaced where a test must not block or touch the machine:
// message boxes are recorded, file names are chosen in advance, the port list is given.

#include "editor/main_window.h"
#include "editor/message_boxes.h"
#include "editor/report_export.h"
#include "editor/required_control.h"
#include "editor/settings_file_dialogs.h"
#include "link/serial_port.h"
#include "model/settings_file.h"
#include "model/settings_record.h"
#include "model/start_up_settings.h"
#include "window_services.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvel::window_test {

// Lines of the information list the tests wait for.
inline const QString kProgrammingDone = QString::fromUtf8("Programowanie zakończone pomyślnie.");
inline const QString kReadDone = QStringLiteral("zaladowane ustawienia z eprom");
inline const QString kNoAnswer = QStringLiteral("No answer from module    ");
inline const QString kStoppedProgramming = QStringLiteral(
    "Programming stopped by the operator: the module holds a mix of old and new settings. Program it again.");

class RecordingBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString caption, text, detail;
    };
    void Show(QWidget*, const QString& caption, const QString& text, const QString& detail) override
    {
        shown.push_back({caption, text, detail});
    }
    // A question is recorded like a box and answered with the next prepared answer, No when
    // none is left.
    bool Ask(QWidget*, const QString& caption, const QString& text, const QString& detail) override
    {
        shown.push_back({caption, text, detail});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<Shown> shown;
    std::vector<bool> answers;
};

// Answers each dialog with the next prepared name, or a cancel when none is left.
class ScriptedFileDialogs final : public SettingsFileDialogs {
public:
    void SetStartFolder(const QString& folder) override { startFolder = folder; }
    QString startFolder;  // where the real dialogs would open
    std::optional<QString> ChooseFileToLoad(QWidget*) override { return Next(toLoad); }
    std::optional<QString> ChooseFileToCompare(QWidget*) override { return Next(toLoad); }
    std::optional<QString> ChooseFileToSave(QWidget*, const QString& proposedName) override
    {
        proposals.push_back(proposedName);
        return Next(toSave);
    }
    std::vector<QString> toLoad, toSave;
    std::vector<QString> proposals;  // what each save dialog proposed

private:
    static std::optional<QString> Next(std::vector<QString>& names)
    {
        if (names.empty())
            return std::nullopt;
        QString name = names.front();
        names.erase(names.begin());
        return name;
    }
};

// Answers the report dialog with a prepared choice, or a cancel.
class ScriptedReportDialog final : public ReportFileDialog {
public:
    std::optional<ReportChoice> ChooseReportFile(QWidget*, const QString& proposedName) override
    {
        proposals.push_back(proposedName);
        return choice;
    }
    std::optional<ReportChoice> choice;
    std::vector<QString> proposals;
};

// Writes a settings file as the window saves it right after start-up, with `change` applied,
// and returns its path.
inline QString WriteStartUpSettings(const QString& path,
                                    const std::function<void(SettingsModel&)>& change = [](SettingsModel&) {})
{
    SettingsModel file;
    ApplyStartUpSettings(file.record);
    change(file);
    EXPECT_EQ(WriteSettingsFile(file.record, file.notes, QFile::encodeName(path).toStdString()), std::nullopt);
    return path;
}

struct WindowUnderTest {
    // `ports` is what the port list gives; a test may change it while the window is open.
    explicit WindowUnderTest(QStringList portNames = {}, std::chrono::milliseconds timeout = std::chrono::seconds(6))
        : ports(DescribeNames(portNames)), timeout(timeout), window(NewWindow())
    {
    }

    // The program ends and starts again: a new window over fresh settings, with what the
    // first one remembered.
    void Restart()
    {
        window.reset();
        model = SettingsModel{};
        window = NewWindow();
    }

    template <typename Control>
    Control& Get(const QString& name) const
    {
        return RequireControl<Control>(*window, name);
    }

    SettingsModel model;
    RecordingBoxes boxes;
    ScriptedFileDialogs files;
    SerialModulePort port;
    PortDescriptions ports;
    std::chrono::milliseconds timeout;
    ScriptedQuestions questions;
    IsolatedSettings memory;
    std::unique_ptr<TGlownaF> window;

private:
    std::unique_ptr<TGlownaF> NewWindow()
    {
        return std::make_unique<TGlownaF>(model, WindowServices{boxes, files, port, [this] { return ports; }, timeout,
                                                                questions, memory.settings});
    }
};

} // namespace morvel::window_test
