/*
 * Offers two ways to reach support. ContactSupport first hands the support mail link to the given
 * opener. Only when that fails does it open a SupportContactBox, which shows the prepared message
 * read-only with a button that copies it. SupportMessage fills the message template with the
 * address, the subject, the program line with its version, and the system's name.
 */
#include "editor/support_contact.h"

#include "editor/about_box.h"
#include "editor/contact_info.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace morvel {

namespace {

// Wide enough for the subject and the system's name on one line each.
constexpr int kMessageColumns = 60;
constexpr int kMessageLines = 7;

} // namespace

bool OpenWithDesktop(const QUrl& link)
{
    return QDesktopServices::openUrl(link);
}

QString SupportMessage()
{
    // The template's four placeholders are filled in order: address, subject, program line, system
    // name.
    return Text(window_text::kSupportMessage)
        .arg(Text(contact::kSupportAddress), Text(contact::kSupportSubject),
             Text(window_text::kReportProgram).arg(QStringLiteral(MORVEL_VERSION)), QSysInfo::prettyProductName());
}

SupportContactBox::SupportContactBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SupportContact"));
    setWindowTitle(Text(window_text::kSupportTitle));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* why = new QLabel(Text(window_text::kNoMailProgram), this);
    why->setObjectName(QStringLiteral("SupportWhy"));
    why->setWordWrap(true);

    message_ = new QPlainTextEdit(SupportMessage(), this);
    message_->setObjectName(QStringLiteral("SupportMessage"));
    message_->setReadOnly(true);
    // No wrapping keeps each message line as one line. The minimum size is 60 average character
    // widths by 7 line heights of the edit's font.
    message_->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(message_->font());
    message_->setMinimumSize(metrics.averageCharWidth() * kMessageColumns, metrics.lineSpacing() * kMessageLines);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy = buttons->addButton(Text(window_text::kCopyMessage), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CopySupportMessage"));
    QPushButton* close = buttons->addButton(Text(window_text::kClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseSupportContact"));
    // Close is the default button, so Enter closes the box. The copy button puts the whole message
    // text on the clipboard.
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(message_->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(why);
    // A stretch of 1 gives the message any extra height.
    layout->addWidget(message_, 1);
    layout->addWidget(buttons);
}

void ContactSupport(QWidget* parent, const LinkOpener& open)
{
    // When the opener succeeds, nothing else is shown. Otherwise a new box opens; it is parented
    // to `parent` and deletes itself on close.
    if (open(SupportMailUrl()))
        return;
    (new SupportContactBox(parent))->open();
}

} // namespace morvel
