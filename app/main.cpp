/*
 * Starts the loader: terminal-only answers first, then the QApplication, a second parse of the
 * arguments it leaves, and the window.
 */
#include "app/command_line.h"
#include "app/loader_application.h"
#include "link/console.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    morvel::PrepareConsole();
    morvel::NameTheProgram();
    if (const std::optional<int> status = morvel::AnswerBeforeTheWindow(argc, argv))
        return *status;

    QApplication application(argc, argv);
    // Qt's own options are gone now, so "-platform xcb --help", refused by the first parse, is
    // answered here; anything but OpenWindow ends on the terminal.
    const morvel::LoaderRequest request = morvel::ParseLoaderArguments(QApplication::arguments());
    if (request.kind != morvel::LoaderRequest::Kind::OpenWindow)
        return morvel::AnswerOnTheTerminal(request);
    morvel::PrepareApplication();
    morvel::LoaderApplication loader;
    loader.Window().show();
    // Once the window is up, so that a box about a refused file opens over it.
    QTimer::singleShot(0, &loader.Window(), [&] { morvel::ApplyStartRequest(loader.Window(), request); });
    return application.exec();
}
