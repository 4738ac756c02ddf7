// The waiting box: a borderless, translucent panel with one line of text
// and a cycling progress bar, shown modally while a search, a setup or a
// download runs. Its modal loop delivers the device objects' events.
#ifndef WAITINGF_H
#define WAITINGF_H

#include <stdint.h>

#include "vcl.h"

class TWaitingForm : public TForm {
public: // components of the form definition
    TBevel *Bevel1;
    TLabel *Label1;
    TProgressBar *ProgressBar1;
    TTimer *Timer1;

    void FormShow(TObject *Sender);
    void Timer1Timer(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);

public:
    explicit TWaitingForm(TComponent *Owner);
    ~TWaitingForm() override;

    int Step = 0;     // position of the progress cycle, 0 to 10
    uint8_t Kind = 0; // the row of the message table the box shows
};

// The box on screen, null when none is registered.
extern TWaitingForm *WaitingForm;

// Opens a box of this kind (1 search, 2 setup, 3 details, 4 basic
// information) over Owner and runs its modal loop until it closes. Does
// nothing while a box is registered.
void ShowWaiting(TComponent *Owner, uint8_t Kind);

// Asks the registered box to close and unregisters it at once, so a
// ShowWaiting in the same handler opens a new box inside the old one's loop.
void CloseWaiting();

#endif
