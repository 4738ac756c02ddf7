// Error table and error records of the XML library.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "vxxml_internal.h"

namespace {

// The first tests hold the library's message lookup, vx_error_i2s, against a written-out table of
// every code and text. The others write records with vxxml_set_error, read them back with
// vxxml_error or print them, and check both the library's part and the system error stored with
// it. None of them starts the library, so the records have to work without it. Records belong to
// slots, and each test sets up the slot it reads, as a slot may still hold what an earlier test
// left there.
struct Row {
    int code;
    const char *text;
};

// The whole table as the library's users read it. The numbers are written
// out here, not taken from the names: a host sees them in its records.
const Row kRows[] = {
    {0, "NULL"},
    {1, "Action not finish"},
    {2, "Action not valid"},
    {3, "Index not found"},
    {4, "Index not valid"},
    {5, "Memory not found"},
    {6, "File open failure"},
    {7, "File write failure"},
    {8, "File read failure"},
    {9, "File close failure"},
    {10, "File not found"},
    {11, "File not valid"},
    {12, "File size >= buffer_size_max"},
    {13, "IP not valid"},
    {14, "IP:PORT not found"},
    {15, "IP:PORT already use"},
    {16, "ID not found"},
    {17, "ID already use"},
    {18, "ID >= VXXML_ID_COUNT_MAX"},
    {19, "Timeout"},
    {20, "Semaphore init failed"},
    {21, "Semaphore post failed"},
    {22, "Semaphore wait failed"},
    {23, "Mutex init failed"},
    {24, "Mutex lock failed"},
    {25, "Mutex unlock failed"},
    {26, "Socket init failed"},
    {27, "Socket create failed"},
    {28, "Socket connect failure"},
    {29, "Socket nonblock setup failed"},
    {30, "Socket select write failure"},
    {31, "Socket select read failure"},
    {32, "Socket select failure"},
    {33, "Socket select timeout"},
    {34, "Recv failed"},
    {35, "Send failed"},
    {36, "Thread 0 not exit"},
    {37, "Thread 0 creation failed"},
    {38, "Thread creation failed"},
    {39, "Thread not exit"},
    {40, "Thread not run"},
    {41, "Count modules = VX*_MODULES_MAX"},
    {42, "p_password >= AUTHENTICATE_MAX"},
    {43, "p_user >= AUTHENTICATE_MAX"},
    {44, "Create XML parser failure"},
    {45, "XML file not valid"},
    {46, "HTTP not found"},
    {47, "HTTP: Bad Request"},
    {48, "HTTP: Unauthorized"},
    {49, "HTTP: Payment Required"},
    {50, "HTTP: Forbidden"},
    {51, "HTTP: Not Found"},
    {52, "HTTP: Method Not Allowed"},
    {53, "HTTP: Not Acceptable"},
    {54, "HTTP: Proxy Authentication Required"},
    {55, "HTTP: Request Timeout"},
    {56, "HTTP: Conflict"},
    {57, "HTTP: Gone"},
    {58, "HTTP: Length Required"},
    {59, "HTTP: Precondition Failed"},
    {60, "HTTP: Request Entity Too Large"},
    {61, "HTTP: Request-URI Too Long"},
    {62, "HTTP: Unsupported Media Type"},
    {63, "HTTP: Requested Range Not Satisfiable"},
    {64, "HTTP: Expectation Failed"},
    {65, "HTTP: Internal Server Error"},
    {66, "HTTP: Not Implemented"},
    {67, "HTTP: Bad Gateway"},
    {68, "HTTP: Service Unavailable"},
    {69, "HTTP: Gateway Timeout"},
    {70, "HTTP Version Not Supported"},
    {71, "HTTP unknown"},
    {72, "Number not in range"},
    {73, "Unknown value"},
    {74, "No data"},
    {75, "Buffer is full"},
    {76, "Checksum is failure"},
    {77, "Memory for page not alloc"},
    {78, "Memory for buffer not alloc"},
    {79, "TEA authorization failure"},
    {80, "Modul use more somewhere"},
    {81, "Length > LENGTH_MAX"},
    {82, "Socket reuseaddr setup failed"},
    {83, "Socket sndbuf setup failed"},
    {84, "Socket maxseg setup failed"},
    {85, "Assert: Pointer is NULL"},
    {86, "Server create failed"},
    {87, "Client connect failed"},
    {88, "Socket linger setup failed"},
    {89, "Resolve address failed"},
};

TEST(XmlErrorTable, EveryRowGivesItsMessage) {
    // Codes 0 to 89 make 90 rows. Without this check a row dropped from the table would go
    // unnoticed, since the loop tests only what is listed.
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], 90u);
    size_t longest = 0;
    for (const Row &r : kRows) {
        char text[38];
        // Filling the buffer first means that a message without its terminator, or one not written
        // at all, can't pass by luck.
        memset(text, 'x', sizeof text);
        // The function returns the caller's own buffer, so it can be used directly as an argument.
        EXPECT_EQ(vx_error_i2s(r.code, text), text);
        EXPECT_STREQ(text, r.text) << "code " << r.code;
        longest = std::max(longest, strlen(r.text));
    }
    // The longest is the text of code 63, with 37 characters; the terminator makes 38. A longer
    // message would need larger buffers wherever this size is used.
    EXPECT_EQ(longest, 37u); // a 38-byte buffer holds every message
}

