// Shared base of the object layers: slots, handlers, error records.
#include <gtest/gtest.h>
#include <string.h>

#include "sdk_events.h"

namespace {

using namespace vxlapi;

// Counts its invocations and its deletion.
class CountingHandler : public TEventCustom {
public:
    CountingHandler(int *invoked, int *deleted) : Invoked(invoked), Deleted(deleted) {}
    ~CountingHandler() override { ++*Deleted; }
    void Invoke(TEventArgs &) override { ++*Invoked; }

    int *Invoked;
    int *Deleted;
};

TEST(SdkSlot, OwnsWhatItHolds) {
    int invoked = 0, deletedA = 0, deletedB = 0;
    TEventCustom *slot = nullptr;
    CountingHandler *a = new CountingHandler(&invoked, &deletedA);
    SetEventSlot(slot, a);
    SetEventSlot(slot, a);
    EXPECT_EQ(deletedA, 0) << "the handler the slot holds stays alive";
    EXPECT_EQ(slot, a);

    SetEventSlot(slot, new CountingHandler(&invoked, &deletedB));
    EXPECT_EQ(deletedA, 1) << "replaced once";
    SetEventSlot(slot, nullptr);
    EXPECT_EQ(deletedB, 1);
    EXPECT_EQ(slot, nullptr);
    SetEventSlot(slot, nullptr);
    EXPECT_EQ(deletedA + deletedB, 2) << "an empty slot deletes nothing";
}

TEST(SdkSlot, FiresOnlyWhenBound) {
    int invoked = 0, deleted = 0;
    TSdkObject sender(nullptr);
    TSdkSimpleEventArgs args(&sender);
    FireEvent(nullptr, args);
    CountingHandler h(&invoked, &deleted);
    FireEvent(&h, args);
    EXPECT_EQ(invoked, 1);
}

struct Target {
    int Simple(TSdkSimpleEventArgs &a) {
        Senders.push_back(a.Sender);
        return 5;
    }
    void Error(TSdkErrorEventArgs &a) {
        Operation = a.Operation;
        Text = a.Error.SdkDesc;
    }
    std::vector<TSdkObject *> Senders;
    int Operation = -1;
    std::string Text;
};

TEST(SdkHandler, CallsTheOwnersMemberWithTheArguments) {
    Target t;
    TSdkObject sender(&t);
    EventHandler<Target, TSdkSimpleEventArgs, int> simple(&t, &Target::Simple);
    EventHandler<Target, TSdkErrorEventArgs> error(&t, &Target::Error);
    TSdkSimpleEventArgs sa(&sender);
    TEventCustom &base = simple;
    base.Invoke(sa);
    ASSERT_EQ(t.Senders.size(), 1u);
    EXPECT_EQ(t.Senders[0], &sender);
    EXPECT_EQ(sender.Owner, &t);

    vx_error_t rec = {};
    strcpy(rec.sdk_desc, "Search already run");
    TSdkErrorEventArgs ea(&sender, 1, rec);
    static_cast<TEventCustom &>(error).Invoke(ea);
    EXPECT_EQ(t.Operation, 1);
    EXPECT_EQ(t.Text, "Search already run");
}

TEST(SdkError, FieldsAreCopiedByName) {
    struct Case {
        const char *what;
        int32_t sys, sdk;
        const char *sysDesc, *sdkDesc;
    } cases[] = {
        {"empty texts", 0, 0, "", ""},
        {"system failure", 98, 0, "Address already in use", "Bind socket failed"},
        {"library code", 0, 17, "", "Connect failed"},
    };
    for (const Case &c : cases) {
        vx_error_t rec;
        memset(&rec, 'x', sizeof rec);
        rec.sys_code = c.sys;
        rec.sdk_code = c.sdk;
        strcpy(rec.sys_desc, c.sysDesc);
        strcpy(rec.sdk_desc, c.sdkDesc);
        TSdkErrorEventArgs args(nullptr, 0, rec);
        EXPECT_EQ(args.Error.SysCode, c.sys) << c.what;
        EXPECT_EQ(args.Error.SdkCode, c.sdk) << c.what;
        EXPECT_EQ(args.Error.SysDesc, c.sysDesc) << c.what;
        EXPECT_EQ(args.Error.SdkDesc, c.sdkDesc) << c.what;
    }
}

TEST(SdkError, TextFillingItsWholeFieldIsReadWithinIt) {
    vx_error_t rec;
    memset(&rec, 'A', sizeof rec); // no terminator anywhere
    TSdkError e(rec);
    EXPECT_EQ(e.SysDesc, std::string(sizeof rec.sys_desc, 'A'));
    EXPECT_EQ(e.SdkDesc, std::string(sizeof rec.sdk_desc, 'A'));
    TSdkError copy = e;
    EXPECT_EQ(copy.SdkDesc, e.SdkDesc);
}

} // namespace
