// The loops of the thread: one round of work (messages, deferred calls,
// timers, window events, paints), modal runs nested inside each other, and
// the guard that shows an exception escaping a handler.
#ifndef VX_VCL_LOOP_H
#define VX_VCL_LOOP_H

#include <cstdint>
#include <functional>

#include "vcl_extctrls.h"
#include "vcl_forms.h"
#include "vcl_menus.h"

namespace vxvcl {

uint64_t NowMs();

// Runs fn; an exception that leaves it is shown by the application's
// default handling. False when one did.
bool Guard(const std::function<void()> &fn);

void AddTimer(TTimer *t);
void RemoveTimer(TTimer *t);
// Runs fn from the next round of a loop, unless subject is gone by then.
void Defer(TComponent *subject, std::function<void()> fn);
// Deletes the form from the next round of a loop.
void ReleaseForm(TForm *f);
// Deletes the released forms whose runs have ended.
bool FlushReleases();
// The form is being deleted: forget it everywhere.
void ForgetForm(TForm *f);
void AddForm(TForm *f);
const std::vector<TForm *> &Forms();

// A modal run: a form's ShowModal or an open popup menu.
struct ModalFrame {
    TWeak<TForm> Form;
    TWeak<TPopupMenu> Menu;
    int Depth;
};
// Runs rounds until done() is true; the frame is the innermost while it runs.
void RunModal(ModalFrame frame, const std::function<bool()> &done);
// The innermost modal form and the innermost open popup menu (null: none).
TForm *InnermostForm();
TPopupMenu *InnermostMenu();
int ModalDepth();
// Ends every modal run: forms with the result, menus closed.
void EndAllModal(int result);

// One round; true when it did something (a message, a deferred call, a
// timer, a window event).
bool RunRound();

} // namespace vxvcl

#endif
