#pragma once

#include "dialogs/notification_dialog.h"
#include "dialogs/output_reaction_dialog.h"
#include "editor/about_box.h"
#include "editor/history_recording.h"
#include "editor/main_window.h"
#include "editor/message_boxes.h"
#include "editor/settings_file_dialogs.h"
#include "link/system_port.h"
#include "model/settings_record.h"

namespace morvel {

// Everything one run of the program owns, built in this order: the settings, the services the
// window uses (the job history among them, opened only when first needed), the main window,
// then the output-reaction dialog, the notification dialog and the about box, which the window
// gets to open. Destroyed in the reverse order.
// Needs a QApplication.
class LoaderApplication {
public:
    LoaderApplication();

    TGlownaF& Window() { return window_; }
    TAboutBox& AboutBox() { return about_; }

private:
    SettingsModel model_;
    ModalMessageBoxes boxes_;
    QtSettingsFileDialogs files_;
    std::unique_ptr<ModulePort> port_ = MakeSystemPort();
    HistoryAccess history_;
    TGlownaF window_;
    TFconfigNumberWeRe outputReaction_;
    TFConfigWorkWeRe notification_;
    TAboutBox about_;
};

// The application-wide settings every program of the loader needs before the first window:
// the program's icon.
void PrepareApplication();

} // namespace morvel
