// Both server libraries in one process: each exports the UDP functions of
// its own UDP library, and a search or a refusal in one leaves the other's
// table and last error alone.
#include <gtest/gtest.h>

#include <string.h>

#include "support/scoutax_net.h"
#include "vxudps.h"

namespace {

using namespace scoutaxtest;

// The UDP functions a library exports, found by name.
struct UdpFunctions {
    explicit UdpFunctions(HMODULE module)
        : Init(Find<decltype(&vxudps_init)>(module, "vxudps_init")),
          Search(Find<decltype(&vxudps_search)>(module, "vxudps_search")),
          SearchFinish(Find<decltype(&vxudps_search_finish)>(module, "vxudps_search_finish")),
          Count(Find<decltype(&vxudps_count)>(module, "vxudps_count")),
          Error(Find<decltype(&vxudps_error)>(module, "vxudps_error")),
          MutexInit(Find<decltype(&vx_thread_mutex_init)>(module, "vx_thread_mutex_init")),
          SemPost(Find<decltype(&vx_sem_post)>(module, "vx_sem_post")) {}

    bool Complete() const {
        return Init && Search && SearchFinish && Count && Error && MutexInit && SemPost;
    }
    std::string LastError() const {
        vx_error_t e;
        memset(&e, 0, sizeof e);
        Error(&e);
        return e.sdk_desc;
    }

    decltype(&vxudps_init) Init;
    decltype(&vxudps_search) Search;
    decltype(&vxudps_search_finish) SearchFinish;
    decltype(&vxudps_count) Count;
    decltype(&vxudps_error) Error;
    decltype(&vx_thread_mutex_init) MutexInit;
    decltype(&vx_sem_post) SemPost;

private:
    template <class TFn> static TFn Find(HMODULE module, const char *name) {
        return reinterpret_cast<TFn>(GetProcAddress(module, name));
    }
};

class UdpsTwoLibrariesTest : public NetTest {};

TEST_F(UdpsTwoLibrariesTest, EachLibraryExportsItsOwnUdpLibrary) {
    StartDevices(3);
    HMODULE wizardModule = LoadLibraryA(WizardPath());
    ASSERT_NE(wizardModule, nullptr) << WizardPath();
    UdpFunctions wizard(wizardModule), server(ScoutAxModule());
    ASSERT_TRUE(wizard.Complete());
    ASSERT_TRUE(server.Complete()) << "the server library exports the UDP functions too";
    EXPECT_NE(wizard.Count, server.Count);
    EXPECT_NE(wizard.MutexInit, server.MutexInit);
    EXPECT_NE(wizard.SemPost, server.SemPost);
    int before = wizard.Count();

    // A Udps object searches with the server's library: its exported
    // functions see that search, the wizard's do not.
    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    SearchAndWait(udps.Get(), sink);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 3);
    EXPECT_EQ(server.Count(), 3) << "the object's search, through the server's export";
    EXPECT_EQ(wizard.Count(), before) << "the wizard's UDP library saw no search";

    // A search with the wizard's own functions, one device silent: the
    // server's table keeps its three records.
    vxsim::Faults silent;
    silent.no_answer = true;
    Sim.set_fault(2, silent);
    ASSERT_EQ(wizard.Init(), 0) << "the wizard's library was not started by the server's";
    ASSERT_EQ(wizard.Search(0, nullptr), 0);
    ASSERT_TRUE(vxsim::wait_until([&] { return wizard.SearchFinish() == 0; }, 20000));
    EXPECT_EQ(wizard.Count(), 2);
    EXPECT_EQ(server.Count(), 3);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 3);

    // A refusal is recorded in the refusing library's last error only.
    EXPECT_EQ(wizard.Init(), -1);
    EXPECT_EQ(wizard.LastError(), "Init already run");
    EXPECT_NE(server.LastError(), "Init already run");
}

} // namespace
