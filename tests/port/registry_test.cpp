// Registry semantics over a store of the test's own: keys and values,
// case, enumeration, deletion rules, access and the platform's codes.
#include <string.h>

#include <fstream>
#include <sstream>

#include "support/com_fixture.h"

using porttest::StoreTest;

namespace {

using RegistryTest = StoreTest;

// Opens or creates the key, including missing levels of the path. On failure the test is marked as
// failed. The caller closes the handle.
HKEY Create(HKEY root, const char *path, REGSAM sam = KEY_ALL_ACCESS, DWORD *disp = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, sam, nullptr, &k, disp), ERROR_SUCCESS)
        << path;
    return k;
}

// The size includes the terminator, so \"22\" is stored as 3 bytes. A null name sets the unnamed
// value.
LONG SetText(HKEY k, const char *name, const char *text) {
    return RegSetValueExA(k, name, 0, REG_SZ, (const BYTE *)text, (DWORD)strlen(text) + 1);
}

// Returns the text without its terminator, or the error code in angle brackets, so that a failed
// read shows its cause in the comparison. A value of size 0 gives an empty string instead of a
// length of -1.
std::string Text(HKEY k, const char *name) {
    char buf[256];
    DWORD size = sizeof buf, type = 0;
    LONG r = RegQueryValueExA(k, name, nullptr, &type, (LPBYTE)buf, &size);
    if (r != ERROR_SUCCESS) return "<" + std::to_string(r) + ">";
    return std::string(buf, size > 0 ? size - 1 : 0);
}

