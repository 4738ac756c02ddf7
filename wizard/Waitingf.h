// The waiting box: a borderless, translucent panel with one line of text
// and a cycling progress bar, shown modally while a search, a setup or a
// download runs. Its modal loop delivers the device objects' events.
#ifndef WAITINGF_H
#define WAITINGF_H

#include <stdint.h>

#include "vcl.h"
#include "vx_export.h"

class TWaitingForm : public TForm {
public:
    explicit TWaitingForm(TComponent *Owner);
    ~TWaitingForm() override;
    String ClassName() const override { return "TWaitingForm"; }

    // Components of the definition.
    TBevel *Bevel1;
    TLabel *Label1;
    TProgressBar *ProgressBar1;
    TTimer *Timer1;

    // Handlers the definition binds.
    void FormShow(TObject *Sender);
    void Timer1Timer(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);

    int Step = 0;     // position of the progress cycle, 0 to 10
    uint8_t Kind = 0; // the kind the box was opened with (its text's row)
};

// The registered box, null when there is none; exported data of the wizard
// library.
extern VX_EXPORT TWaitingForm *WaitingForm;

// Opens a box of this kind (1 search, 2 setup, 3 details, 4 basic
// information) over Owner and runs its modal loop until the box has
// closed. Does nothing while a box is registered.
void ShowWaiting(TComponent *Owner, uint8_t Kind);

// Asks the registered box to close and unregisters it at once, so that a
// ShowWaiting in the same handler opens a new box inside the old one's
// loop. Does nothing without a box.
void CloseWaiting();

#endif
