#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QWidget;

namespace morvel {

// Where the settings the editor shows came from, and whether the operator has changed them
// since: the start-up settings (also after "New"), a settings file (loaded or saved), a read
// of the module on a port at a time, or a job of the history opened in the editor. Any change of a field control marks them unsaved, unless
// it is a load pass filling the controls; a confirmed reaction dialog that changed its byte
// marks them too.
class DocumentState final : public QObject {
    Q_OBJECT
public:
    enum class Source { StartUp, File, ModuleRead, Job };

    explicit DocumentState(QObject* parent = nullptr);

    // Every edit, spin edit, memo, check box and combo box under `pages` marks the settings
    // unsaved when its value changes outside a load.
    void WatchControls(const QWidget& pages);

    // While a Loading lives, changes of the controls are the load's, not edits.
    class Loading {
    public:
        explicit Loading(DocumentState& state) : state_(state) { ++state_.loading_; }
        ~Loading() { --state_.loading_; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        DocumentState& state_;
    };

    void SetStartUp();
    void SetFile(const QString& file);
    void SetModuleRead(const QString& port, const QDateTime& when);
    // `job` names the job as the title and the report show it: "job 1a2b3c4d of 2026-12-13 10:00".
    void SetJob(const QString& job);
    void MarkModified();

    Source source() const { return source_; }
    // The settings file, absolute; empty unless the source is a file.
    const QString& file() const { return file_; }
    const QString& port() const { return port_; }
    const QDateTime& readAt() const { return readAt_; }
    const QString& job() const { return job_; }
    bool modified() const { return modified_; }

    // The window's title: `caption` alone at start-up, then the file's name or the port read
    // from, then a mark while changes are unsaved: "Morvel Loader v 1.1 ENG - kowalski.orv *".
    QString Title(const QString& caption) const;
    // What the job report names as its settings: the file, the module read, or the editor's
    // unsaved settings.
    QString ReportSource() const;

signals:
    // The source or the modified state changed.
    void Changed();

private:
    void Set(Source source, const QString& file, const QString& port, const QDateTime& when, const QString& job = {});

    Source source_ = Source::StartUp;
    QString file_;
    QString port_;
    QDateTime readAt_;
    QString job_;
    bool modified_ = false;
    int loading_ = 0;
};

} // namespace morvel
