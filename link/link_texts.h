#pragma once

// Texts the link shows the operator, UTF-8. Lines of the information list keep their exact
// spelling and trailing blanks: operators and their tools know them by heart.
namespace morvel::texts {

inline constexpr char kUserNumberFormat[] =
    "User number must be in International Country Code format eg. +42... +48......"
    "                        ";
inline constexpr char kProgrammingStarted[] = "Rozpoczęcie programowania.";
inline constexpr char kProgressStart[] = "postęp: ";
inline constexpr char kProgress[] = "Postęp: ";   // + percentage + "% " + the bar
inline constexpr char kProgressPercent[] = "% ";
inline constexpr char kProgressStep[] = "##";
inline constexpr char kProgrammingDone[] = "Programowanie zakończone pomyślnie.";
inline constexpr char kReadDone[] = "zaladowane ustawienia z eprom";
inline constexpr char kNoAnswer[] = "No answer from module    ";

// Which step of a run got no reply, told after kNoAnswer where there is room for it.
inline constexpr char kNoReplyTo[] = "no reply to \"%1\"";
inline constexpr char kNoReplyToFrame[] = "no reply to frame %1 of %2";
inline constexpr char kNoClosingReply[] = "no closing reply after frame %1";
inline constexpr char kMemoryStopped[] = "the module's memory stopped after %1 of %2 bytes";

// The time-out's text, then the step that got no reply.
inline constexpr char kNoAnswerAt[] = "%1: %2";
// A reading run that ended on a reply of another length than a module sends: %1 bytes, %2.
inline constexpr char kMangledReply[] =
    "the module's reply was %1 bytes long instead of %2: the line added or lost bytes, so what was read cannot be trusted";
inline constexpr char kCheckTheLine[] =
    "Check the cable and the adapter (a loose plug, a long or unshielded cable), then try again.";
// A module that answered a step with something no rule accepts: %1 the step, %2 its last reply
// as a trace shows bytes.
inline constexpr char kAnsweredUnexpectedly[] = "the module answered %1, but not as expected (its last reply: %2)";
inline constexpr char kFrameOf[] = "frame %1 of %2";
inline constexpr char kCutReply[] = "...";
// What to do after a time-out; %1 the port.
inline constexpr char kCheckPowerCableAndPort[] =
    "Check the module's power, the cable, and that %1 is the module's port.";
inline constexpr char kCheckModuleAndPort[] =
    "Check that the module on %1 is a Morvel module and that no other program writes to that port.";
inline constexpr char kProgramAgain[] =
    "The module may now hold a mix of old and new settings: program it again.";

// Refusals before the first frame. %1 names a field that would reach the module changed; it may
// be the victim of a number too long for the slot before it.
inline constexpr char kSimPinLength[] =
    "Programowanie wstrzymane: PIN karty SIM musi mieć 4 znaki albo być pusty.";
inline constexpr char kFieldDoesNotFit[] =
    "Programowanie wstrzymane: %1 nie zapisze się w module bez zmian (za długi numer?).";
inline constexpr char kFieldSmsCentre[] = "numer centrum SMS";
inline constexpr char kFieldUserNumber[] = "numer użytkownika %1";
inline constexpr char kFieldInputText[] = "tekst wejścia %1 (zbocze %2)";
inline constexpr char kFieldSpecialText[] = "tekst wejścia specjalnego %1 (zbocze %2)";

// A read-back (a verification reading the module) and the other runs never share the port.
inline constexpr char kReadBackGoing[] =
    "The module is being read for a verification: wait for its result, then try again.";
inline constexpr char kReadBackRefused[] =
    "The module is being programmed or read: verify it once that run has ended.";

// Why a read-back that timed out part-way could not verify; %1 is the number of bytes that came.
inline constexpr char kReadBackIncomplete[] = "the module sent only %1 of the 1703 bytes of its reply";

// A run cut short by the port; %1 is the port's error text.
inline constexpr char kLinkBroken[] = "Przerwane połączenie z modułem: %1";

// Errors of the serial layer: the failure's text, then the suffix with the OS error number.
inline constexpr char kUnableToOpen[] = "Unable to open com port";
inline constexpr char kSetCommStateFailed[] = "SetCommState function failed";
inline constexpr char kSetupCommFailed[] = "SetupComm function failed";
inline constexpr char kSetCommTimeoutsFailed[] = "SetCommTimeouts failed";
inline constexpr char kWriteFailed[] = "WriteFile function failed";
inline constexpr char kPortLost[] = "Com port lost";
inline constexpr char kErrorCodeSuffix[] = " (win error code: %1)";

// What to do about a port that failed, shown under the failure's text.
// %1 the device, %2 its group, %3 the user.
inline constexpr char kHintPermission[] =
    "Your user may not open %1: it belongs to the group %2. Add yourself to that group with this "
    "command, then log out and in again:\n    sudo usermod -aG %2 %3";
// A device whose group may not read and write it, or whose group no user should join: no group
// to name. %1 the device, %2 its mode, %3 its owner, %4 its group.
inline constexpr char kHintOwnerOnly[] =
    "Your user may not open %1: its mode %2 lets only its owner, %3, read and write it.";
inline constexpr char kHintAdministratorsGroup[] =
    "Your user may not open %1: its mode %2 lets only its owner, %3, and the group %4 read and write it, "
    "and %4 is a group of administrators.";
inline constexpr char kHintAskAdministrator[] =
    "Ask the administrator to give the device to a group for serial ports, such as dialout, with mode "
    "0660 (a udev rule does that for each adapter plugged in) and to add your user to that group; then "
    "log out and in again.";
// The device a typed link leads to; %1 the device, %2 the typed name.
inline constexpr char kHintLinkedDevice[] = "%1 (the device %2 leads to)";
// %1 the device, %2 the processes that hold it.
inline constexpr char kHintInUseBy[] = "%1 is in use by %2: close that program and try again.";
inline constexpr char kHintInUseUnknown[] = "%1 is in use by another program: close it and try again.";
inline constexpr char kHintProcess[] = "PID %1 (%2)";
inline constexpr char kHintModemManager[] =
    "ModemManager grabs new ttyACM ports for a few seconds after they are plugged in: wait a "
    "moment, or stop it with \"sudo systemctl stop ModemManager\".";
// A name that is no serial port (a file, a folder, /dev/null); %1 the name, %2 the ports there are.
inline constexpr char kHintNotSerialPort[] = "%1 is not a serial port. The ports present now: %2.";
inline constexpr char kHintNotSerialNoAdapter[] =
    "%1 is not a serial port, and no serial adapter is connected: plug the adapter in and check its cable.";
// %1 the port asked for, %2 the ports there are.
inline constexpr char kHintMissingPort[] = "There is no port %1. The ports present now: %2.";
inline constexpr char kHintNoAdapter[] =
    "There is no port %1, and no serial adapter is connected: plug the adapter in and check its cable.";
inline constexpr char kHintLostProgramming[] =
    "The adapter was disconnected during programming; plug it in and program again; the module may "
    "hold a mix of old and new settings.";
inline constexpr char kHintLostReading[] = "The adapter was disconnected during reading; plug it in and read again.";

// A port's details beside its name; %1 the adapter's USB serial number.
inline constexpr char kSerialNumberLabel[] = "serial %1";

} // namespace morvel::texts
