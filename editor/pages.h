#pragma once

class QWidget;

namespace morvel {

class FieldControls;

// The five pages of the editor. Each returns its tab sheet (named TabSheet1..TabSheet5) with
// every control of the page; the controls of the settings' fields it makes through `controls`,
// in focus order, each where it places it. The pages connect nothing: the window binds the
// events.
QWidget* BuildBasicPage(FieldControls& controls);   // TabSheet1 "Basic"
QWidget* BuildNumbersPage(FieldControls& controls);// TabSheet2 "Telephone numbers"
QWidget* BuildInputsPage(FieldControls& controls); // TabSheet3 "Inputs"
QWidget* BuildSpecialPage(FieldControls& controls); // TabSheet4 "Special Inputs"
QWidget* BuildOutputsPage(FieldControls& controls); // TabSheet5 "Outputs"

} // namespace morvel
