#pragma once

class QMainWindow;
class QPushButton;
class QTabWidget;

namespace morvel {

// Keys that work anywhere in the window, also before any field has had the focus:
// Ctrl+Tab and Ctrl+PgDown show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the previous one
// (from the last page to the first and back); F9 presses "Program settings" and F5 "Read
// settings", whose tips name their keys.
void InstallWindowKeys(QMainWindow& window, QTabWidget& pages, QPushButton& program, QPushButton& read);

} // namespace morvel
