#pragma once

#include "history/job.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace morvel {

class HistoryAccess;
class MessageBoxes;

// The jobs of a search as rows: time, kind, outcome, user 1's name and number, file, port.
class JobTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Where the rows come from: the next `pageSize` older jobs of the search after those listed.
    using Pages = std::function<std::vector<history::Job>(qint64 olderThan, int pageSize)>;
    // Lists the first page; the view asks for the next ones as it scrolls to the end.
    void SetSearch(Pages pages);
    const history::Job* JobAt(int row) const;

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int kPageSize = 200;

private:
    Pages pages_;
    std::vector<history::Job> jobs_;
    bool more_ = false;
};

// "Tools / History ...": a search box whose list follows as the operator types, the job's
// fields and differences beside it (the codes masked unless a box is ticked), and what can be
// done with a job's settings. The settings a job sent are its settings; a read's are what it read.
class HistoryWindow final : public QWidget {
    Q_OBJECT
public:
    // What the main window does with a job's settings.
    struct Actions {
        std::function<void(const history::Job&, const history::Settings&)> openInEditor;
        std::function<void(const history::Job&, const history::Settings&)> compareWithEditor;
        std::function<void(const history::Job&, const history::Settings&)> verifyModule;
        std::function<void(const history::Job&, const history::Settings&)> exportReport;
    };

    HistoryWindow(HistoryAccess& history, MessageBoxes& boxes, Actions actions, QWidget* parent);

    // Searches again (the list follows the search box by itself, a moment after each key).
    void Refresh();
    const JobTableModel& Model() const { return model_; }
    // The job shown in the detail pane, if any.
    const std::optional<history::Job>& ShownJob() const { return shown_; }
    bool CodesShown() const;

private:
    void ShowCount();
    void ShowSelectedJob();
    void ShowDetail();
    void Act(const std::function<void(const history::Job&, const history::Settings&)>& action);
    void DeleteJob();

    HistoryAccess& history_;
    MessageBoxes& boxes_;
    Actions actions_;
    JobTableModel model_;
    QLineEdit* search_;
    QTimer* searchDelay_;
    QTableView* table_;
    QPlainTextEdit* detail_;
    QCheckBox* showCodes_;
    QLabel* status_;
    std::vector<QPushButton*> jobButtons_;
    std::optional<history::Job> shown_;
};

// The job's settings for the editor: what it sent, or for a read what it read.
std::optional<history::Settings> JobSettings(const history::Job& job);

} // namespace morvel