TEST(XmlErrorTable, CodesOutsideTheTableGiveNull) {
    // 90 is the first code past the table, and -90 catches a lookup that ignores the sign.
    for (int code : {90, -1, 1000, -90}) {
        // The starting text shows that an unknown code overwrites the buffer and doesn't leave old
        // text standing.
        char text[38] = "unchanged";
        vx_error_i2s(code, text);
        EXPECT_STREQ(text, "NULL") << code;
    }
    // Code 5 is valid, so the null result comes from the missing buffer alone.
    EXPECT_EQ(vx_error_i2s(5, nullptr), nullptr);
}

TEST(XmlErrorRecord, RecordsCodeMessageAndRuntimeError) {
    // Has to be set directly before the record is written: vxxml_set_error picks up errno at that
    // moment, and a library call in between could change it.
    errno = ENOENT;
    vxxml_set_error(7, VXXML_E_HTTP_416);
    vx_error_t rec;
    ASSERT_EQ(vxxml_error(7, &rec), 0);
    EXPECT_EQ(rec.sdk_code, VXXML_E_HTTP_416);
    EXPECT_STREQ(rec.sdk_desc, "HTTP: Requested Range Not Satisfiable");
    EXPECT_EQ(rec.sys_code, ENOENT);
    EXPECT_STREQ(rec.sys_desc, strerror(ENOENT));
    // Slot 0 and other slots are not touched.
    vxxml_set_error(0, 0);
    vx_error_t other;
    vxxml_error(0, &other);
    EXPECT_EQ(other.sdk_code, 0);
    // This is the four-letter word that the table holds for code 0, not a null pointer or an empty
    // string.
    EXPECT_STREQ(other.sdk_desc, "NULL");
}

TEST(XmlErrorRecord, UnknownCodeIsKeptWithNullMessage) {
    vxxml_set_error(3, VXXML_ERROR_COUNT);
    vx_error_t rec;
    vxxml_error(3, &rec);
    // The number survives although no message belongs to it, so a reader of the record can still
    // tell it from code 0, whose text is the same.
    EXPECT_EQ(rec.sdk_code, VXXML_ERROR_COUNT);
    EXPECT_STREQ(rec.sdk_desc, "NULL");
}

TEST(XmlErrorRecord, BadIdsAreRefusedOnSlotZero) {
    vx_error_t rec;
    // A known pattern in the record makes any write by the refused calls visible in the comparison
    // below.
    memset(&rec, 0x55, sizeof rec);
    vx_error_t before = rec;
    // 100 is the first id past the slots and -1 lies below them. With no slot of their own, both
    // refusals are recorded in slot 0.
    EXPECT_EQ(vxxml_error(100, &rec), -1);
    EXPECT_EQ(vxxml_error(-1, &rec), -1);
    EXPECT_EQ(memcmp(&rec, &before, sizeof rec), 0);
    vxxml_error(0, &rec);
    EXPECT_EQ(rec.sdk_code, VXXML_E_ID_RANGE);
    EXPECT_STREQ(rec.sdk_desc, "ID >= VXXML_ID_COUNT_MAX");
}

TEST(XmlErrorRecord, PrintUsesTheRecordFormat) {
    errno = 0;
    vxxml_set_error(9, 0);
    vx_error_t rec;
    vxxml_error(9, &rec);
    // The system text differs between platforms, so it is taken from the record and not written
    // out. With glibc and an error number of 0 the line reads: NULL (0): Success (0).
    std::string expected =
        std::string("NULL (0): ") + rec.sys_desc + " (" + std::to_string(rec.sys_code) + ")\n";
    testing::internal::CaptureStdout();
    int n = vxxml_error_print(9);
    // Pushes out text that stdio may still be buffering before the capture is read.
    fflush(stdout);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, expected);
    // The result is the number of characters printed, newline included, as with printf.
    EXPECT_EQ(n, (int)expected.size());
}

} // namespace
