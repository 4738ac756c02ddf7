// The wizard library as the tests see it.
#include <gtest/gtest.h>

#include "wiz_library.h"

namespace wiztest {

HMODULE LibraryModule() {
    return VxModuleOf(reinterpret_cast<const void *>(&InstWiz_Show));
}

std::string LibraryPath() {
    char path[4096];
    DWORD n = GetModuleFileNameA(LibraryModule(), path, sizeof path);
    return std::string(path, n < sizeof path ? n : 0);
}

TempRegistry &Store() {
    static TempRegistry store;
    return store;
}

TList HostList() {
    TList out;
    for (int i = 0; i < InstWiz_GetCount(); i++) {
        char ip[20];
        int port = 0;
        EXPECT_EQ(InstWiz_GetDevice(i, ip, &port), 0);
        out.emplace_back(ip, port);
    }
    return out;
}

void LibraryTest::SetUp() {
    Store().Reset();
    ResetFaults();
}

void LibraryTest::TearDown() {
    ResetFaults();
    InstWiz_Destroy();
}

} // namespace wiztest
