// The UI script (VX_UI_SCRIPT): steps played by the innermost modal loop
// when it is idle.
#ifndef VX_VCL_SCRIPT_H
#define VX_VCL_SCRIPT_H

#include "vcl_types.h"

namespace vxvcl {

// Plays (or goes on waiting for) the next step; true when it acted.
bool ScriptIdle();
// How long an idle loop may sleep before it asks again (milliseconds).
int ScriptPollMs();
// A message was dispatched (a headless loop with a finished script is not
// idle then).
void ScriptNoteActivity();
// Loads a script text in place of the file (for tests); a new text starts
// at its first step.
void ScriptLoad(const String &text, const String &origin);
// Forgets any script (tests start from none) and reads the step timeout
// (VX_UI_TIMEOUT) again.
void ScriptReset();
// True once a script is loaded and all its steps are done (or it failed).
bool ScriptFinished();
bool ScriptFailed();

} // namespace vxvcl

#endif
