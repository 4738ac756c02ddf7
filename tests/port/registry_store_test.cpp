// The store file: writers in several processes, a writer killed while it
// writes, and a damaged store.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/com_fixture.h"

using porttest::StoreTest;

// Handed to each child, so a writer works on whatever store VX_REGISTRY names at the moment it is
// started.
extern char **environ;

namespace {

using RegistryStoreTest = StoreTest;

// Starts a writer and returns without waiting. The environment is copied at the spawn, so a test
// may change VX_REGISTRY between two calls to send the writers to different paths. Each pid must
// later go to Wait, which also reaps the process.
pid_t StartWriter(const char *prefix, const char *count) {
    char *argv[] = {(char *)VXTEST_REGWRITER, (char *)prefix, (char *)count, nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, VXTEST_REGWRITER, nullptr, nullptr, argv, environ), 0);
    return pid;
}

// Returns the raw status, not the exit code. Zero means a normal exit with code 0; a killed writer
// has to be read with WIFSIGNALED.
int Wait(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
}

// Counts by enumerating until the first failure of any kind. A key that can't be opened counts as
// 0, so a missing key and an unreadable store look the same here.
DWORD CountKeys(const char *path) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return 0;
    DWORD n = 0;
    char name[256];
    for (;; ++n) {
        // Set again on each turn, because the call replaces the capacity with the length of the
        // name it returned.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(k, n, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(k);
    return n;
}

std::string FileText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    EXPECT_EQ(CountKeys("Stress"), 0u) << "this process read the store before the writers";
    pid_t a = StartWriter("a", "150");
    pid_t b = StartWriter("b", "150");
    // This process writes at the same time too.
    for (int i = 0; i < 50; ++i) {
        HKEY k;
        std::string p = "Stress\\c" + std::to_string(i);
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, p.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
    // Both writers must have ended before the count. Their prefixes and the \"c\" used here keep
    // all names apart, so the sum is 150 + 150 + 50 = 350, and any lost update shows as a smaller
    // number.
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    EXPECT_EQ(CountKeys("Stress"), 350u) << "every key of every writer, seen at once";
}

TEST_F(RegistryStoreTest, ALinkAndTheFileItNamesAreOneStore) {
    // Through a relative link; the store file does not exist yet.
    std::string link = Dir + "/link";
    // A relative target is resolved from the folder of the link, so \"registry\" means the file
    // Store in Dir. Until the first write the link points at nothing.
    ASSERT_EQ(symlink("registry", link.c_str()), 0);
    setenv("VX_REGISTRY", link.c_str(), 1);
    pid_t a = StartWriter("link", "150");
    // Changed only after the first writer was spawned: that one keeps the link's path, the second
    // gets the file's own path.
    setenv("VX_REGISTRY", Store.c_str(), 1);
    pid_t b = StartWriter("file", "150");
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    // With a lock named after the link, the two writers would hold different locks and could
    // overwrite each other's changes.
    EXPECT_NE(access((link + ".lock").c_str(), F_OK), 0) << "one lock, beside the file";
    EXPECT_EQ(CountKeys("Stress"), 300u) << "both writers' keys in the file";
    setenv("VX_REGISTRY", link.c_str(), 1);
    EXPECT_EQ(CountKeys("Stress"), 300u) << "and through the link";
}

TEST_F(RegistryStoreTest, ThreadsOfOneProcessWritingAtOnce) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                HKEY k;
                std::string p = "Stress\\t" + std::to_string(t) + "_" + std::to_string(i);
                // A failed ASSERT returns from the lambda only, so it ends this thread's loop and
                // not the test. The count after the joins would then fall short as well.
                ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, p.c_str(), 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &k, nullptr),
                          ERROR_SUCCESS);
                DWORD v = (DWORD)i;
                EXPECT_EQ(RegSetValueExA(k, "n", 0, REG_DWORD, (const BYTE *)&v, 4), ERROR_SUCCESS);
                // Reads while other threads write. The key this thread has just created must
                // already be visible, so the count can't be 0.
                EXPECT_EQ(CountKeys("Stress") > 0, true);
                RegCloseKey(k);
            }
        });
    for (std::thread &w : writers) w.join();
    // Names such as \"t2_7\" are unique to a thread and a turn, which gives 4 * 25 = 100 keys.
    EXPECT_EQ(CountKeys("Stress"), 100u);
}

