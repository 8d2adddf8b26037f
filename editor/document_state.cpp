/*
 * Records where the editor's settings came from and whether they were changed since, and turns
 * that into the window title and the job report's settings text. WatchControls connects the change
 * signals of every control under a page to one handler that calls MarkModified only while no
 * Loading guard is alive. Each Set… call replaces the whole source at once and clears the modified
 * flag, and MarkModified sets it only once, so Changed fires once per Set and once on the first
 * edit after it.
 */
#include "editor/document_state.h"

#include "editor/window_texts.h"
#include "fields/utf8_text.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

namespace morvel {

namespace {

// A line edit that is part of a spin edit or a combo box: its owner reports its changes.
bool IsInnerEditor(const QLineEdit& edit)
{
    // The owner already reports the change, so connecting its inner edit too would mark each edit
    // twice.
    const QWidget* owner = edit.parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner);
}

QString ReadTime(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

DocumentState::DocumentState(QObject* parent) : QObject(parent) {}

void DocumentState::WatchControls(const QWidget& pages)
{
    // A counter rather than a flag lets Loading guards nest: a change counts as an edit only once
    // every guard has ended.
    const auto edited = [this] {
        if (loading_ == 0)
            MarkModified();
    };
    for (QLineEdit* edit : pages.findChildren<QLineEdit*>()) {
        if (!IsInnerEditor(*edit))
            connect(edit, &QLineEdit::textChanged, this, edited);
    }
    for (QPlainTextEdit* memo : pages.findChildren<QPlainTextEdit*>())
        connect(memo, &QPlainTextEdit::textChanged, this, edited);
    // The text, not the value: a number typed beyond the range is an edit too.
    for (QSpinBox* spin : pages.findChildren<QSpinBox*>())
        connect(spin, &QSpinBox::textChanged, this, edited);
    for (QCheckBox* box : pages.findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, edited);
    for (QComboBox* combo : pages.findChildren<QComboBox*>()) {
        connect(combo, &QComboBox::currentIndexChanged, this, edited);
        // Text typed into an editable combo need not change its index, so the typed text is
        // watched as well.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, edited);
    }
}

void DocumentState::Set(Source source, const QString& file, const QString& port, const QDateTime& when,
                        const QString& job)
{
    source_ = source;
    file_ = file;
    port_ = port;
    readAt_ = when;
    job_ = job;
    // A new source starts saved, and Changed is emitted even when every field is the same as
    // before.
    modified_ = false;
    emit Changed();
}

void DocumentState::SetStartUp()
{
    Set(Source::StartUp, {}, {}, {});
}

void DocumentState::SetFile(const QString& file)
{
    // The path is stored absolute, while the title and the report show only its file name.
    Set(Source::File, QFileInfo(file).absoluteFilePath(), {}, {});
}

void DocumentState::SetModuleRead(const QString& port, const QDateTime& when)
{
    Set(Source::ModuleRead, {}, port, when);
}

void DocumentState::SetJob(const QString& job)
{
    Set(Source::Job, {}, {}, {}, job);
}

void DocumentState::MarkModified()
{
    // Later edits emit nothing, because the title's unsaved mark is already shown.
    if (modified_)
        return;
    modified_ = true;
    emit Changed();
}

QString DocumentState::Title(const QString& caption) const
{
    QString title = caption;
    switch (source_) {
    case Source::StartUp:
        break;
    case Source::File:
        title = Text(window_text::kTitleWithSource).arg(caption, QFileInfo(file_).fileName());
        break;
    case Source::ModuleRead:
        title = Text(window_text::kTitleWithSource).arg(caption, Text(window_text::kTitleReadFrom).arg(port_));
        break;
    case Source::Job:
        title = Text(window_text::kTitleWithSource).arg(caption, job_);
        break;
    }
    return modified_ ? title + Text(window_text::kTitleUnsavedMark) : title;
}

QString DocumentState::ReportSource() const
{
    switch (source_) {
    case Source::File:
        return Text(window_text::kEditedSettings).arg(QFileInfo(file_).fileName());
    case Source::ModuleRead:
        return Text(modified_ ? window_text::kReadSettingsEdited : window_text::kReadSettings)
            .arg(port_, ReadTime(readAt_));
    case Source::Job:
        // An unchanged job is named as it stands; once edited it is worded like an edited file.
        return modified_ ? Text(window_text::kEditedSettings).arg(job_) : job_;
    case Source::StartUp:
        break;
    }
    // Start-up settings, and any source the switch does not return for, are reported as unsaved
    // settings.
    return Text(window_text::kUnsavedSettings);
}

} // namespace morvel
