// A registration of the size of one server's DllRegisterServer (class,
// ProgID and type library keys) into a registry store of 10,000 keys.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "vxcom.h"

namespace {

using Clock = std::chrono::steady_clock;

const char Text[] =
    "library BenchLib {6B2E0000-0000-4000-8000-000000000011} version 1.0 lcid 0x409 "
    "help \"Bench library\"\n"
    "interface IBench {6B2E0000-0000-4000-8000-000000000012} dual\n"
    "  method 1 Run([out, retval] long* RetVal)\n"
    "end\n"
    "dispinterface IBenchEvents {6B2E0000-0000-4000-8000-000000000013}\n"
    "  method 1 OnDone()\n"
    "end\n"
    "coclass BenchObj {6B2E0000-0000-4000-8000-000000000014} creatable\n"
    "  default interface IBench\n"
    "  default source IBenchEvents\n"
    "end\n";

bool Put(const std::string &key, const char *name, const std::string &value) {
    HKEY k;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG r =
        RegSetValueExA(k, name, 0, REG_SZ, (const BYTE *)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

// The eight entries of a class's registration, then its type library.
bool Register(ITypeLib *lib, const std::u16string &path) {
    const std::string clsid = "CLSID\\{6B2E0000-0000-4000-8000-000000000014}";
    bool ok = Put(clsid, nullptr, "Bench Object");
    ok = Put(clsid + "\\InprocServer32", nullptr, "/usr/lib/libBench.so") && ok;
    ok = Put(clsid + "\\InprocServer32", "ThreadingModel", "Apartment") && ok;
    ok = Put("Bench.Obj", nullptr, "Bench Object") && ok;
    ok = Put("Bench.Obj\\CLSID", nullptr, "{6B2E0000-0000-4000-8000-000000000014}") && ok;
    ok = Put(clsid + "\\ProgID", nullptr, "Bench.Obj") && ok;
    ok = Put(clsid + "\\Version", nullptr, "1.0") && ok;
    ok = Put(clsid + "\\Typelib", nullptr, "{6B2E0000-0000-4000-8000-000000000011}") && ok;
    return ok && SUCCEEDED(RegisterTypeLib(lib, path.c_str(), nullptr));
}

} // namespace

int main() {
    char dir[] = "/tmp/vxbench-XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    std::string store = std::string(dir) + "/registry", tlb = std::string(dir) + "/bench.tlb";
    setenv("VX_REGISTRY", store.c_str(), 1);
    // 10,000 keys of other classes, as a store that many servers filled.
    {
        std::ofstream out(store);
        out << "VXREG 1\n[HKEY_CLASSES_ROOT]\n[HKEY_CLASSES_ROOT\\CLSID]\n";
        char guid[64];
        for (int i = 0; i < 3333; ++i) {
            snprintf(guid, sizeof guid, "{%08X-0000-4000-8000-000000000000}", i);
            out << "[HKEY_CLASSES_ROOT\\CLSID\\" << guid << "]\n@=sz:\"Object " << i << "\"\n";
            out << "[HKEY_CLASSES_ROOT\\CLSID\\" << guid << "\\InprocServer32]\n"
                << "@=sz:\"/usr/lib/libObject" << i << ".so\"\n"
                << "\"ThreadingModel\"=sz:\"Apartment\"\n";
            out << "[HKEY_CLASSES_ROOT\\CLSID\\" << guid << "\\ProgID]\n@=sz:\"Vendor.Object" << i
                << "\"\n";
        }
        out << "[HKEY_CURRENT_USER]\n[HKEY_LOCAL_MACHINE]\n";
    }
    std::ofstream(tlb) << Text;
    std::u16string wtlb(tlb.begin(), tlb.end());
    ITypeLib *lib = nullptr;
    if (FAILED(LoadTypeLib(wtlb.c_str(), &lib))) return 1;
    HKEY probe;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &probe) != ERROR_SUCCESS) return 1;
    RegCloseKey(probe);

    std::vector<double> ms;
    for (int round = 0; round < 9; ++round) {
        // Each round from a store without the class, read fresh by the process.
        HKEY k;
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "Bench.Obj\\CLSID");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "Bench.Obj");
        for (const char *sub : {"InprocServer32", "ProgID", "Version", "Typelib", ""}) {
            std::string p = std::string("CLSID\\{6B2E0000-0000-4000-8000-000000000014}") +
                            (sub[0] ? "\\" : "") + sub;
            RegDeleteKeyA(HKEY_CLASSES_ROOT, p.c_str());
        }
        (void)k;
        Clock::time_point start = Clock::now();
        if (!Register(lib, wtlb)) {
            fprintf(stderr, "registration failed\n");
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    printf("registration into a store of 10,000 keys: median %.1f ms, best %.1f ms, worst %.1f ms "
           "(goal: under 50 ms)\n",
           ms[ms.size() / 2], ms.front(), ms.back());
    lib->Release();
    unlink(store.c_str());
    unlink((store + ".lock").c_str());
    unlink(tlb.c_str());
    rmdir(dir);
    return 0;
}
