/*
 * Shows the job history as a paged, searchable table beside a text pane with the selected job's
 * fields, differences and settings, and buttons that pass the job's settings to the main window's
 * actions or delete the job. Typing restarts a single-shot timer whose timeout calls Refresh,
 * which builds a Pages closure over the store and the search text and hands it to
 * JobTableModel::SetSearch. The model loads the first page at once and asks for older pages as the
 * view reaches the end. Selecting a row loads the full job into shown_, and ShowDetail renders
 * shown_ and enables the job buttons only while it holds a job.
 */
#include "editor/history_window.h"

#include "editor/history_recording.h"
#include "editor/message_boxes.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"
#include "history/job_content.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace morvel {

namespace {

// The column count comes from the header captions; data() fills columns 0 to 7 and leaves any
// further column empty.
constexpr int kHistoryColumnCount = int(std::size(window_text::kHistoryColumns));
// The list follows the search box this long after the last key.
constexpr int kSearchDelayMs = 150;
constexpr int kHistoryWindowWidth = 1120;
constexpr int kHistoryWindowHeight = 620;
constexpr int kTableWidth = 740;
constexpr int kDetailWidth = 380;
constexpr int kRowPadding = 6;

// An invalid time, such as that of a job not yet ended, gives an empty string, which Line then
// drops.
QString LocalTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// An empty value drops the whole line, so the detail pane lists only fields that hold something.
QString Line(const char* label, const QString& value)
{
    return value.isEmpty() ? QString() : Text(label) + QStringLiteral(": ") + value + u'\n';
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(Text(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Sent settings win; a job that sent none falls back to what it read back, and with neither the
// result is empty, so Act refuses and the detail pane leaves out its settings sections.
std::optional<history::Settings> JobSettings(const history::Job& job)
{
    return job.sent ? job.sent : job.readBack;
}

void JobTableModel::SetSearch(Pages pages)
{
    beginResetModel();
    pages_ = std::move(pages);
    // Without a Pages function (the store could not be opened) the list is empty and no further
    // page is fetched.
    jobs_ = pages_ ? pages_(0, kPageSize) : std::vector<history::Job>{};
    // A full page means older jobs may follow: 200 rows sets more_, and if exactly 200 exist, the
    // next fetch returns nothing, clears more_ and inserts no rows.
    more_ = int(jobs_.size()) == kPageSize;
    endResetModel();
}

bool JobTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && more_;
}

void JobTableModel::fetchMore(const QModelIndex& parent)
{
    // Each further page is keyed on the last row's rowId, so there must be a last row.
    if (parent.isValid() || !more_ || jobs_.empty())
        return;
    std::vector<history::Job> page = pages_(jobs_.back().rowId, kPageSize);
    more_ = int(page.size()) == kPageSize;
    if (page.empty())
        return;
    // The insert range is inclusive: 200 listed plus a page of 50 announces rows 200 to 249.
    beginInsertRows({}, int(jobs_.size()), int(jobs_.size() + page.size()) - 1);
    std::move(page.begin(), page.end(), std::back_inserter(jobs_));
    endInsertRows();
}

const history::Job* JobTableModel::JobAt(int row) const
{
    // A row of -1, which the view reports with no current row, or any row past the end gives null.
    return row >= 0 && row < int(jobs_.size()) ? &jobs_[std::size_t(row)] : nullptr;
}

int JobTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(jobs_.size());
}

int JobTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kHistoryColumnCount;
}

QVariant JobTableModel::data(const QModelIndex& index, int role) const
{
    const history::Job* job = JobAt(index.row());
    if (job == nullptr)
        return {};
    // The tooltip of every cell in a row is the job's id.
    if (role == Qt::ToolTipRole)
        return job->id;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return LocalTime(job->started);
    case 1: return history::KindName(job->kind);
    case 2: return history::OutcomeName(job->outcome);
    case 3: return job->firstName;
    case 4: return job->firstNumber;
    // Only the file's base name fits the table; the detail pane shows the full path.
    case 5: return job->fileName.isEmpty() ? QString() : QFileInfo(job->fileName).fileName();
    case 6: return job->port;
    case 7: return job->host;
    default: return {};
    }
}

QVariant JobTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kHistoryColumnCount)
        return {};
    return Text(window_text::kHistoryColumns[section]);
}

