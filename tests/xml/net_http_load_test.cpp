// Ninety-eight connections fetching at once from a slow device: the
// exchanges overlap, so the whole takes about one device's time.
// Runs inside scripts/netrun.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "support/fake_http.h"
#include "support/xml_env.h"

using namespace std::chrono;
using xmltest::Recorder;

namespace {

class ManyConnections : public xmltest::LibTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(getenv("VX_NET_INSIDE")) << "run inside scripts/netrun";
        xmltest::LibTest::SetUp();
    }
};

TEST_F(ManyConnections, NinetyEightFetchAtOnce) {
    const int kConnections = 98;
    xmltest::Server dev;
    xmltest::Reply r = xmltest::ok(xmltest::values_doc("Slow"));
    r.delay_ms = 2000;
    dev.set_reply(r);

    Recorder rec;
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    s.callbacks = Recorder::table();
    std::vector<int> ids;
    for (int i = 0; i < kConnections; i++) {
        int id = xmltest::open_running("127.0.0.1", dev.port(), &s, &rec);
        ASSERT_GT(id, 0) << "connection " << i;
        ids.push_back(id);
    }

    auto t0 = steady_clock::now();
    for (int id : ids) ASSERT_EQ(vxxml_get_values(id), 0);
    ASSERT_TRUE(rec.wait_count("values", kConnections, 20000));
    auto took = steady_clock::now() - t0;

    int with_data = 0;
    for (const xmltest::Call &c : rec.all())
        if (c.what == "values" && c.data && c.text == "Slow") with_data++;
    EXPECT_EQ(with_data, kConnections);
    EXPECT_EQ(dev.connections(), kConnections);
    // Serialised they would take 196 s; overlapping, a little over 2 s.
    EXPECT_LT(took, seconds(6)) << duration_cast<milliseconds>(took).count() << " ms";
    for (int id : ids) EXPECT_EQ(xmltest::code_of(id), 0);
}

} // namespace
