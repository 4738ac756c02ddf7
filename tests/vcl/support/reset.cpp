// Every component test starts without a UI script (a failed one would end
// its runs).
#include <gtest/gtest.h>

#include "vcl_script.h"

namespace {

class ResetScript : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { vxvcl::ScriptReset(); }
};

const bool Installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ResetScript);
    return true;
}();

} // namespace
