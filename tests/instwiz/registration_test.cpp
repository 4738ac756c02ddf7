// Self-registration: the whole tree written into an empty store, the order
// of the writes, unregistration, and the failures of either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/wiz_library.h"

namespace wiztest {
namespace {

const std::string Clsid = GuidText(CLSID_InstWiz);
const std::string ClassKey = "CLSID\\" + Clsid;
const std::string ProgId = "VelKorInstWizAx.InstWiz";

// The class and ProgID entries, in writing order, for a module path.
std::vector<std::string> ClassWrites(const std::string &path) {
    return {
        ClassKey + "|@=InstWiz Object",
        ClassKey + "\\InprocServer32|@=" + path,
        ClassKey + "\\InprocServer32|ThreadingModel=Apartment",
        ProgId + "|@=InstWiz Object",
        ProgId + "\\CLSID|@=" + Clsid,
        ClassKey + "\\ProgID|@=" + ProgId,
        ClassKey + "\\Version|@=1.0",
        ClassKey + "\\Typelib|@=" + GuidText(LIBID_VelKorInstWizAx),
    };
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The two trees as the store holds them after a registration.
std::vector<std::string> ClassTrees(const std::string &path) {
    std::vector<std::string> want = {ClassKey,
                                     ClassKey + "\\InprocServer32",
                                     ClassKey + "\\ProgID",
                                     ClassKey + "\\Typelib",
                                     ClassKey + "\\Version",
                                     ProgId,
                                     ProgId + "\\CLSID"};
    for (const std::string &w : ClassWrites(path)) want.push_back(w);
    return Sorted(want);
}

std::vector<std::string> Both(const std::string &a, const std::string &b) {
    std::vector<std::string> out = Tree(a);
    for (const std::string &line : Tree(b)) out.push_back(line);
    return Sorted(out);
}

// The writes of the class entries (the type library's own writes left out).
std::vector<std::string> RecordedClassWrites() {
    std::vector<std::string> out;
    for (const std::string &w : Faults().Writes)
        if (w.rfind("CLSID\\", 0) == 0 || w.rfind(ProgId, 0) == 0) out.push_back(w);
    return out;
}

class RegistrationTest : public LibraryTest {};

TEST_F(RegistrationTest, WritesTheClassTreesInOrderAndTheTypeLibraryTwice) {
    const std::string path = LibraryPath();
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(DllRegisterServer(), S_OK);

    EXPECT_EQ(RecordedClassWrites(), ClassWrites(path));
    EXPECT_EQ(Both(ClassKey, ProgId), ClassTrees(path));
    // Nothing else but the type library and its interface.
    std::set<std::string> roots;
    for (const std::string &line : Tree(""))
        roots.insert(line.substr(0, line.find_first_of("\\|")));
    EXPECT_EQ(roots, (std::set<std::string>{"CLSID", "Interface", ProgId, "TypeLib"}));

    // The last of the two type-library registrations named the help folder.
    const std::string lib = "TypeLib\\" + GuidText(LIBID_VelKorInstWizAx) + "\\1.0";
    EXPECT_EQ(Value(lib), "Vexlo ActiveX Install Wizard for Velmora and Korvane");
    EXPECT_EQ(Value(lib + "\\HELPDIR"), FolderOf(path));
    EXPECT_EQ(Value(lib + "\\409\\win64"), path);
    EXPECT_EQ(Value("Interface\\" + GuidText(IID_IInstWiz)), "IInstWiz");
}

TEST_F(RegistrationTest, UnregisterRemovesBothTreesWithPlantedKeysAndKeepsTheTypeLibrary) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    Plant(ClassKey + "\\InprocServer32\\Planted\\Deeper", "x");
    Plant(ProgId + "\\CurVer", "VelKorInstWizAx.InstWiz.1");
    Plant("CLSID\\{00000000-0000-0000-0000-000000000001}", "other class");
    std::vector<std::string> typeLib = Tree("TypeLib");
    ASSERT_FALSE(typeLib.empty());

    EXPECT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_TRUE(Tree(ClassKey).empty());
    EXPECT_TRUE(Tree(ProgId).empty());
    EXPECT_EQ(Tree("TypeLib"), typeLib);
    EXPECT_EQ(Value("CLSID\\{00000000-0000-0000-0000-000000000001}"), "other class");
    // Nothing left to delete is no failure.
    EXPECT_EQ(DllUnregisterServer(), S_OK);
}

TEST_F(RegistrationTest, AFailedWriteStillWritesTheOthersAndFails) {
    Faults().FailValue = "ThreadingModel";
    Faults().FailKeySuffix = "\\InprocServer32";
    HRESULT hr = DllRegisterServer();
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));

