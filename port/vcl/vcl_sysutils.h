// The class library's exceptions and conversion functions.
#ifndef VX_VCL_SYSUTILS_H
#define VX_VCL_SYSUTILS_H

#include <exception>

#include "vcl_types.h"

// Base of the exceptions the layer raises; Message is what the
// application's default handling shows.
class Exception : public std::exception {
public:
    explicit Exception(const String &msg) : Message(msg) {}
    const char *what() const noexcept override { return Message.c_str(); }
    String Message;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};
// A resource that does not exist.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};
// A form definition that cannot be read.
class EReadError : public Exception {
public:
    using Exception::Exception;
};
// A call the object's state does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
// A picture that cannot be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
// An index outside a list.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

String IntToStr(long long value);
// Decimal (or $hexadecimal) with an optional sign and blanks around it;
// EConvertError "'%s' is not a valid integer value" otherwise.
int StrToInt(const String &text);
int StrToIntDef(const String &text, int def);
// Without leading and trailing blanks and control characters.
String Trim(const String &text);
String UpperCase(const String &text);
String LowerCase(const String &text);
// Comparison ignoring the case of ASCII letters: <0, 0, >0.
int CompareText(const String &a, const String &b);
int AnsiCompareText(const String &a, const String &b);
bool SameText(const String &a, const String &b);
bool AnsiSameText(const String &a, const String &b);

#endif
