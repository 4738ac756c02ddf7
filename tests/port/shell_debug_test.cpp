// ShellExecuteA's "open" of a web address (through a stand-in opener) and
// OutputDebugStringA's sink.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/com_fixture.h"

using porttest::StoreTest;

namespace {

// The opener runs on its own, so its output is polled for up to 500 * 10 ms, about 5 seconds. Only
// text that ends in a newline counts as complete; otherwise the placeholder makes the caller's
// comparison fail.
std::string ReadWhenThere(const std::string &path) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        if (!s.str().empty() && s.str().back() == '\n') return s.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "<nothing>";
}

class ShellTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Opener = Dir + "/opener";
        Out = Dir + "/out";
        // Records its arguments and where its standard streams go.
        std::ofstream(Opener) << "#!/bin/sh\n"
                                 "s=$(readlink /proc/$$/fd/1)\n"
                                 "printf '%s|' \"$#\" \"$@\" > \"" +
                                     Out +
                                     ".tmp\"\n"
                                     "echo \"$s\" >> \"" +
                                     Out +
                                     ".tmp\"\n"
                                     "mv \"" +
                                     Out + ".tmp\" \"" + Out + "\"\n";
        // The stream above is a temporary and closes at the end of its statement. The script must
        // be closed as well as executable, since Linux won't run a file that is open for writing.
        chmod(Opener.c_str(), 0755);
        setenv("VX_OPENER", Opener.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VX_OPENER");
        StoreTest::TearDown();
    }
    std::string Opener, Out;
};

TEST_F(ShellTest, OpenStartsTheOpenerWithTheAddressAsItsOneArgument) {
    // Holds a space and characters that a shell would act on. The expected count of 1 and the
    // unchanged text show that no shell splits or expands the address.
    const char *url = "https://example.invalid/a b?x=1;touch$(id)&y='2'";
    HINSTANCE r = ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success with a value above 32; smaller ones are error codes.
    EXPECT_GT((intptr_t)r, 32);
    EXPECT_EQ(ReadWhenThere(Out), std::string("1|") + url + "|/dev/null\n");
    // Without this the next read could return the output of the first call.
    unlink(Out.c_str());
    // The default verb is "open".
    EXPECT_GT((intptr_t)ShellExecuteA(nullptr, nullptr, "http://h/", nullptr, nullptr, 1), 32);
    EXPECT_EQ(ReadWhenThere(Out), "1|http://h/|/dev/null\n");
}

TEST_F(ShellTest, OtherVerbsAndFilesAreRefused) {
    struct Case {
        const char *Verb, *File;
    } cases[] = {
        {"edit", "http://h/"},   {"print", "https://h/"},        {"open", "ftp://h/"},
        {"open", "/etc/passwd"}, {"open", "file:///etc/passwd"}, {"OPEN ", "http://h/"},
        {"open", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ((intptr_t)ShellExecuteA(nullptr, c.Verb, c.File, nullptr, nullptr, 1),
                  SE_ERR_NOASSOC)
            << (c.Verb ? c.Verb : "") << " " << (c.File ? c.File : "(null)");
    // Now the verb and address are fine and only the opener is missing, which has an error code of
    // its own.
    setenv("VX_OPENER", (Dir + "/missing").c_str(), 1);
    EXPECT_EQ((intptr_t)ShellExecuteA(nullptr, "open", "http://h/", nullptr, nullptr, 1),
              SE_ERR_FNF);
    // An opener started by mistake would need a moment to leave its file, so the check for its
    // absence waits first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(access(Out.c_str(), F_OK), 0) << "nothing was started";
}

using DebugOutputTest = StoreTest;

TEST_F(DebugOutputTest, AppendsEachTextWholeToTheSink) {
    std::string sink = Dir + "/debug";
    unsetenv("VX_DEBUG_OUTPUT");
    OutputDebugStringA("dropped\n");
    setenv("VX_DEBUG_OUTPUT", sink.c_str(), 1);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            std::string line = "writer " + std::to_string(t) + " " + std::string(200, 'x') + "\n";
            for (int i = 0; i < 50; ++i) OutputDebugStringA(line.c_str());
        });
    for (std::thread &w : writers) w.join();
    std::ifstream in(sink);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        // 7 for \"writer \", 1 digit, 1 space and 200 times \"x\" make 209; getline has removed
        // the newline. Texts mixed together would give other lengths.
        EXPECT_EQ(line.size(), 209u) << "no text torn apart";
        ++lines;
    }
    // 4 threads with 50 texts each. The text sent while the variable was unset must not appear.
    EXPECT_EQ(lines, 200);
    setenv("VX_DEBUG_OUTPUT", "-", 1);
    testing::internal::CaptureStderr();
    OutputDebugStringA("to standard error\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to standard error\n");
    unsetenv("VX_DEBUG_OUTPUT");
}

} // namespace
