// Apartments: each thread enters one, counted, single-threaded or
// multithreaded; the kind cannot change while the thread is inside.
#include "com/com_api.h"

#include "com_state.h"

namespace {

struct Apartment {
    int Count = 0;
    // Meaningful only while Count is above 0; the next first entry overwrites it.
    DWORD Kind = 0;
};
thread_local Apartment Current;

DWORD KindOf(DWORD coinit) {
    return (coinit & COINIT_APARTMENTTHREADED) != 0 ? COINIT_APARTMENTTHREADED
                                                    : COINIT_MULTITHREADED;
}

} // namespace

bool vxcomrt::InApartment() {
    return Current.Count > 0;
}

HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

HRESULT CoInitializeEx(LPVOID reserved, DWORD coinit) {
    if (reserved != nullptr) return E_INVALIDARG;
    DWORD kind = KindOf(coinit);
    if (Current.Count > 0) {
        // A refused call is not counted, so it must not be paired with CoUninitialize.
        if (Current.Kind != kind) return RPC_E_CHANGED_MODE;
        ++Current.Count;
        // S_FALSE is still a success: this entry was counted and needs its own CoUninitialize.
        return S_FALSE;
    }
    Current.Kind = kind;
    Current.Count = 1;
    return S_OK;
}

void CoUninitialize(void) {
    // At zero the thread may enter again with either kind.
    if (Current.Count > 0) --Current.Count;
}