std::vector<std::string> SubKeys(HKEY k) {
    std::vector<std::string> out;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // The call takes the capacity with room for the terminator and gives back the length
        // without it, so it is set anew for each key.
        DWORD n = sizeof name;
        if (RegEnumKeyExA(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        EXPECT_EQ(n, strlen(name));
        out.push_back(name);
    }
    return out;
}

TEST_F(RegistryTest, KeysAreCaseInsensitiveAndCasePreserving) {
    DWORD disp = 0;
    HKEY a = Create(HKEY_CLASSES_ROOT, "CLSID\\{AbC}\\InprocServer32", KEY_ALL_ACCESS, &disp);
    EXPECT_EQ(disp, (DWORD)REG_CREATED_NEW_KEY);
    // The same path in other case must reach the key made above and not a second one beside it, as
    // the disposition shows.
    HKEY b = Create(HKEY_CLASSES_ROOT, "clsid\\{ABC}\\INPROCSERVER32", KEY_ALL_ACCESS, &disp);
    EXPECT_EQ(disp, (DWORD)REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(SetText(a, nullptr, "/lib/x.so"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(a, "ThreadingModel", "Apartment"), ERROR_SUCCESS);
    // Written through one handle with a null name and read through another with an empty one: both
    // handles see one key, and both names mean the same value.
    EXPECT_EQ(Text(b, ""), "/lib/x.so") << "the unnamed value by an empty name";
    EXPECT_EQ(Text(b, "threadingmodel"), "Apartment");
    HKEY clsid;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Clsid", 0, KEY_READ, &clsid), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(clsid), std::vector<std::string>{"{AbC}"}) << "kept as first written";
    // Roots are separate trees.
    HKEY other;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "CLSID", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
    for (HKEY k : {a, b, clsid}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesKeepTypeAndBytes) {
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Vx");
    DWORD d = 0xDEADBEEF;
    // Bytes that a text format could easily mangle: a zero in the middle, a newline, a quote and a
    // backslash. There is no terminator, so the size is 5.
    const char bin[] = {'a', '\0', '\n', '"', '\\'};
    ASSERT_EQ(RegSetValueExA(k, "d", 0, REG_DWORD, (const BYTE *)&d, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "b", 0, REG_BINARY, (const BYTE *)bin, sizeof bin), ERROR_SUCCESS);
    // Four characters and the terminator make 5 bytes. The quote and the backslash in the value's
    // name need escaping in the file as well.
    ASSERT_EQ(RegSetValueExA(k, "n\"ame\\x", 0, REG_SZ, (const BYTE *)"t\"\\\n", 5), ERROR_SUCCESS);
    // A REG_DWORD must have exactly its 4 bytes; 2 are refused instead of being stored short.
    EXPECT_EQ(RegSetValueExA(k, "bad", 0, REG_DWORD, (const BYTE *)&d, 2), ERROR_INVALID_PARAMETER);
    RegCloseKey(k);
    // Read back through a fresh process view: the store file alone.
    std::ifstream in(Store);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("dword:deadbeef"), std::string::npos) << text.str();
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\vx", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD type = 0, got = 0, size = 4;
    EXPECT_EQ(RegQueryValueExA(k, "D", nullptr, &type, (LPBYTE)&got, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(got, 0xDEADBEEFu);
    char buf[8];
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(k, "b", nullptr, &type, (LPBYTE)buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_BINARY);
    EXPECT_EQ(std::string(buf, size), std::string(bin, sizeof bin));
    EXPECT_EQ(Text(k, "n\"ame\\x"), "t\"\\\n");
    // Size only, too small, missing.
    size = 0;
    // Without a buffer the call succeeds and only reports the size needed.
    EXPECT_EQ(RegQueryValueExA(k, "b", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof bin);
    size = 2;
    // Here a buffer is given but is too small, 2 bytes for 5. The call fails, yet the size still
    // comes back as 5, so the caller can retry.
    EXPECT_EQ(RegQueryValueExA(k, "b", nullptr, nullptr, (LPBYTE)buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof bin);
    EXPECT_EQ(RegQueryValueExA(k, "none", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
}

TEST_F(RegistryTest, EnumerationOrderAndLimits) {
    HKEY k = Create(HKEY_CLASSES_ROOT, "E");
    for (const char *n : {"beta", "Alpha", "gamma"}) RegCloseKey(Create(k, n));
    // Keys come sorted by name, not in the order beta, Alpha, gamma in which they were created.
    // Values behave differently, as shown below.
    EXPECT_EQ(SubKeys(k), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    char name[4];
    DWORD n = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(k, 2, name, &n, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA)
        << "\"gamma\" needs 6 characters";
    SetText(k, "z", "1");
    SetText(k, "a", "22");
    char vname[8], data[8];
    DWORD vn = sizeof vname, ds = sizeof data, type;
    ASSERT_EQ(RegEnumValueA(k, 0, vname, &vn, nullptr, &type, (LPBYTE)data, &ds), ERROR_SUCCESS);
    EXPECT_STREQ(vname, "z") << "values in the order of creation";
    EXPECT_EQ(vn, 1u);
    EXPECT_EQ(ds, 2u);
    // The call before left vn at 1, the length of \"z\", which has no room for a name and its
    // terminator, so it is reset. The data size of 1 is meant to be too small: \"22\" needs 3.
    vn = sizeof vname, ds = 1;
    EXPECT_EQ(RegEnumValueA(k, 1, vname, &vn, nullptr, &type, (LPBYTE)data, &ds), ERROR_MORE_DATA);
    EXPECT_EQ(ds, 3u);
    vn = sizeof vname;
    // Two values exist, at 0 and 1, so index 2 is the first one past the end.
    EXPECT_EQ(RegEnumValueA(k, 2, vname, &vn, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(k);
}

TEST_F(RegistryTest, DeletionNeedsAnEmptyKey) {
    // Creates P, C and G in one call; k is the handle of G, the deepest. The keys can then be
    // deleted only from G upwards.
    HKEY k = Create(HKEY_CLASSES_ROOT, "P\\C\\G");
    HKEY p = Create(HKEY_CLASSES_ROOT, "P");
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "P"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(p, "C"), ERROR_ACCESS_DENIED);
    // The name may be a path relative to the handle, and its case doesn't matter. The last key of
    // the path is the one deleted.
    EXPECT_EQ(RegDeleteKeyA(p, "c\\g"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(p, "C\\G"), ERROR_FILE_NOT_FOUND);
    // The handle of a deleted key is stale, not a new key of that name.
    EXPECT_EQ(SetText(k, "v", "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "P\\C"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "P"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED) << "a root stays";
    // P was deleted through the root while p was still open, and its handle goes stale just as k
    // did.
    EXPECT_EQ(SetText(p, "v", "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueA(HKEY_CLASSES_ROOT, "nothing"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    RegCloseKey(p);
}

TEST_F(RegistryTest, AccessAndHandles) {
    RegCloseKey(Create(HKEY_CLASSES_ROOT, "R"));
    HKEY ro;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "R", 0, KEY_READ, &ro), ERROR_SUCCESS);
    EXPECT_EQ(SetText(ro, "v", "x"), ERROR_ACCESS_DENIED);
    // The value doesn't exist, since the write above was refused. The answer is still access
    // denied and not \"not found\", so the handle's rights are checked first.
    EXPECT_EQ(RegDeleteValueA(ro, "v"), ERROR_ACCESS_DENIED);
    HKEY sub;
    EXPECT_EQ(RegCreateKeyExA(ro, "S", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(ro), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(ro), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetText(ro, "v", "x"), ERROR_INVALID_HANDLE);
    // Closing a root succeeds but has no effect: the next call still uses it.
    EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "R\\missing", 0, KEY_READ, &sub),
              ERROR_FILE_NOT_FOUND);
    // A failed open sets the result to null, so the caller is not left with an old or random
    // handle.
    EXPECT_EQ(sub, nullptr);
    // One character more than the 255 that the platform allows in a key name.
    std::string long_name(256, 'n');
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, long_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &sub, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, RootValuesAreThoseOfTheBinaryContract) {
    // The 32-bit value is negative and is sign-extended: on a 64-bit system the handle is
    // 0xFFFFFFFF80000000. Zero extension would give a different pointer.
    EXPECT_EQ((intptr_t)HKEY_CLASSES_ROOT, (intptr_t)(int32_t)0x80000000);
    EXPECT_EQ(sizeof(HKEY), sizeof(void *));
    EXPECT_EQ(sizeof(DWORD), 4u);
    // On 64-bit Linux a plain long has 8 bytes, so LONG can't simply be an alias of it there.
    EXPECT_EQ(sizeof(LONG), 4u);
}

} // namespace
