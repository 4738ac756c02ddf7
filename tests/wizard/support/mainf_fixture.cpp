/*
 * Gives each test a real main form and plays mouse input on its grid at cell centres, so clicks go
 * through the grid's own input methods. The form is also put in the global MainForm, which is
 * cleared after the form is deleted so that the next test does not find a dangling pointer.
 */
#include "mainf_fixture.h"

#include <stdlib.h>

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
    // Only the form's list grows here; this call does not touch the grid.
    Form->ManualDevices.push_back(d);
}

std::vector<std::string> MainFormTest::Row(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c <= GridIndexColumn; c++) out.push_back(Grid->GetCell(c, row));
    return out;
}

TPoint MainFormTest::CellCentre(int col, int row) const {
    TRect r = Grid->CellRect(col, row);
    // Integer division rounds down: edges 10 and 15 give 12, which is still inside the cell.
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

// Press and release are separate methods so that a test can also act between the two.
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

} // namespace mainftest