TEST_F(RegistryStoreTest, WriterKilledMidWriteLeavesAWholeStore) {
    // A big store, so that each rewrite takes a while.
    pid_t fill = StartWriter("base", "1000");
    ASSERT_EQ(Wait(fill), 0);
    DWORD before = CountKeys("Stress");
    ASSERT_EQ(before, 1000u);
    for (int round = 0; round < 5; ++round) {
        std::string prefix = "k" + std::to_string(round) + "_";
        pid_t w = StartWriter(prefix.c_str(), "forever");
        // The delay grows from 30 ms to 98 ms in steps of 17 ms, so that the kill lands at
        // different points of the writer's work.
        usleep(30000 + round * 17000);
        // SIGKILL can't be caught, so the writer gets no chance to finish the file, remove a
        // temporary one or release anything itself.
        kill(w, SIGKILL);
        int status = Wait(w);
        EXPECT_TRUE(WIFSIGNALED(status));
        DWORD now = CountKeys("Stress");
        // Only a lower bound is possible, since how many keys a writer completes before it dies
        // varies. The new count becomes the bound of the next round.
        EXPECT_GE(now, before) << "round " << round << ": the store is whole and keeps all keys";
        before = now;
        HKEY k;
        // The count alone could hide a swap of old keys for new ones, so a key of the first fill
        // is also looked up by name.
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Stress\\base999", 0, KEY_READ, &k),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
    // A later writer goes on from whatever was left behind.
    pid_t after = StartWriter("after", "3");
    EXPECT_EQ(Wait(after), 0);
    // Exactly three more: the new writer must neither hang on what the killed ones left nor drop
    // or repeat any key.
    EXPECT_EQ(CountKeys("Stress"), before + 3);
}

TEST_F(RegistryStoreTest, DamagedStoreFailsEveryCallAndStays) {
    struct Case {
        const char *Text;
        const char *Why;
    } cases[] = {
        {"not a store\n", "line 1: not a registry store"},
        {"VXREG 1\n[HKEY_CLASSES_ROOT\\A]\n\"v\"=sz:\"unterminated\n", "line 3: bad value line"},
        {"VXREG 1\n[HKEY_CLASSES_ROOT\\A]\n@=sz:\"cut", "line 3: the last line is cut off"},
        {"VXREG 1\n[HKEY_CLASSES_ROOT\\A\\B]\n", "line 2: key before its parent"},
        {"VXREG 1\n[HKEY_NOWHERE]\n", "line 2: unknown root key"},
    };
    std::string debug = Dir + "/debug";
    // Sends the debug text to a file of the test, where the reports of damage are counted after
    // the loop.
    setenv("VX_DEBUG_OUTPUT", debug.c_str(), 1);
    for (const Case &c : cases) {
        { std::ofstream(Store, std::ios::binary) << c.Text; }
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT)
            << c.Text;
        char why[512];
        VxRegStoreError(why, sizeof why);
        // The error must name the store file as well as the line and the reason.
        EXPECT_NE(std::string(why).find(Store), std::string::npos) << why;
        EXPECT_NE(std::string(why).find(c.Why), std::string::npos) << why;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &k, nullptr),
                  ERROR_REGISTRY_CORRUPT);
        // Writing a value straight to a root needs no key to be opened first, so this call has to
        // find the damage by itself.
        EXPECT_EQ(RegSetValueExA(HKEY_CLASSES_ROOT, "v", 0, REG_SZ, (const BYTE *)"", 1),
                  ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(FileText(Store), c.Text) << "never replaced";
        // The COM functions report it as a registry failure.
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(u"Any.Thing", &clsid), REGDB_E_READREGDB);
    }
    unsetenv("VX_DEBUG_OUTPUT");
    std::istringstream lines(FileText(debug));
    std::string line;
    // The loop adds 1 for each line that holds the phrase. Five files with at least four failing
    // calls each must give 5 lines, not 20.
    int said = 0;
    while (std::getline(lines, line)) said += line.find(" is damaged: ") != std::string::npos;
    EXPECT_EQ(said, 5) << "once for each damaged file, not at every call";
    // Mended by hand: usable again at once.
    { std::ofstream(Store, std::ios::binary) << "VXREG 1\n[HKEY_CLASSES_ROOT\\A]\n"; }
    HKEY k;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    char why[64];
    // A return of 0 means there is no error to tell: the earlier damage is forgotten once the file
    // reads well.
    EXPECT_EQ(VxRegStoreError(why, sizeof why), 0u);
}

