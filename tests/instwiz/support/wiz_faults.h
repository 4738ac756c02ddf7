// Faults and records of platform calls that the wizard library makes. The
// test program defines these platform functions itself and exports them, so
// the library's calls reach them first; unarmed, each forwards to the
// porting layer.
#ifndef VX_TEST_WIZ_FAULTS_H
#define VX_TEST_WIZ_FAULTS_H

#include <string>
#include <vector>

#include "vxcom.h"

namespace wiztest {

struct TPlatformFaults {
    // RegSetValueExA of a value of this name ("@": the unnamed value of the
    // key that ends with FailKeySuffix) fails with FailCode.
    std::string FailValue, FailKeySuffix;
    LONG FailCode = ERROR_ACCESS_DENIED;
    // LoadTypeLib fails with this result when it is a failure: every call,
    // or, with LoadTypeLibFailFrom n > 0, the n-th and later calls for a
    // path that ends in ".so".
    HRESULT LoadTypeLibResult = S_OK;
    int LoadTypeLibFailFrom = 0;
    int LoadTypeLibCalls = 0;
    // GetModuleFileNameA of FakeModule gives ModulePath.
    HMODULE FakeModule = nullptr;
    std::string ModulePath;
    // GetShortPathNameA replaces ShortFrom by ShortTo in the path it gives.
    std::string ShortFrom, ShortTo;

    // Records: "key|name=data" of each RegSetValueExA (keys under
    // HKEY_CLASSES_ROOT), and each path given to GetShortPathNameA.
    std::vector<std::string> Writes;
    std::vector<std::string> ShortPathCalls;
};

// Arms nothing and forgets the records.
void ResetFaults();
TPlatformFaults &Faults();

} // namespace wiztest

#endif
