#pragma once
// The routines every window of the system shares, and the few values they
// share: the message window, placing a dialog over the host window, a file
// test, the display names of host fields, the unexpected-error report.

#include "host/Host.h"
#include "shell/Presenter.h"
#include "shell/Twips.h"

#include <cstdint>
#include <string>
#include <string_view>

class QDialog;

namespace nodrava::shell {

// The system's display name: every message window's caption.
inline constexpr std::string_view kDisplayName = "Trevask Nodrava";

// Centre of the host's main window, in twips; 0 until the entry object is shown.
inline std::int32_t FormCenterTop = 0;
inline std::int32_t FormCenterLeft = 0;
// Sets the centre from the host window's top, height, left and width in
// points. A product outside 32 bits raises HostError 6 (Overflow).
void setFormCenter(double top, double height, double left, double width);

// Set while a window has attached its menu decoration.
inline bool MenuFlag = false;
// The update page the support service named at start-up, or empty.
inline std::string UpdateLocation;
// Whether the support service answered the update check.
inline bool SupportConnected = false;
// True only while the Download Update notice is shown.
inline bool UpdateNoticeActive = false;
// The user guide the Help menu opens; set at start-up.
inline std::string HelpFile;

// The host the routines read from (status text, field names). Set by the
// entry object; nullptr before.
void setHostApplication(host::HostApplication* host);
host::HostApplication* hostApplication();

// A notice in the message window, modal until closed. wordWrap is false for
// every caller but the trace-field overflow notices.
void ShowMessage(std::string_view text, bool wordWrap = false);
// Places the window on the stored centre and shows it modally.
void CenterForm(QDialog& window);
// The unexpected-error dialog: line ("0" without line numbers, "NA" for faults
// the system found itself), "number-text", procedure, module.
void ReportError(std::string_view lineNumber, std::string_view description, std::string_view procedureName,
                 std::string_view moduleName);

// Whether a file or folder of that name exists, or with * or ? in the name,
// whether anything in the folder matches; never fails.
bool FileExists(std::string_view path);
// "Text1", or "Text1 - Custom" when the host knows a custom name. A name the
// host does not know raises its HostError.
std::string FieldDisplayName(std::string_view name);
// The field name at the front of a display name.
std::string FieldNameFromDisplay(std::string_view text);

}  // namespace nodrava::shell