TEST_F(RegistryStoreTest, AStoreLargerThanTheLimitIsRefusedUnread) {
    // 64 << 20 is 67108864 bytes. A file of exactly that size is still read and fails on its
    // content; one byte more is refused for its size, which shows that the limit itself is
    // allowed.
    const off_t limit = 64 << 20;
    struct Case {
        off_t Size;
        const char *Why;
    } cases[] = {
        {limit, "is damaged: line 1:"},
        {limit + 1, "is too large: 67108865 bytes, more than the 64 MB a store may hold"},
    };
    for (const Case &c : cases) {
        // Sparse: all zero bytes, no line.
        { std::ofstream(Store, std::ios::binary | std::ios::trunc); }
        // Extends the empty file to the wanted size without writing the data, so 64 MB costs
        // neither time nor disk space.
        ASSERT_EQ(truncate(Store.c_str(), c.Size), 0);
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
        char why[512];
        VxRegStoreError(why, sizeof why);
        // The path, a space and the reason are searched as one string, so the reason must follow
        // the path directly.
        EXPECT_NE(std::string(why).find(Store + " " + c.Why), std::string::npos) << why;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &k, nullptr),
                  ERROR_REGISTRY_CORRUPT);
        struct stat st;
        ASSERT_EQ(stat(Store.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, c.Size) << "never replaced";
    }
}

TEST_F(RegistryStoreTest, AChangeThatWouldPassTheLimitFailsAndLeavesTheStore) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    std::string before = FileText(Store);
    // The text alone is one byte over the limit, so the change can't fit however the value is
    // encoded in the file.
    std::string big((64 << 20) + 1, 'x');
    EXPECT_EQ(RegSetValueExA(k, "big", 0, REG_SZ, (const BYTE *)big.c_str(), (DWORD)big.size() + 1),
              ERROR_CANTWRITE);
    char why[512];
    VxRegStoreError(why, sizeof why);
    EXPECT_NE(std::string(why).find(Store + ": the change would make it larger than 64 MB"),
              std::string::npos)
        << why;
    EXPECT_TRUE(FileText(Store) == before) << "the file as it was";
    DWORD size = 0;
    // A failed write must be undone in memory too. Otherwise this process would see a value that
    // no other process could read.
    EXPECT_EQ(RegQueryValueExA(k, "big", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND)
        << "what the store holds is what its file holds";
    RegCloseKey(k);
}

// The keys are put into the file directly, because a path given to the API is split at each
// backslash and could not create a single key named \"A\\B\". In the file %5C stands for the
// backslash, %25 for the percent sign and %0A for the newline.
TEST_F(RegistryStoreTest, EveryKeyNameTheReaderDecodesSurvivesAWrite) {
    struct Case {
        const char *Escaped, *Name;
    } cases[] = {
        {"A%5CB", "A\\B"},
        {"100%25", "100%"},
        {"line%0Abreak", "line\nbreak"},
    };
    for (const Case &c : cases) {
        std::string text = std::string("VXREG 1\n[HKEY_CLASSES_ROOT\\") + c.Escaped + "]\n";
        { std::ofstream(Store, std::ios::binary) << text; }
        // Any change writes the whole store back.
        EXPECT_EQ(RegSetValueExA(HKEY_CLASSES_ROOT, "touched", 0, REG_SZ, (const BYTE *)"", 1),
                  ERROR_SUCCESS)
            << c.Escaped;
        // Read as another process reads it: a copy of the file, so that the
        // store reads it again.
        std::string written = FileText(Store);
        { std::ofstream(Store + ".copy", std::ios::binary) << written; }
        ASSERT_EQ(rename((Store + ".copy").c_str(), Store.c_str()), 0);
        char name[256] = "";
        DWORD size = sizeof name;
        // The key from the file is the only one under this root, so it has index 0.
        EXPECT_EQ(
            RegEnumKeyExA(HKEY_CLASSES_ROOT, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS)
            << c.Escaped << ": the store read back";
        EXPECT_EQ(std::string(name), c.Name);
        // The writer must escape as the reader expects. An unescaped backslash would turn the name
        // into a path, and a raw newline would break the line in two.
        EXPECT_NE(written.find(std::string("\\") + c.Escaped + "]"), std::string::npos) << written;
    }
}

TEST_F(RegistryStoreTest, MissingOrEmptyStoreIsEmpty) {
    HKEY k;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    { std::ofstream(Store, std::ios::binary) << ""; }
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    // A store in a folder that does not exist yet is made with it.
    std::string deep = Dir + "/x/y/registry";
    setenv("VX_REGISTRY", deep.c_str(), 1);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    // The whole file is compared: the header, then all three roots even when empty, with each key
    // after its parent as the reader demands.
    EXPECT_EQ(FileText(deep), "VXREG 1\n[HKEY_CLASSES_ROOT]\n[HKEY_CLASSES_ROOT\\A]\n"
                              "[HKEY_CURRENT_USER]\n[HKEY_LOCAL_MACHINE]\n");
}

} // namespace
