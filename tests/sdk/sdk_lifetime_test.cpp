// Lifetimes of both layers' objects across threads: the one hidden window of
// each layer, and what later objects still receive.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ioxml_object.h"
#include "support/ioxml_owner.h"
#include "support/udps_owner.h"
#include "support/udps_probe.h"
#include "support/xmlread_docs.h"
#include "vxxml.h"

namespace {

using namespace sdktest;
using vxlapi::TIoXml;
using vxlapi::TUdps;

// What the tests need of a layer.
struct UdpsLayer {
    typedef ProbeUdps Object;
    static const char *ClassName() { return "TUdpsWndClass"; }
    static HWND Window() { return TUdps::CurrentWindow(); }
    static int Users() { return ProbeUdps::Users(); }
    // A new object on this thread receives an asynchronous event.
    static bool EventArrives(void *tag) {
        ProbeUdps u(tag);
        UdpsOwner owner;
        owner.Bind(u);
        u.Status = TUdps::StatusSearch;
        std::thread([&] { ProbeUdps::SearchDone(u.Ctx()); }).join();
        return vxtest::pump_until([&] { return owner.CountOf("search") == 1; }, 3000);
    }
};

struct IoXmlLayer {
    typedef TIoXml Object;
    static const char *ClassName() { return "TIoXmlWndClass"; }
    static HWND Window() { return TIoXml::CurrentWindow(); }
    static int Users() { return TIoXml::WindowUsers(); }
    static bool EventArrives(void *tag) {
        TIoXml x(tag);
        XmlOwner owner(x);
        if (x.Open() != 0 || x.LoadValuesXml(VelmoraValuesXml()) != 0) return false;
        return vxtest::pump_until([&] { return owner.Count("values") == 1; }, 10000);
    }
};

// Lets n threads go on together.
class Meeting {
public:
    explicit Meeting(int n) : Left(n) {}
    void Meet() {
        --Left;
        while (Left.load() > 0) std::this_thread::yield();
    }

private:
    std::atomic<int> Left;
};

template <class Layer> class SdkLifetimeTest : public ::testing::Test {
protected:
    // The XML library stays up between rounds, so a round only counts.
    void SetUp() override { vxxml_init(); }
    void TearDown() override { vxxml_uninit(); }
};

typedef ::testing::Types<UdpsLayer, IoXmlLayer> Layers;
TYPED_TEST_SUITE(SdkLifetimeTest, Layers);

TYPED_TEST(SdkLifetimeTest, ObjectsOfTwoThreadsLeaveOneWindowOrNone) {
    typedef typename TypeParam::Object Object;
    static int tags[2];
    struct Case {
        const char *name;
        // Thread 0's part and thread 1's part of one round; they meet first.
        void (*part[2])(Meeting &);
    } cases[] = {
        {"the last two objects destroyed at once",
         {[](Meeting &m) {
              Object *o = new Object(&tags[0]);
              m.Meet();
              delete o;
          },
          [](Meeting &m) {
              Object *o = new Object(&tags[1]);
              m.Meet();
              delete o;
          }}},
        {"a construction racing the last destruction",
         {[](Meeting &m) {
              Object *o = new Object(&tags[0]);
              m.Meet();
              delete o;
          },
          [](Meeting &m) {
              m.Meet();
              delete new Object(&tags[1]);
          }}},
    };
    for (const Case &c : cases) {
        for (int round = 0; round < 100; ++round) {
            Meeting meeting(2);
            std::thread a(c.part[0], std::ref(meeting));
            std::thread b(c.part[1], std::ref(meeting));
            a.join();
            b.join();
            ASSERT_EQ(TypeParam::Window(), nullptr) << c.name << ", round " << round;
            ASSERT_EQ(TypeParam::Users(), 0) << c.name << ", round " << round;
        }
        // Both threads have ended; an object made now has a window of its
        // own thread and gets its events.
        static int later;
        EXPECT_TRUE(TypeParam::EventArrives(&later)) << c.name;
        EXPECT_EQ(TypeParam::Window(), nullptr);
    }
}

TYPED_TEST(SdkLifetimeTest, ManyOwnersInARowLeaveNoClassBehind) {
    typedef typename TypeParam::Object Object;
    static int owners[64];
    WNDCLASSA info = {};
    for (int &owner : owners) {
        {
            Object first(&owner);
            Object second(&owners[0]); // another owner's later object changes nothing
            ASSERT_TRUE(GetClassInfoA(&owner, TypeParam::ClassName(), &info));
        }
        ASSERT_FALSE(GetClassInfoA(&owner, TypeParam::ClassName(), &info))
            << "the class went with its window";
    }
    // And the layer still works for the next owner.
    static int next;
    EXPECT_TRUE(TypeParam::EventArrives(&next));
    EXPECT_FALSE(GetClassInfoA(&next, TypeParam::ClassName(), &info));
}

} // namespace