HistoryWindow::HistoryWindow(HistoryAccess& history, MessageBoxes& boxes, Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), boxes_(boxes), actions_(std::move(actions)), model_(this)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(Text(window_text::kHistoryTitle));
    resize(kHistoryWindowWidth, kHistoryWindowHeight);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("HistorySearch"));
    search_->setPlaceholderText(Text(window_text::kHistorySearchHint));
    search_->setClearButtonEnabled(true);
    searchDelay_ = new QTimer(this);
    searchDelay_->setSingleShot(true);
    searchDelay_->setInterval(kSearchDelayMs);
    // Each keystroke restarts the timer, so Refresh runs once, 150 ms after the last key.
    connect(search_, &QLineEdit::textChanged, searchDelay_, qOverload<>(&QTimer::start));
    connect(searchDelay_, &QTimer::timeout, this, &HistoryWindow::Refresh);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("HistoryTable"));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + kRowPadding);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    // Moving the current row loads and shows that job.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryWindow::ShowSelectedJob);
    // Rows appended by fetchMore update the count under the list.
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &HistoryWindow::ShowCount);

    detail_ = new QPlainTextEdit(this);
    detail_->setObjectName(QStringLiteral("HistoryDetail"));
    detail_->setReadOnly(true);
    detail_->setLineWrapMode(QPlainTextEdit::NoWrap);
    detail_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    showCodes_ = new QCheckBox(Text(window_text::kHistoryShowCodes), this);
    showCodes_->setObjectName(QStringLiteral("HistoryShowCodes"));
    connect(showCodes_, &QCheckBox::toggled, this, &HistoryWindow::ShowDetail);

    auto* buttons = new QHBoxLayout;
    // Every button is collected in jobButtons_ so that ShowDetail enables and disables them
    // together with shown_.
    const auto add = [&](const char* name, const char* caption, auto handler) {
        QPushButton* button = NewButton(this, name, caption);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        jobButtons_.push_back(button);
    };
    add("HistoryOpen", window_text::kHistoryOpen, [this] { Act(actions_.openInEditor); });
    add("HistoryCompare", window_text::kHistoryCompare, [this] { Act(actions_.compareWithEditor); });
    add("HistoryVerify", window_text::kHistoryVerify, [this] { Act(actions_.verifyModule); });
    add("HistoryReport", window_text::kHistoryReport, [this] { Act(actions_.exportReport); });
    buttons->addStretch();
    // Delete sits after the stretch, apart from the buttons that use the job's settings.
    add("HistoryDelete", window_text::kHistoryDelete, [this] { DeleteJob(); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("HistoryStatus"));
    status_->setWordWrap(true);

    auto* detailPane = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(detailPane);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(detail_);
    detailLayout->addWidget(showCodes_);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(table_);
    split->addWidget(detailPane);
    split->setSizes({kTableWidth, kDetailWidth});

    auto* column = new QVBoxLayout(this);
    column->addWidget(search_);
    column->addWidget(split, 1);
    column->addLayout(buttons);
    column->addWidget(status_);

    // The first search runs at construction, which opens the store if it is not open yet.
    Refresh();
}

void HistoryWindow::Refresh()
{
    // Stopping the timer keeps a pending keystroke from searching again right after this explicit
    // refresh.
    searchDelay_->stop();
    history::HistoryError error;
    history::HistoryStore* store = history_.Store(error);
    const QString text = search_->text();
    // A failed page leaves the list as far as it came, and says why below it.
    auto failure = std::make_shared<QString>();
    JobTableModel::Pages pages;
    if (store) {
        // The closure copies the search text and shares `failure`, so Refresh can read what the
        // first page's search wrote once SetSearch has returned.
        pages = [store, text, failure](qint64 olderThan, int pageSize) {
            history::JobQuery query;
            query.text = text;
            query.limit = pageSize;
            query.olderThan = olderThan;
            std::vector<history::Job> jobs;
            // On an error the jobs gathered so far are still returned and the message is kept for
            // the status line.
            if (const auto searchError = store->Search(query, jobs))
                *failure = searchError->message;
            return jobs;
        };
    }
    // The id is taken before SetSearch replaces the rows that shown_ came from.
    const QString keep = shown_ ? shown_->id : QString();
    model_.SetSearch(std::move(pages));
    // The status line shows the store's opening error first, then a failure of the first page,
    // else the count.
    if (!store)
        status_->setText(error.message);
    else if (!failure->isEmpty())
        status_->setText(*failure);
    else
        ShowCount();
    // The job shown stays selected while the list holds it.
    int row = -1;
    // Only the rows loaded so far are searched, so a shown job that is now beyond the first page
    // is no longer shown.
    for (int r = 0; r < model_.rowCount(); ++r)
        if (model_.JobAt(r)->id == keep)
            row = r;
    if (row >= 0) {
        // Selecting the row moves the current row, which makes ShowSelectedJob load the job afresh
        // from the store.
        table_->selectRow(row);
    } else {
        // The job is no longer listed: the pane is cleared and the job buttons are disabled.
        shown_.reset();
        ShowDetail();
    }
    table_->resizeColumnsToContents();
}

bool HistoryWindow::CodesShown() const
{
    return showCodes_->isChecked();
}

void HistoryWindow::ShowCount()
{
    // While more pages may follow, the count is only of the rows loaded so far; otherwise it is
    // the search's whole count.
    status_->setText(model_.canFetchMore({}) ? Text(window_text::kHistoryCount).arg(model_.rowCount())
                                             : Text(window_text::kHistoryCountAll).arg(model_.rowCount()));
}

