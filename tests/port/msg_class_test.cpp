// Window classes: registration by name and tag, lookup, removal.
#include <gtest/gtest.h>

#include <string>

#include "support/msg_fixture.h"

using porttest::MsgTest;
using porttest::RecordingProc;

namespace {

// A second procedure whose address differs from RecordingProc, so that a lookup shows which
// registration it found.
LRESULT CALLBACK OtherProc(HWND, UINT, WPARAM, LPARAM) {
    return 7;
}

// Fills in the three fields used here and leaves the rest zero. The name is stored as a pointer,
// so the caller's string has to outlive the use of the record.
WNDCLASSA ClassOf(const char *name, HINSTANCE tag, WNDPROC proc) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = tag;
    wc.lpszClassName = name;
    return wc;
}

using MsgClassTest = MsgTest;

TEST_F(MsgClassTest, InfoReportsProcedureAndTag) {
    WNDCLASSA info = {};
    ASSERT_TRUE(GetClassInfoA(Tag, ClassName.c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
    EXPECT_EQ(info.hInstance, Tag);
    // Both sides are char pointers, so this compares addresses and not text.
    EXPECT_EQ(info.lpszClassName, ClassName.c_str());

    // The address of a local serves as a tag under which nothing is registered.
    int other = 0;
    WNDCLASSA untouched = ClassOf("x", nullptr, OtherProc);
    EXPECT_FALSE(GetClassInfoA(&other, ClassName.c_str(), &untouched));
    // A failed lookup leaves the caller's record as it was.
    EXPECT_EQ(untouched.lpfnWndProc, &OtherProc);
    EXPECT_FALSE(GetClassInfoA(Tag, "no such class", &untouched));
}

// A class is identified by its name without regard to case together with its tag. The same name in
// capitals collides under Tag but is free under another tag.
TEST_F(MsgClassTest, NameIsKeyedWithTagAndIgnoresCase) {
    std::string upper = ClassName;
    for (char &c : upper) c = (char)toupper((unsigned char)c);
    WNDCLASSA same = ClassOf(upper.c_str(), Tag, OtherProc);
    EXPECT_EQ(RegisterClassA(&same), 0) << "the name is taken under this tag";

    int other = 0;
    WNDCLASSA apart = ClassOf(ClassName.c_str(), &other, OtherProc);
    ASSERT_NE(RegisterClassA(&apart), 0) << "another tag has its own classes";
    WNDCLASSA info = {};
    ASSERT_TRUE(GetClassInfoA(&other, ClassName.c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, &OtherProc);
    // The first class is unchanged by the refused registration and by the one under the other tag.
    ASSERT_TRUE(GetClassInfoA(Tag, upper.c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
    // The tag is a local's address and ends with this test, so its class is removed here.
    EXPECT_TRUE(UnregisterClassA(ClassName.c_str(), &other));
}

TEST(MsgClassRecords, InvalidRecordsAreRefused) {
    // The two lengths on either side of the limit: 255 is accepted, 256 is not.
    std::string longest(255, 'a'), tooLong(256, 'b');
    int tag = 0;
    struct Case {
        const char *what;
        const char *name;
        bool ok;
    } cases[] = {
        {"no name", nullptr, false},
        {"empty name", "", false},
        {"256 characters", tooLong.c_str(), false},
        {"255 characters", longest.c_str(), true},
    };
    for (const Case &c : cases) {
        WNDCLASSA wc = ClassOf(c.name, &tag, RecordingProc);
        EXPECT_EQ(RegisterClassA(&wc) != 0, c.ok) << c.what;
        if (c.ok) {
            // An accepted class is removed at once, under the tag it was registered with.
            EXPECT_TRUE(UnregisterClassA(c.name, &tag)) << c.what;
        }
    }
    EXPECT_EQ(RegisterClassA(nullptr), 0);
}

// A class stays registered as long as a window of it exists, and can be removed once the window is
// destroyed.
TEST_F(MsgClassTest, ClassWithWindowsCannotBeRemoved) {
    HWND w = NewWindow();
    EXPECT_FALSE(UnregisterClassA(ClassName.c_str(), Tag));
    ASSERT_TRUE(DestroyWindow(w));
    // The window is already destroyed, so its handle is taken off the fixture's list.
    Windows.clear();
    EXPECT_TRUE(UnregisterClassA(ClassName.c_str(), Tag));
    EXPECT_FALSE(UnregisterClassA(ClassName.c_str(), Tag)) << "already gone";
    WNDCLASSA wc = ClassOf(ClassName.c_str(), Tag, RecordingProc);
    ASSERT_NE(RegisterClassA(&wc), 0); // for TearDown
}

} // namespace
