/*
 * Builds one run's objects and wires them together: members come up in declaration order, so port_
 * exists before window_ takes it, and the three dialogs, built on the window, are handed to it
 * only after it exists.
 */
#include "app/loader_application.h"

#include "editor/program_icon.h"
#include "link/port_descriptions.h"
#include "link/protocol.h"

#include <QApplication>

namespace morvel {

LoaderApplication::LoaderApplication()
    : history_(history::DefaultHistoryPath()),
      window_(model_, WindowServices{boxes_, files_, *port_, ListPortDescriptions, protocol::kReplyTimeout}),
      outputReaction_(&window_),
      notification_(&window_),
      about_(&window_)
{
    window_.AttachDialogs(outputReaction_, notification_, about_);
    window_.UseHistory(history_);
}

void PrepareApplication()
{
    QApplication::setWindowIcon(ProgramIcon());
}

} // namespace morvel
