// The column widths a header reads from the window INI file, as outside data: the input is the
// whole file. A header of a window's section loads its widths, lays its columns out with and
// without a fill width, is dragged and drawn, and writes its widths back. Every width read stays
// within what a screen holds, so no edge of a column overflows.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "gui/Header.h"
#include "gui/JScreenWindow.h"
#include "runtime/Config.h"

namespace {

const char kName[] = "Fuzz Columns.ini";
const char* const kColumns[] = {"Name", "Score", "Date"};

// The screen, with this target's window INI file (others of the process name their own).
OrbFuzz::CWindowScreen& Screen()
{
    CJWindow::INIFileName = kName;
    return OrbFuzz::WindowScreen();
}

void RequireSane(const CJHeader& header)
{
    int64_t left = 0;
    for (unsigned int c = 0; c < header.GetNumColumns(); ++c) {
        const int width = header.GetColumnWidth(c);
        OrbFuzz::Require(width >= 0 && width <= 16384, "a width a screen holds");
        OrbFuzz::Require(header.GetColumnLeft(c) == left, "each column starts where the one before ends");
        left += width;
    }
}

// A header of three columns in a window whose position section is "Scrap Book".
CJHeader* MakeHeader(CJWindow* parent)
{
    CJHeader* header = new CJHeader(parent);
    for (unsigned int c = 0; c < 3; ++c) {
        const CJString name(kColumns[c]);
        header->AddColumn(&name, 80, nullptr, CJustification(c), c == 1 ? eColumnNumeric : eColumnText, eSortAscending,
                          c);
    }
    parent->AddChild(header, eWinPosTopLeft, nullptr, 0, 0, 0);
    return header;
}

}  // namespace

ORB_FUZZ_TARGET(column_widths)
{
    OrbFuzz::CWindowScreen& screen = Screen();
    if (!OrbFuzz::WriteHostFile(OrbFuzz::UserPath(kName), data, size))
        return 0;
    CScreenWindow* root = new CScreenWindow(&screen.m_Target, &screen.m_Font);
    CJWindow* book = new CJWindow(root, "Scrap Book");
    book->SetSize(300, 150);
    root->AddChild(book, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    book->LoadPosition(nullptr, false);
    CJHeader* header = MakeHeader(book);
    header->LoadColumnWidths();
    RequireSane(*header);
    header->SetWidth(300);
    header->SetFillWidth(300);
    RequireSane(*header);
    header->AdjustColumnWidth(0, 50, true);
    RequireSane(*header);
    const CPoint far(100000, 3);
    header->GetColumnUnderMouse(&far);
    header->GetColumnNearMouse(&far);
    root->Draw();
    header->SaveColumnWidths();
    delete root;
    return 0;
}

ORB_FUZZ_SEEDS(column_widths)
{
    Screen();
    const std::string path = OrbFuzz::UserPath(kName);
    std::remove(path.c_str());
    {
        CJWindow book(nullptr, "Scrap Book");
        book.SavePosition(nullptr, true);
        CJHeader* header = MakeHeader(&book);
        for (unsigned int c = 0; c < 3; ++c)
            header->SetColumnWidth(c, int(40 + 30 * c), false);
        book.LoadPosition(nullptr, false);
        header->SaveColumnWidths();
        book.LoadPosition(nullptr, false);
    }
    seeds.push_back(OrbFuzz::ReadHostFile(path));
    std::remove(path.c_str());
}
