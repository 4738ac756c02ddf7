// Modules and embedded resources: lookup by module, name and type, the
// module of static-library code, loading and unloading of a library, paths.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "vxwin.h"

HMODULE vxtest_resstatic_self();

namespace {

std::string ResourceText(HMODULE m, LPCSTR name, LPCSTR type) {
    HRSRC r = FindResourceA(m, name, type);
    if (r == nullptr) return "<none>";
    const char *data = (const char *)LockResource(LoadResource(m, r));
    // The length comes from SizeofResource and not from a terminator, so data with zero bytes in
    // it are returned whole.
    return std::string(data, SizeofResource(m, r));
}

TEST(ResourceTest, FoundByNameAndTypeInAnyCase) {
    HMODULE self = VX_THIS_MODULE();
    ASSERT_NE(self, nullptr);
    struct Case {
        LPCSTR Name, Type;
        const char *Want;
    } cases[] = {
        {"WELCOME", "JPG", "first picture"},
        {"welcome", "jpg", "first picture"},
        {"Welcome", "Jpg", "first picture"},
        {"WELCOME", "VXF", "<none>"},
        {"WELCOM", "JPG", "<none>"},
        {"MAINF", "VXF", "static text"}, // of the static library linked in
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResourceText(self, c.Name, c.Type), c.Want) << c.Name << "/" << c.Type;
    // Binary data come back byte for byte.
    EXPECT_EQ(ResourceText(self, "1", "TYPELIB"), std::string("\0\1\2\xff\0", 5));
    // A null module is the executable.
    EXPECT_EQ(ResourceText(nullptr, "WELCOME", "JPG"), "first picture");
}

TEST(ResourceTest, NumericNamesAndTerminator) {
    HMODULE self = VX_THIS_MODULE();
    // Three spellings of one name: the integer packed into a pointer, "#1" and the plain digit.
    // They must reach the same resource of 5 bytes.
    for (LPCSTR name : {MAKEINTRESOURCEA(1), (LPCSTR) "#1", (LPCSTR) "1"}) {
        HRSRC r = FindResourceA(self, name, "typelib");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(SizeofResource(self, r), 5u);
    }
    // Text resources can be read as C strings: a zero byte follows the data.
    HRSRC r = FindResourceA(self, "WELCOME", "JPG");
    const char *text = (const char *)LockResource(LoadResource(self, r));
    // Reads one byte past the reported size; the terminator is there but is not counted.
    EXPECT_EQ(text[SizeofResource(self, r)], '\0');
    EXPECT_EQ(FindResourceA(self, MAKEINTRESOURCEA(2), "TYPELIB"), nullptr);
    // Null inputs give null or 0 at each step, so a failed find can be passed down the chain.
    EXPECT_EQ(FindResourceA(self, nullptr, "TYPELIB"), nullptr);
    EXPECT_EQ(LoadResource(self, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(self, nullptr), 0u);
}

TEST(ModuleTest, StaticLibraryCodeGetsTheProgramsModule) {
    // The function is compiled into the static library but linked into this program, so it must
    // report the program's module, asked from inside or by its address.
    EXPECT_EQ(vxtest_resstatic_self(), VX_THIS_MODULE());
    EXPECT_EQ(VxModuleOf((const void *)&vxtest_resstatic_self), VX_THIS_MODULE());
    EXPECT_EQ(VxModuleOf(nullptr), nullptr);
}

TEST(ModuleTest, LoadedLibraryHasItsOwnResourcesUntilFreed) {
    HMODULE lib = LoadLibraryA(VXTEST_RESMOD);
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib, VX_THIS_MODULE());
    auto self = (HMODULE(*)(void))GetProcAddress(lib, "vxtest_resmod_self");
    ASSERT_NE(self, nullptr);
    // The same question asked from code inside the loaded library gives that library's handle.
    EXPECT_EQ(self(), lib);
    EXPECT_EQ(GetProcAddress(lib, "no_such_function"), nullptr);

    EXPECT_EQ(ResourceText(lib, "WELCOME", "JPG"), "library text");
    // MAINF came with the static library that is linked into the program, not into this one.
    EXPECT_EQ(ResourceText(lib, "MAINF", "VXF"), "<none>");
    // Both modules have a WELCOME of type JPG; the handle decides which text is found.
    EXPECT_EQ(ResourceText(VX_THIS_MODULE(), "WELCOME", "JPG"), "first picture");

    char path[PATH_MAX], want[PATH_MAX];
    ASSERT_NE(realpath(VXTEST_RESMOD, want), nullptr);
    // The returned length does not count the terminating zero.
    EXPECT_EQ(GetModuleFileNameA(lib, path, sizeof path), strlen(want));
    EXPECT_STREQ(path, want);
    EXPECT_TRUE(DisableThreadLibraryCalls(lib));

    // A second load is counted: one free keeps it loaded.
    EXPECT_EQ(LoadLibraryA(VXTEST_RESMOD), lib);
    // Two loads are open here, so this free leaves one and the resources stay reachable.
    EXPECT_TRUE(FreeLibrary(lib));
    EXPECT_EQ(ResourceText(lib, "WELCOME", "JPG"), "library text");
    EXPECT_TRUE(FreeLibrary(lib));
    // After the last free the old handle is unknown: the lookup finds nothing and a further free
    // fails.
    EXPECT_EQ(FindResourceA(lib, "WELCOME", "JPG"), nullptr);
    EXPECT_FALSE(FreeLibrary(lib));
    EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
}

TEST(ModuleTest, FileNameOfTheExecutableAndCutting) {
    char exe[PATH_MAX];
    // readlink does not terminate its result, so one byte is held back for the zero written below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    char path[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), (DWORD)n);
    EXPECT_STREQ(path, exe);
    EXPECT_EQ(GetModuleFileNameA(VX_THIS_MODULE(), path, sizeof path), (DWORD)n);
    EXPECT_STREQ(path, exe);
    // Too small: cut, terminated, the size returned.
    char small[5];
    // Five bytes hold four characters and the zero. A return value equal to the buffer size is how
    // a caller notices the cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small), std::string(exe, 4));
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, 0), 0u);
}

TEST(ModuleTest, ShortPathIsThePathAsItIs) {
    // The blanks in the folder and file names would be shortened on Windows; here the path must
    // come back unchanged.
    char dir[] = "/tmp/vx short XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/lib a.so";
    std::ofstream(file) << "x";
    char out[PATH_MAX];
    EXPECT_EQ(GetShortPathNameA(file.c_str(), out, sizeof out), file.size());
    EXPECT_EQ(out, file);
    // With too little room the result is the size needed, the terminating zero included, so it is
    // one more than on success.
    EXPECT_EQ(GetShortPathNameA(file.c_str(), out, 4), file.size() + 1);
    // The path has to exist: with one more letter it names no file and gives 0.
    EXPECT_EQ(GetShortPathNameA((file + "x").c_str(), out, sizeof out), 0u);
    unlink(file.c_str());
    rmdir(dir);
}

} // namespace
