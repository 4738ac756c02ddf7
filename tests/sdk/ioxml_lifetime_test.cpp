// TIoXml objects whose events run on another thread than their owner's,
// and a derived class that ends its connection from a completion.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ioxml_object.h"
#include "poll_until.h"
#include "support/ioxml_owner.h"
#include "support/xmlread_docs.h"
#include "vxxml.h"
#include "xmlread_readers.h"

namespace {

using namespace sdktest;
using namespace vxlapi;
using vxtest::Clock;
typedef std::vector<std::string> Kinds;

// An OnValuesLoaded handler that takes its time, then reads the document
// (in the connection's parse cache) and its sender.
struct SlowReader {
    void Values(TIoXmlValuesEventArgs &a) {
        Entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        TValuesXml<TValuesXmlBuffer> reader(a);
        TXmlGlobal details;
        reader.GetDeviceInfo(details);
        Name = details.Name;
        StateSeen = static_cast<TIoXml *>(a.Sender)->State.load();
        Left = Clock::now();
    }
    std::atomic<bool> Entered{false};
    std::string Name;
    int StateSeen = -1;
    Clock::time_point Left;
};

TEST(IoXmlLifetime, DestroyedOnItsThreadWhileItsEventRunsOnTheWindowsThread) {
    static int tag, otherTag;
    TIoXml keeper(&tag); // the window, and so every event, is this thread's
    SlowReader reader;
    std::atomic<bool> deleted{false};
    Clock::time_point deletedAt;
    std::thread user([&] {
        TIoXml *b = new TIoXml(&otherTag);
        b->SetOnValuesLoaded(
            new EventHandler<SlowReader, TIoXmlValuesEventArgs>(&reader, &SlowReader::Values));
        if (b->Open() == 0 && b->LoadValuesXml(VelmoraValuesXml()) == 0)
            vxtest::poll_until([&] { return reader.Entered.load(); }, 10000, 1);
        delete b; // while this thread's handler runs on the window's thread
        deletedAt = Clock::now();
        deleted = true;
    });
    bool done = vxtest::pump_until([&] { return deleted.load(); }, 10000);
    user.join();
    ASSERT_TRUE(done);
    ASSERT_TRUE(reader.Entered);
    EXPECT_EQ("Server room & UPS", reader.Name) << "the document was still there";
    EXPECT_EQ(1, reader.StateSeen) << "the sender was alive inside its event";
    EXPECT_GE(deletedAt, reader.Left) << "the destructor waited for the event";
}

// Ends its connection from its values completion, on the worker.
class ClosingXml : public TIoXml {
public:
    explicit ClosingXml(void *owner) : TIoXml(owner) {}
    ~ClosingXml() override { Retire(); }

    std::atomic<bool> CloseThere{true};
    std::atomic<bool> Returned{false};

protected:
    void DoValuesRead(int id, void *ctx, int index, vxxml_values_t *v,
                      vxxml_values_count_t *c) override {
        TIoXml::DoValuesRead(id, ctx, index, v, c);
        if (!CloseThere) return;
        Close();
        Returned = true; // never: the worker ends inside Close
    }
};

TEST(IoXmlLifetime, DerivedClassClosesFromItsCompletion) {
    static int tag;
    ClosingXml x(&tag);
    XmlOwner owner(x);
    ASSERT_EQ(0, x.Open());
    int id = x.ConnectionId;
    ASSERT_EQ(0, x.LoadValuesXml(VelmoraValuesXml()));
    ASSERT_TRUE(
        vxtest::pump_until([&] { return x.State.load() == 0 && vxxml_type_of(id) == -1; }, 5000))
        << "closed, and the library's slot free";
    EXPECT_EQ(-1, x.ConnectionId.load());
    vxtest::pump_for(100);
    EXPECT_FALSE(x.Returned);
    // No handler runs on a worker, and the document posted before the
    // close belongs to a closed connection.
    EXPECT_EQ((Kinds{"open", "loading"}), owner.Kinds());

    // Nothing was left locked: the object opens again and gets its events,
    // and so does another object.
    x.CloseThere = false;
    ASSERT_EQ(0, x.Open());
    ASSERT_EQ(0, x.LoadValuesXml(KorvaneValuesXml()));
    ASSERT_TRUE(vxtest::pump_until([&] { return owner.Count("values") == 1; }, 10000));
    EXPECT_EQ("Boiler I/O", owner.Details.Name);
    TIoXml other(&tag);
    XmlOwner seen(other);
    ASSERT_EQ(0, other.Open());
    ASSERT_EQ(0, other.LoadValuesXml(VelmoraValuesXml()));
    EXPECT_TRUE(vxtest::pump_until([&] { return seen.Count("values") == 1; }, 10000));
}

} // namespace
