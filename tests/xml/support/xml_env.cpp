// Helpers of the XML library tests.
#include "xml_env.h"
#include <functional>

#include <chrono>
#include <thread>

namespace xmltest {

void LibTest::SetUp() {
    ASSERT_EQ(vxxml_init(), 0);
}

void LibTest::TearDown() {
    vxxml_count_ref2zero();
    vxxml_uninit();
}

// A failed open and a wait that does not return 0 both give -1, so a caller that needs the reason
// has to call the library itself.
int open_running(const char *host, int port, const vxxml_settings_t *settings, void *ctx) {
    int id = vxxml_open(host, port, settings, ctx);
    if (id < 0) return -1;
    if (vxxml_wait_finish(id, VXXML_FINISH_OPEN, 2) != 0) return -1;
    return id;
}

int open_many_running(void *ctx) {
    int id = vxxml_open_many(ctx);
    if (id < 0) return -1;
    if (vxxml_wait_finish(id, VXXML_FINISH_OPEN, 2) != 0) return -1;
    return id;
}

int code_of(int id) {
    vx_error_t e;
    vxxml_error(id, &e);
    return e.sdk_code;
}

namespace {

// The context passed when a connection is opened with Recorder::table() has to be a pointer to a
// Recorder, since the cast cannot check it.
Recorder *rec(void *ctx) {
    return static_cast<Recorder *>(ctx);
}

void on_values(int id, void *ctx, int index, vxxml_values_t *v, vxxml_values_count_t *c) {
    Call call;
    call.what = "values";
    call.id = id;
    call.index = index;
    // data is true only when both structures arrived. The name is copied into the Call, so the
    // record stays valid after the callback returns.
    call.data = v && c;
    if (v) call.text = v->Root_Agent_DeviceName;
    rec(ctx)->record(call);
}

// Shared by the setup and sent callbacks, which differ only in the label. Without counts
// snmp_traps keeps its -1, so a missing structure can be told from a group with 0 entries.
Call setup_call(const char *what, int id, int index, vxxml_setup_t *s, vxxml_setup_count_t *c) {
    Call call;
    call.what = what;
    call.id = id;
    call.index = index;
    call.data = s && c;
    if (s) call.text = s->Root_Network_Name;
    if (c) call.snmp_traps = c->SnmpTraps;
    return call;
}

void on_setup(int id, void *ctx, int index, vxxml_setup_t *s, vxxml_setup_count_t *c) {
    rec(ctx)->record(setup_call("setup", id, index, s, c));
}

void on_sent(int id, void *ctx, int index, vxxml_setup_t *s, vxxml_setup_count_t *c) {
    rec(ctx)->record(setup_call("sent", id, index, s, c));
}

// This callback has no index, so the record keeps the default 0, which does not mean connection 0.
void on_all_values(int id, void *ctx) {
    Call call;
    call.what = "all_values";
    call.id = id;
    rec(ctx)->record(call);
}

void on_all_setup(int id, void *ctx) {
    Call call;
    call.what = "all_setup";
    call.id = id;
    rec(ctx)->record(call);
}

void on_connected(int id, void *ctx, int index) {
    Call call;
    call.what = "connected";
    call.id = id;
    call.index = index;
    rec(ctx)->record(call);
}

void on_failed(int id, void *ctx, int index, const vx_error_t *e) {
    Call call;
    call.what = "failed";
    call.id = id;
    call.index = index;
    // -1 marks a callback that came without an error record; 0 is what the other kinds of call
    // leave in this field.
    call.error_code = e ? e->sdk_code : -1;
    rec(ctx)->record(call);
}

} // namespace

// The table holds no recorder of its own. Each callback finds its recorder through the context, so
// one table can serve several recorders at once.
vxxml_callback_t Recorder::table() {
    vxxml_callback_t t;
    t.values_read = on_values;
    t.setup_read = on_setup;
    t.all_values_done = on_all_values;
    t.all_setup_done = on_all_setup;
    t.setup_sent = on_sent;
    t.connected = on_connected;
    t.connect_failed = on_failed;
    return t;
}

void Recorder::record(const Call &c) {
    // Nothing of the recorder is touched after the lock is let go: a waiter
    // may destroy it at once, while this worker goes on (or ends inside
    // on_call by closing its own connection).
    std::function<void(const Call &)> then;
    // on_call is copied while the log's lock is held, and the call below uses only that copy and
    // c. It runs for every kind of callback, so a hook meant for one kind has to check c.what.
    add(c, [&] { then = on_call; });
    if (then) then(c);
}

// The name goes into the document as it is, so a text with an ampersand or angle bracket has to be
// passed already escaped. It is also the text that on_values records.
std::string values_doc(const std::string &device_name) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<val:Root xmlns:val=\"http://www.example.com/values\">\n"
           "<Agent>\n<Version>2.1.5</Version>\n<XmlVer>1.01</XmlVer>\n<DeviceName>" +
           device_name +
           "</DeviceName>\n<Model>3</Model>\n</Agent>\n"
           "<SenSet>\n<Entry>\n<Name>T1</Name>\n<ID>215</ID>\n<Value>21.5</Value>\n</Entry>\n"
           "</SenSet>\n</val:Root>\n";
}

std::string setup_doc(const std::string &network_name, const std::string &trap_ip, int trap_port) {
    std::string traps = "<SnmpTraps>\n";
    if (!trap_ip.empty())
        traps += "<Entry>\n<Community>public</Community>\n<IPaddr>" + trap_ip +
                 "</IPaddr>\n<Port>" + std::to_string(trap_port) +
                 "</Port>\n<E>1</E>\n<Idx>1</Idx>\n</Entry>\n";
    traps += "</SnmpTraps>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<set:Root xmlns:set=\"http://www.example.com/setup\">\n"
           "<Agent>\n<Version>2.1.5</Version>\n<Model>3</Model>\n</Agent>\n" +
           traps + "<Network>\n<Name>" + network_name +
           "</Name>\n<IPAddr>10.200.1.1</IPAddr>\n<HTTPport>80</HTTPport>\n</Network>\n"
           "</set:Root>\n";
}

} // namespace xmltest
