#pragma once

#include "link/wire_trace.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QListWidget;
class QWidget;

namespace morvel {

class MessageBoxes;

// The save dialog of "Save log ..." and "Save trace of the last run ...", behind an interface so
// that window tests choose without a modal dialog.
class TextFileDialog {
public:
    virtual ~TextFileDialog() = default;
    // Nothing when the operator cancels.
    virtual std::optional<QString> ChooseTextFile(QWidget* parent, const QString& title,
                                                  const QString& proposedName) = 0;
};

// The real dialog: text files or all files, default extension "txt"; it asks before it
// replaces a file.
class QtTextFileDialog final : public TextFileDialog {
public:
    std::optional<QString> ChooseTextFile(QWidget* parent, const QString& title, const QString& proposedName) override;
};

// The wire trace of the last run the operator started, as `morvel --trace` prints it, the SIM
// PIN and the SMS access code masked. A programming run and the verification that follows it
// make one trace.
class RunTrace {
public:
    RunTrace();
    // Starts a new trace; what the previous run left goes.
    void Begin();
    // Where the port writes the lines of the trace going on.
    WireTrace& Trace() { return *trace_; }
    const QStringList& Lines() const { return lines_; }

private:
    QStringList lines_;
    std::unique_ptr<WireTrace> trace_;
};

// What the operator can do with the information list: its context menu copies the selected
// lines ("Copy", also Ctrl+C) or all of them ("Copy all") to the clipboard and saves them with
// the time of each ("Save log ..."); "Save trace of the last run ..." writes the run's trace.
class LogActions final : public QObject {
    Q_OBJECT
public:
    LogActions(QListWidget& list, const RunTrace& trace, MessageBoxes& boxes, QWidget& window);

    void UseFileDialog(TextFileDialog& dialog) { dialog_ = &dialog; }

    void CopySelected();
    void CopyAll();
    void SaveLog();
    void SaveTrace();

    // Each line of the list with the time it was written: "2026-12-13 14:02:07  Rozpoczęcie
    // programowania.".
    QString LogText() const;

    // The time a line of the list was written, kept with the line for LogText.
    static void StampLine(QListWidget& list, int row);

private:
    void WriteText(const QString& title, const QString& proposedName, const QString& text);

    QListWidget& list_;
    const RunTrace& trace_;
    MessageBoxes& boxes_;
    QWidget& window_;
    QtTextFileDialog ownDialog_;
    TextFileDialog* dialog_ = &ownDialog_;
};

} // namespace morvel
