// Unregistration while the store changes under it: the class key deleted
// by another process between two enumerations, the store damaged midway,
// and many processes registering and unregistering both servers at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/scoutax_host.h"

extern char **environ;

namespace {

// What happens to the store after the first enumeration of a walk.
enum class TMidway { Nothing, OtherProcessUnregisters, StoreDamaged };
TMidway Midway = TMidway::Nothing;
int EnumCalls = 0;
// A walk that steps past failed enumerations would take some 2^32 of them.
constexpr int EnumCallLimit = 1000;

const char Damaged[] = "damaged\n";

std::string StorePath() {
    return getenv("VX_REGISTRY");
}

std::string FileText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the store file whole, as another program would.
void ReplaceStore(const std::string &text) {
    std::string tmp = StorePath() + ".other";
    { std::ofstream(tmp, std::ios::binary) << text; }
    ASSERT_EQ(rename(tmp.c_str(), StorePath().c_str()), 0);
}

pid_t Spawn(std::vector<const char *> args, bool quiet) {
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(
        posix_spawn(&pid, args[0], &actions, nullptr, const_cast<char **>(args.data()), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void ChangeStoreMidway() {
    if (Midway == TMidway::OtherProcessUnregisters) {
        pid_t pid = Spawn({VX_VXREGSVR_PATH, "-u", scoutaxtest::ScoutAxPath()}, true);
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0) << "vxregsvr -u";
    } else {
        ReplaceStore(Damaged);
    }
}

} // namespace

// Interposes the porting layer's enumeration for every module of the process.
extern "C" LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                              LPDWORD reserved, LPSTR cls, LPDWORD cls_size, PFILETIME last_write) {
    typedef LONG (*TEnum)(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPSTR, LPDWORD, PFILETIME);
    static TEnum real = reinterpret_cast<TEnum>(dlsym(RTLD_NEXT, "RegEnumKeyExA"));
    LONG r = real(key, index, name, name_size, reserved, cls, cls_size, last_write);
    if (Midway == TMidway::Nothing) return r;
    if (++EnumCalls > EnumCallLimit) return ERROR_NO_MORE_ITEMS;
    if (EnumCalls == 1) ChangeStoreMidway();
    return r;
}

namespace {

using namespace scoutaxtest;

typedef HRESULT (*TNoArgs)(void);

const char ClassKey[] = "CLSID\\{27DBCE41-0F67-40F3-AD20-AC6CB2583100}";

bool KeyExists(const char *key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

class UdpsRegistryFaultTest : public HostTest {
protected:
    void TearDown() override {
        Midway = TMidway::Nothing;
        // Registered again for the other tests of the program.
        EXPECT_EQ(Entry<TNoArgs>("DllRegisterServer")(), S_OK);
    }
};

TEST_F(UdpsRegistryFaultTest, UnregisteringEndsWhenTheStoreChangesUnderIt) {
    TNoArgs unregister = Entry<TNoArgs>("DllUnregisterServer");
    ASSERT_NE(unregister, nullptr);
    const struct {
        const char *Name;
        TMidway Change;
    } cases[] = {
        {"the class key deleted by another process", TMidway::OtherProcessUnregisters},
        {"the store damaged", TMidway::StoreDamaged},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Entry<TNoArgs>("DllRegisterServer")(), S_OK) << c.Name;
        ASSERT_TRUE(KeyExists(ClassKey));
        std::string before = FileText(StorePath());
        EnumCalls = 0;
        Midway = c.Change;
        HRESULT hr = unregister();
        Midway = TMidway::Nothing;
        EXPECT_EQ(hr, S_OK) << c.Name << ": unregistering ignores failures";
        EXPECT_LT(EnumCalls, 10) << c.Name << ": the walk ends at the first failed enumeration";
        if (c.Change == TMidway::StoreDamaged) {
            EXPECT_EQ(FileText(StorePath()), Damaged) << "a damaged store is never replaced";
            ReplaceStore(before);
        } else {
            EXPECT_FALSE(KeyExists(ClassKey));
            EXPECT_FALSE(KeyExists("ScoutAx.Udps"));
        }
    }
}

TEST_F(UdpsRegistryFaultTest, ManyProcessesRegisteringAndUnregisteringBothServersAllEnd) {
    const int processes = 32;
    const auto limit = std::chrono::seconds(30);
    std::vector<pid_t> running;
    for (int i = 0; i < processes; ++i)
        running.push_back(Spawn({VX_REGCYCLE_PATH, "3", ScoutAxPath(), WizardPath()}, false));
    auto start = std::chrono::steady_clock::now();
    int failed = 0;
    while (!running.empty() && std::chrono::steady_clock::now() - start < limit) {
        for (size_t i = 0; i < running.size();) {
            int status = 0;
            if (waitpid(running[i], &status, WNOHANG) == running[i]) {
                failed += status != 0;
                running.erase(running.begin() + (long)i);
            } else {
                ++i;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    size_t hung = running.size();
    for (pid_t pid : running) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(hung, 0u) << "processes still running after " << limit.count() << " s";
    EXPECT_EQ(failed, 0) << "processes whose registration failed";
    HKEY root;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "", 0, KEY_READ, &root), ERROR_SUCCESS)
        << "the store is whole";
    RegCloseKey(root);
}

} // namespace
