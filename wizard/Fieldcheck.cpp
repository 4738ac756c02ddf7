// The field rules shared by the setup dialog and the "Remote IP:" field.
#include "Fieldcheck.h"

#include <arpa/inet.h>
#include <stdlib.h>

TPortCheck CheckPort(const String &Text, int &Port, String &Why) {
    const String digits = Trim(Text);
    Why = "'" + Text + "' is not a valid port number (0 to 65535)";
    bool decimal = !digits.empty();
    for (char c : digits)
        if (c < '0' || c > '9') decimal = false;
    if (!decimal) {
        // "-1" or "$50" is a number, only not a port.
        try {
            StrToInt(Text);
            return PortOutOfRange;
        } catch (const EConvertError &e) {
            Why = e.Message;
            return PortNotANumber;
        }
    }
    // Leading zeros are digits too; more than five others never fit.
    size_t first = digits.find_first_not_of('0');
    if (first != String::npos && digits.size() - first > 5) return PortOutOfRange;
    long value = first == String::npos ? 0 : strtol(digits.c_str() + first, nullptr, 10);
    if (value > 65535) return PortOutOfRange;
    Port = (int)value;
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
