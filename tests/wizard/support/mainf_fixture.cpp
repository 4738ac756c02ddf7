#include "mainf_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace mainftest {

void MainFormTest::SetUp() {
    setenv("VX_HEADLESS", "1", 1);
    Form = new TMainForm(Application);
    MainForm = Form;
    Grid = Form->StringGrid;
}

void MainFormTest::TearDown() {
    delete Form;
    MainForm = nullptr;
}

void MainFormTest::AddManual(const std::string &name, const std::string &mac,
                             const std::string &address, int port, const std::string &model,
                             int manual) {
    TManualDevice d;
    d.Name = name;
    d.MAC = mac;
    d.Address = address;
    d.Port = port;
    d.Model = model;
    d.Manual = manual;
    Form->ManualDevices.push_back(d);
}

std::vector<std::string> MainFormTest::Row(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c <= GridIndexColumn; c++) out.push_back(Grid->GetCell(c, row));
    return out;
}

TPoint MainFormTest::CellCentre(int col, int row) const {
    TRect r = Grid->CellRect(col, row);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void MainFormTest::PressCell(int col, int row, TMouseButton button) {
    TPoint p = CellCentre(col, row);
    Grid->InputMouseDown(button, TShiftState(), p.x, p.y, false);
}

void MainFormTest::ReleaseCell(int col, int row, TMouseButton button) {
    TPoint p = CellCentre(col, row);
    Grid->InputMouseUp(button, TShiftState(), p.x, p.y);
}

void MainFormTest::ClickCell(int col, int row, TMouseButton button) {
    PressCell(col, row, button);
    ReleaseCell(col, row, button);
}

std::vector<std::string> MainFormTest::SelectionEntries() const {
    std::vector<std::string> out;
    for (int i = 0; i < Form->Selection->GetCount(); i++)
        out.push_back(Form->Selection->GetString(i));
    return out;
}

OpenerRecorder::OpenerRecorder() {
    char tmpl[] = "/tmp/vxopenerXXXXXX";
    Dir = mkdtemp(tmpl);
    std::string script = Dir + "/opener";
    {
        std::ofstream f(script);
        // Only the recorder's own fixed text runs in a shell here; the URL
        // arrives as an argument and is written, never evaluated.
        f << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Dir << "/opened'\n";
    }
    chmod(script.c_str(), 0755);
    const char *old = getenv("VX_OPENER");
    HadOpener = old != nullptr;
    if (old) OldOpener = old;
    setenv("VX_OPENER", script.c_str(), 1);
}

OpenerRecorder::~OpenerRecorder() {
    if (HadOpener)
        setenv("VX_OPENER", OldOpener.c_str(), 1);
    else
        unsetenv("VX_OPENER");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

std::vector<std::string> OpenerRecorder::Opened() const {
    std::vector<std::string> out;
    std::ifstream f(Dir + "/opened");
    std::string line;
    while (std::getline(f, line)) out.push_back(line);
    return out;
}

bool OpenerRecorder::WaitFor(size_t n, int timeout_ms) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Opened().size() < n) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace mainftest
