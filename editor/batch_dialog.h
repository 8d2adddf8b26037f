#pragma once

#include "batch/batch_run.h"
#include "history/job.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace morvel {

class HistoryAccess;

// "Tools / Batch programming ...": a template (the editor's settings unless a file is chosen) and
// a table of cars, the rows with their states, Start and Stop, the prompt for the next module and
// the summary. The units are run by the same BatchRun as `morvel batch`; the dialog only shows
// its news and passes the operator's answers. Shown without blocking, so the window's event loop
// runs the batch.
class BatchDialog final : public QDialog, private batch::BatchHost {
    Q_OBJECT
public:
    struct Context {
        std::function<history::Settings()> editorSettings;
        std::function<QString()> portName;
        std::function<void()> releasePort; // the window's own link lets go of the port
        std::function<bool()> windowBusy;  // a run of the window goes on
        HistoryAccess* history = nullptr;  // null: nothing recorded
    };

    BatchDialog(QWidget* parent, Context context);
    ~BatchDialog() override;

    // Fills in the files, as the Browse buttons do (and the tests).
    void SetTemplateFile(const QString& file);
    void SetTable(const QString& file);
    void SetOutFolder(const QString& folder);
    void SetReportsFolder(const QString& folder);
    void SetNameColumn(const QString& column);
    void SetAutomatic(bool on);

    void Start();
    void Stop();
    void ModuleConnected();

    bool Running() const { return run_ && run_->Running(); }
    QString Prompt() const;
    QString Summary() const;
    const QTableWidget& Rows() const { return *rows_; }

private:
    void BuildLayout();
    void ReadHeader();
    void ShowRows(const batch::BatchPlan& plan);
    void UpdateButtons();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    // BatchHost
    void LinkLine(const QString& line, bool replacesProgress) override;
    void UnitNext(std::size_t index, const QString& announcement) override;
    void Waiting(std::size_t index, batch::WaitingFor what) override;
    void UnitChanged(std::size_t index) override;
    void Finished(const batch::BatchSummary& summary) override;

    Context context_;
    QLineEdit* template_;
    QLineEdit* table_;
    QLineEdit* out_;
    QComboBox* nameColumn_;
    QLineEdit* reports_;
    QCheckBox* automatic_;
    QCheckBox* keepGoing_;
    QCheckBox* replace_;
    QTableWidget* rows_;
    QLabel* prompt_;
    QLabel* progress_;
    QLabel* summary_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* connected_;
    QPushButton* close_;
    std::unique_ptr<batch::BatchRun> run_;
    QString announcement_;
};

} // namespace morvel
