// The field rules shared by the setup dialog and the "Remote IP:" field.
#include "Fieldcheck.h"

#include <arpa/inet.h>

TPortCheck CheckPort(const String &Text, int &Port, String &Why) {
    const String digits = Trim(Text);
    const bool decimal = !digits.empty() && digits.find_first_not_of("0123456789") == String::npos;
    // The class library reads the number; of decimal digits it refuses
    // only more than an int holds (value stays -1), no port either.
    int value = -1;
    try {
        value = StrToInt(decimal ? digits : Text);
    } catch (const EConvertError &e) {
        if (!decimal) {
            Why = e.Message;
            return PortNotANumber;
        }
    }
    // "-1" or "$50" is a number, only not a port.
    if (!decimal || value < 0 || value > 65535) {
        Why = "'" + Text + "' is not a valid port number (0 to 65535)";
        return PortOutOfRange;
    }
    Port = value;
    Why.clear();
    return PortValid;
}

bool IsDottedAddress(const String &Text) {
    in_addr a;
    return inet_pton(AF_INET, Text.c_str(), &a) == 1;
}

void RefuseField(TEdit *Field, const String &Message, const String &Caption) {
    Application->MessageBox(Message.c_str(), Caption.c_str(), MB_OK | MB_ICONWARNING);
    Field->SetFocus();
    Field->SelectAll();
}
