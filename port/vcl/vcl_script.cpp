// The UI script (being written).
#include "vcl_script.h"

namespace vxvcl {
bool ScriptIdle() {
    return false;
}
int ScriptPollMs() {
    return 100;
}
void ScriptNoteActivity() {}
void ScriptLoad(const String &, const String &) {}
bool ScriptFinished() {
    return true;
}
bool ScriptFailed() {
    return false;
}
} // namespace vxvcl
