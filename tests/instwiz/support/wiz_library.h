// The wizard library as the tests see it: its module, its file, a store.
#ifndef VX_TEST_WIZ_LIBRARY_H
#define VX_TEST_WIZ_LIBRARY_H

#include <string>
#include <utility>
#include <vector>

#include "VelKorInstWizAx.h"
#include "vxwin.h"
#include "wiz_faults.h"
#include "wiz_registry.h"

namespace wiztest {

// The library's module handle and the path of its file.
HMODULE LibraryModule();
std::string LibraryPath();

// The store of this test program (one per process, empty at first use).
TempRegistry &Store();

// The host's device list as the exports read it back: address and port, in
// order (a failed read is a test failure).
typedef std::vector<std::pair<std::string, int>> TList;
TList HostList();

// Every test of the library starts with an empty store, no faults armed,
// no form and an empty host list.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace wiztest

#endif
