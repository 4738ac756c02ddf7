// The host list driven by name through IDispatch from the platform's
// script host, as a scripting host of the wizard would.
#include <gtest/gtest.h>

#include <fstream>

#include "support/wiz_library.h"
#include "support/wiz_process.h"

namespace wiztest {
namespace {

class ScriptHostTest : public LibraryTest {};

TEST_F(ScriptHostTest, TheHostListByName) {
    ASSERT_EQ(DllRegisterServer(), S_OK); // the script host finds it in this store
    const std::string ui = Store().Folder() + "/cancel.ui";
    std::ofstream(ui) << "wait MainForm\nclick Cancel0BitBtn\n"; // the user's part in Show
    TRun run = RunProgram("VX_UI_SCRIPT=" + ui +
                          " " WIZARD_VXCOM " VelKorInstWizAx.InstWiz"
                          " 'AddDevice(10.0.0.1, 80)' 'AddDevice(10.0.0.1, 80)'"
                          " 'AddDevice(\"10.0.0.2:8080\", 80)'"
                          " 'AddDevice(device-name-longer-than-19.example, 81)'"
                          " GetCount 'GetDevice(0)' 'GetDevice(1)' 'GetDevice(2)'"
                          " 'GetDevice(3)' 'GetDevice(-1)' 'RemoveDevice(0)' 'RemoveDevice(2)'"
                          " GetCount Clear GetCount Show Destroy");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, "AddDevice(10.0.0.1, 80) = 0\n"
                          "AddDevice(10.0.0.1, 80) = -1\n"
                          "AddDevice(\"10.0.0.2:8080\", 80) = 0\n"
                          "AddDevice(device-name-longer-than-19.example, 81) = 0\n"
                          "GetCount = 3\n"
                          "GetDevice(0) = 0, AIP=\"10.0.0.1\", APort=80\n"
                          "GetDevice(1) = 0, AIP=\"10.0.0.2\", APort=8080\n"
                          "GetDevice(2) = 0, AIP=\"device-name-longer-\", APort=81\n"
                          "GetDevice(3) = -1, AIP=\"\", APort=0\n"
                          "GetDevice(-1) = -1, AIP=\"\", APort=0\n"
                          "RemoveDevice(0) = 0\n"
                          "RemoveDevice(2) = -1\n"
                          "GetCount = 2\n"
                          "Clear = empty\n"
                          "GetCount = 0\n"
                          "Show = 0\n"
                          "Destroy = empty\n");
}

} // namespace
} // namespace wiztest