    std::vector<std::string> want;
    for (const std::string &w : ClassTrees(LibraryPath()))
        if (w.find("ThreadingModel") == std::string::npos) want.push_back(w);
    EXPECT_EQ(Both(ClassKey, ProgId), want);
    // The failure ended the registration before the second type-library
    // registration, the one with the help folder.
    const std::string lib = "TypeLib\\" + GuidText(LIBID_VelKorInstWizAx) + "\\1.0";
    EXPECT_EQ(Value(lib + "\\HELPDIR"), "");
}

TEST_F(RegistrationTest, AnUnreadableTypeLibraryWritesAndDeletesNothing) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    std::vector<std::string> before = Tree("");
    Faults().LoadTypeLibResult = TYPE_E_CANTLOADLIBRARY;
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(Tree(""), before);

    Store().Reset();
    Faults().Writes.clear();
    EXPECT_EQ(DllRegisterServer(), TYPE_E_CANTLOADLIBRARY);
    EXPECT_TRUE(Faults().Writes.empty());
    EXPECT_TRUE(Tree("").empty());
}

// The module's own type library unreadable at the second registration:
// the file of the module's name with ".tlb" takes its place.
TEST_F(RegistrationTest, TheSecondRegistrationFallsBackToATypeLibraryFile) {
    namespace fs = std::filesystem;
    const std::string dir = Store().Folder() + "/lib/";
    fs::create_directories(dir);
    fs::create_symlink(LibraryPath(), dir + "libVelKorInstWizAx.so");
    fs::copy_file(WIZARD_TYPELIB_TEXT, dir + "libVelKorInstWizAx.tlb");
    Faults().FakeModule = LibraryModule();
    Faults().ModulePath = dir + "libVelKorInstWizAx.so";
    Faults().LoadTypeLibResult = TYPE_E_CANTLOADLIBRARY;
    Faults().LoadTypeLibFailFrom = 2;

    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(Faults().LoadTypeLibCalls, 3);
    const std::string lib = "TypeLib\\" + GuidText(LIBID_VelKorInstWizAx) + "\\1.0";
    EXPECT_EQ(Value(lib + "\\409\\win64"), dir + "libVelKorInstWizAx.tlb");
    EXPECT_EQ(Value(lib + "\\HELPDIR"), dir);
    EXPECT_EQ(Value(ClassKey + "\\InprocServer32"), dir + "libVelKorInstWizAx.so");

    // Without that file the registration fails with the load's result.
    fs::remove(dir + "libVelKorInstWizAx.tlb");
    Faults().LoadTypeLibCalls = 0;
    EXPECT_EQ(DllRegisterServer(), TYPE_E_CANTLOADLIBRARY);
}

// A path with white space is registered in its short form; the short form
// here is a second name of the same folder.
TEST_F(RegistrationTest, APathWithABlankIsRegisteredShort) {
    namespace fs = std::filesystem;
    const std::string real = LibraryPath();
    const std::string longDir = Store().Folder() + "/with blank";
    const std::string shortDir = Store().Folder() + "/WITHBL~1";
    const std::string file = real.substr(real.rfind('/') + 1);
    fs::create_directories(longDir);
    fs::create_symlink(real, longDir + "/" + file);
    fs::create_symlink(longDir, shortDir);

    struct Case {
        std::string Path, Registered;
        bool Shortened;
    } cases[] = {
        {longDir + "/" + file, shortDir + "/" + file, true},
        {real, real, false},
    };
    for (const Case &c : cases) {
        Store().Reset();
        ResetFaults();
        Faults().FakeModule = LibraryModule();
        Faults().ModulePath = c.Path;
        Faults().ShortFrom = "with blank";
        Faults().ShortTo = "WITHBL~1";
        ASSERT_EQ(DllRegisterServer(), S_OK) << c.Path;
        EXPECT_EQ(Value(ClassKey + "\\InprocServer32"), c.Registered);
        EXPECT_EQ(Faults().ShortPathCalls.empty(), !c.Shortened) << c.Path;
    }
}

} // namespace
} // namespace wiztest
