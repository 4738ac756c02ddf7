// The texts of the registry results and HRESULTs that the porting layer
// returns; any other code is reported as unknown, with its number.
#include "error_text.h"

#include <stdio.h>

namespace {

// One row of a table: a code and its fixed text. Both tables share this type, so one search
// function serves them.
struct Text {
    long Code;
    const char *Words;
};

// HResultText() searches this table as well, for registry results wrapped in an HRESULT. A text
// added here therefore shows up in both functions.
const Text RegistryTexts[] = {
    {ERROR_SUCCESS, "success"},
    {ERROR_FILE_NOT_FOUND, "no such key or value"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_INVALID_HANDLE, "not an open key"},
    {ERROR_OUTOFMEMORY, "out of memory"},
    {ERROR_INVALID_PARAMETER, "invalid parameter"},
    {ERROR_INSUFFICIENT_BUFFER, "buffer too small"},
    {ERROR_MORE_DATA, "more data than the buffer holds"},
    {ERROR_NO_MORE_ITEMS, "no more items"},
    {ERROR_BADDB, "the registry store is damaged"},
    {ERROR_BADKEY, "bad key"},
    {ERROR_CANTOPEN, "the registry store cannot be opened"},
    {ERROR_CANTREAD, "the registry store cannot be read"},
    {ERROR_CANTWRITE, "the registry store cannot be written"},
    {ERROR_REGISTRY_CORRUPT, "the registry store cannot be used"},
    {ERROR_KEY_DELETED, "the key was deleted"},
};

// Searched before the registry table, so a row here wins for a code that also wraps a registry
// result. E_INVALIDARG is 0x80070057, which carries ERROR_INVALID_PARAMETER (87), and is reported
// as "invalid argument", not "invalid parameter".
const Text HResultTexts[] = {
    {S_OK, "success"},
    {S_FALSE, "success (false)"},
    {E_NOTIMPL, "not implemented"},
    {E_NOINTERFACE, "no such interface"},
    {E_POINTER, "null pointer"},
    {E_ABORT, "aborted"},
    {E_FAIL, "unspecified failure"},
    {E_UNEXPECTED, "unexpected failure"},
    {E_INVALIDARG, "invalid argument"},
    {E_HANDLE, "invalid handle"},
    {CLASS_E_NOAGGREGATION, "the class cannot be aggregated"},
    {CLASS_E_CLASSNOTAVAILABLE, "the library does not offer the class"},
    {REGDB_E_READREGDB, "the registry store cannot be read"},
    {REGDB_E_WRITEREGDB, "the registry store cannot be written"},
    {REGDB_E_KEYMISSING, "a registry key is missing"},
    {REGDB_E_CLASSNOTREG, "class not registered"},
    {REGDB_E_IIDNOTREG, "interface not registered"},
    {CO_E_NOTINITIALIZED, "COM is not initialised on this thread"},
    {CO_E_CLASSSTRING, "no class of that name"},
    {CO_E_DLLNOTFOUND, "the class's library cannot be loaded"},
    {CO_E_ERRORINDLL, "the class's library is not a COM server"},
    {RPC_E_CHANGED_MODE, "COM is initialised in another mode on this thread"},
    {CONNECT_E_NOCONNECTION, "no such connection"},
    {CONNECT_E_ADVISELIMIT, "no more connections"},
    {CONNECT_E_CANNOTCONNECT, "the sink does not fit"},
    {CONNECT_E_OVERRIDDEN, "connection overridden"},
    {DISP_E_UNKNOWNINTERFACE, "unknown interface"},
    {DISP_E_MEMBERNOTFOUND, "member not found"},
    {DISP_E_PARAMNOTFOUND, "parameter not found"},
    {DISP_E_TYPEMISMATCH, "type mismatch"},
    {DISP_E_UNKNOWNNAME, "unknown name"},
    {DISP_E_NONAMEDARGS, "no named arguments"},
    {DISP_E_BADVARTYPE, "bad variant type"},
    {DISP_E_EXCEPTION, "exception"},
    {DISP_E_OVERFLOW, "value out of range"},
    {DISP_E_BADINDEX, "index out of range"},
    {DISP_E_UNKNOWNLCID, "unknown locale"},
    {DISP_E_ARRAYISLOCKED, "array locked"},
    {DISP_E_BADPARAMCOUNT, "wrong number of arguments"},
    {DISP_E_PARAMNOTOPTIONAL, "argument not optional"},
    {DISP_E_NOTACOLLECTION, "not a collection"},
    {TYPE_E_BUFFERTOOSMALL, "buffer too small"},
    {TYPE_E_INVDATAREAD, "the type library cannot be read"},
    {TYPE_E_UNSUPFORMAT, "unsupported type library format"},
    {TYPE_E_REGISTRYACCESS, "type library registration failed"},
    {TYPE_E_LIBNOTREGISTERED, "type library not registered"},
    {TYPE_E_UNDEFINEDTYPE, "undefined type"},
    {TYPE_E_INVALIDSTATE, "invalid state"},
    {TYPE_E_WRONGTYPEKIND, "wrong type kind"},
    {TYPE_E_ELEMENTNOTFOUND, "element not found"},
    {TYPE_E_AMBIGUOUSNAME, "ambiguous name"},
    {TYPE_E_NAMECONFLICT, "name conflict"},
    {TYPE_E_BADMODULEKIND, "bad module kind"},
    {TYPE_E_DUPLICATEID, "duplicate identifier"},
    {TYPE_E_INVALIDID, "invalid identifier"},
    {TYPE_E_TYPEMISMATCH, "type mismatch"},
    {TYPE_E_OUTOFBOUNDS, "out of bounds"},
    {TYPE_E_IOERROR, "input/output error"},
    {TYPE_E_CANTLOADLIBRARY, "the type library cannot be loaded"},
};

// The table's size is deduced from the array, so rows can be added without changing a count. The
// search is linear and the first match wins, so the order matters only for duplicate codes. An
// unknown code gives null, and the callers put in their own words.
template <size_t N> const char *Find(const Text (&table)[N], long code) {
    for (const Text &t : table)
        if (t.Code == code) return t.Words;
    return nullptr;
}

} // namespace

// ERROR_ACCESS_DENIED, which is 5, gives "error 5 (access denied)". A code that is not in the
// table keeps its number, as in "error 9999 (unknown error)".
std::string RegistryErrorText(LONG code) {
    const char *words = Find(RegistryTexts, code);
    char buf[96];
    // The cast makes the argument match %ld whatever width LONG has. snprintf would cut a text
    // that is too long for the buffer.
    snprintf(buf, sizeof buf, "error %ld (%s)", (long)code, words ? words : "unknown error");
    return buf;
}

// Success codes are looked up like failures, so S_OK gives "0x00000000 (success)".
std::string HResultText(HRESULT hr) {
    const char *words = Find(HResultTexts, hr);
    // A registry result carried in an HRESULT.
    if (words == nullptr && ((uint32_t)hr & 0xFFFF0000u) == 0x80070000u)
        words = Find(RegistryTexts, HRESULT_CODE(hr));
    char buf[96];
    // Prints the whole HRESULT, not the code unwrapped from it, always with eight hexadecimal
    // digits.
    snprintf(buf, sizeof buf, "0x%08X (%s)", (unsigned)hr, words ? words : "unknown error");
    return buf;
}
