// Fixture of the main form's tests: one form per test, owned by the
// application object as the host interface creates it, headless.
#ifndef MAINF_FIXTURE_H
#define MAINF_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mainf.h"

namespace mainftest {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a device added by address (Manual 1: by the host).
    void AddManual(const std::string &name, const std::string &mac, const std::string &address,
                   int port, const std::string &model = "", int manual = 0);
    // The texts of one grid row, columns 0 to 6.
    std::vector<std::string> Row(int row) const;
    // The centre of a cell, in the grid's client coordinates.
    TPoint CellCentre(int col, int row) const;
    // A press and release of a mouse button on a cell, as a mouse gives them.
    void ClickCell(int col, int row, TMouseButton button = mbLeft);
    void PressCell(int col, int row, TMouseButton button = mbLeft);
    void ReleaseCell(int col, int row, TMouseButton button = mbLeft);
    std::vector<std::string> SelectionEntries() const;

    TMainForm *Form = nullptr;
    TStringGrid *Grid = nullptr;
};

} // namespace mainftest

#endif
