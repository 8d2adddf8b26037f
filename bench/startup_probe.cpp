// The program's start-up exactly as morvel-loader runs it, ending as soon as the main window
// has painted for the first time. It writes one line when that happens; the start-up
// benchmark measures from launching this process to reading that line. With the argument
// "history", "Tools / History ..." is opened once the main window has painted, and the line
// comes when the History window has painted its list.
#include "app/loader_application.h"
#include "editor/history_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(std::function<void()> then) : then_(std::move(then)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Go on after this paint has finished.
            QTimer::singleShot(0, then_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

void ReportShown()
{
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    morvel::PrepareApplication();
    morvel::LoaderApplication loader;
    const bool history = argc > 1 && std::strcmp(argv[1], "history") == 0;
    FirstPaint historyPaint(ReportShown);
    FirstPaint firstPaint([&] {
        if (!history)
            return ReportShown();
        loader.Window().HistoryClick();
        if (QWidget* table = loader.Window().History()->findChild<QWidget*>(QStringLiteral("HistoryTable")))
            table->installEventFilter(&historyPaint);
    });
    loader.Window().installEventFilter(&firstPaint);
    loader.Window().show();
    return application.exec();
}
