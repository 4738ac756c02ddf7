// What the wizard accepts in the fields a user types into, and how a field
// is refused: a message naming it, then the field focused with its text
// selected, so the next keys replace it.
#ifndef FIELDCHECK_H
#define FIELDCHECK_H

#include "vcl.h"

enum TPortCheck {
    PortValid,
    PortNotANumber, // not an integer the class library reads
    PortOutOfRange, // an integer, but not decimal digits from 0 to 65535
};

// A port is decimal digits, blanks around them allowed, from 0 to 65535;
// anything else (a sign, hexadecimal) is refused. Port is written only
// for PortValid; Why says what is wrong otherwise: the class library's
// conversion message for no number, "'TEXT' is not a valid port number
// (0 to 65535)" for another.
TPortCheck CheckPort(const String &Text, int &Port, String &Why);

// Four decimal parts of 0 to 255 and nothing else.
bool IsDottedAddress(const String &Text);

// The message box, then the focus on the field with its text selected.
void RefuseField(TEdit *Field, const String &Message, const String &Caption);

#endif