void HistoryWindow::ShowSelectedJob()
{
    // With no current row, row() is -1 and JobAt gives null.
    const history::Job* listed = model_.JobAt(table_->currentIndex().row());
    // Cleared first so that a failed load shows no job rather than the one shown before.
    shown_.reset();
    history::HistoryError error;
    if (listed != nullptr) {
        if (history::HistoryStore* store = history_.Store(error)) {
            history::Job job;
            // The job is loaded again by id, and the detail pane shows the loaded job, not the
            // listed row.
            if (const auto failure = store->Load(listed->id, job))
                status_->setText(failure->message);
            else
                shown_ = std::move(job);
        }
    }
    ShowDetail();
}

void HistoryWindow::ShowDetail()
{
    for (QPushButton* button : jobButtons_)
        button->setEnabled(shown_.has_value());
    if (!shown_) {
        detail_->clear();
        return;
    }
    const history::Job& job = *shown_;
    // The tick decides whether codes appear in the differences and settings; the user lines are
    // built without it.
    const history::Codes codes = showCodes_->isChecked() ? history::Codes::Shown : history::Codes::Masked;
    QString text = QStringLiteral("%1\n").arg(job.id);
    text += Line(window_text::kDetailKind, history::KindName(job.kind));
    text += Line(window_text::kDetailOutcome, history::OutcomeName(job.outcome)
                                                  + (job.message.isEmpty() ? QString() : QStringLiteral(": ") + job.message));
    text += Line(window_text::kDetailStarted, LocalTime(job.started));
    text += Line(window_text::kDetailEnded, LocalTime(job.ended));
    // Adapter name and serial, with empty ones dropped, go in brackets after the port, joined by a
    // comma when both are present.
    QStringList adapter{job.adapter, job.adapterSerial};
    adapter.removeAll(QString());
    text += Line(window_text::kDetailPort, job.port + (adapter.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(adapter.join(QStringLiteral(", ")))));
    text += Line(window_text::kDetailFile, job.fileName);
    // The space joining tool and version keeps this value non-empty, so the tool line is always
    // written.
    text += Line(window_text::kDetailTool, job.tool + u' ' + job.toolVersion);
    // Shows user@host, or only the host when no user was recorded.
    text += Line(window_text::kDetailWorkstation, job.user.isEmpty() ? job.host : job.user + u'@' + job.host);
    if (const std::optional<history::Settings> settings = JobSettings(job)) {
        text += u'\n' + Text(window_text::kDetailUsers) + QStringLiteral(":\n");
        const std::vector<std::string> lines = history::UserLines(*settings);
        for (const std::string& line : lines)
            text += QStringLiteral("  ") + QString::fromStdString(line) + u'\n';
    }
    if (!job.differences.empty()) {
        text += u'\n' + Text(window_text::kDetailDifferences) + QStringLiteral(":\n");
        for (const history::StoredDifference& stored : job.differences) {
            // Each difference is masked according to the tick and written as "name (place): first,
            // second", with the place part left out when it is empty.
            const history::StoredDifference d = history::Masked(stored, codes);
            text += QStringLiteral("  %1%2: %3, %4\n")
                        .arg(QString::fromStdString(d.name),
                             d.place.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(d.place)),
                             QString::fromStdString(d.first), QString::fromStdString(d.second));
        }
    }
    if (const std::optional<history::Settings> settings = JobSettings(job)) {
        text += u'\n' + Text(window_text::kDetailSettings) + QStringLiteral(":\n");
        for (const std::string& line : history::SettingsLines(*settings, codes))
            text += QStringLiteral("  ") + QString::fromStdString(line) + u'\n';
    }
    detail_->setPlainText(text);
}

void HistoryWindow::Act(const std::function<void(const history::Job&, const history::Settings&)>& action)
{
    // Nothing happens without a shown job or when the main window bound no handler for the action.
    if (!shown_ || !action)
        return;
    const std::optional<history::Settings> settings = JobSettings(*shown_);
    if (!settings) {
        boxes_.Show(this, Text(window_text::kHistoryTitle), Text(window_text::kJobNoSettings));
        return;
    }
    // The action gets its own copy of the job, so that resetting or replacing shown_ while it runs
    // does not touch it.
    const history::Job job = *shown_;
    action(job, *settings);
}

void HistoryWindow::DeleteJob()
{
    // Deletion needs a shown job and the operator's confirmation.
    if (!shown_ || !boxes_.Ask(this, Text(window_text::kHistoryTitle), Text(window_text::kHistoryDeleteQuestion)))
        return;
    history::HistoryError error;
    // If the store cannot be opened, `error` keeps the opening failure; if marking succeeds, its
    // message is cleared so no box appears.
    if (history::HistoryStore* store = history_.Store(error)) {
        if (const auto failure = store->MarkDeleted(shown_->id))
            error = *failure;
        else
            error.message.clear();
    }
    if (!error.message.isEmpty()) {
        boxes_.Show(this, Text(window_text::kHistoryTitle), error.message);
        return;
    }
    // The shown job is dropped before Refresh, so it is not kept selected and the pane is cleared.
    shown_.reset();
    Refresh();
}

} // namespace morvel
