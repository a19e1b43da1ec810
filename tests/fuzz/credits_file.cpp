// "Credits.txt" as a player may have edited it: read into lines (8-bit or UTF-16 text, comments,
// frame lines naming frames that exist or not) and drawn as the window scrolls it, from the first
// line coming in at the bottom until the text starts again. Whatever the file holds, the reader
// keeps at most its line limit, every line has a height, and drawing stays inside the target.
#include <string>

#include "FakeClocks.h"
#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "blit/BlitTrans.h"
#include "game/frontend/Credits.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/File.h"

namespace {

const char kName[] = "Fuzz Credits.txt";
const char kFrameName[] = "Fuzz Emblem";

// The data folder's path of the credits file (the reader takes names below it).
std::string DataPath()
{
    CJString path;
    CFile::MakeBasePathName(&path, kName, 0);
    return path.GetCharPtr();
}

// One frame the files may name, in the frame list as the game has its frames.
void AddFrameOnce()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    auto* frame = new CFrame;
    frame->Initialize(24, 12, 32);
    frame->Fill(CColor(200, 120, 40, 255));
    DefaultFrameList.AddObjectToList(frame, CJString(kFrameName));
}

}  // namespace

ORB_FUZZ_TARGET(credits_file)
{
    OrbFuzz::CWindowScreen& screen = OrbFuzz::WindowScreen();
    AddFrameOnce();
    if (!OrbFuzz::WriteHostFile(DataPath(), data, size))
        return 0;
    CFakeClocks clocks(1000, 1000000);
    CCredits credits(kName, &screen.m_Font);
    OrbFuzz::Require(credits.GetCount() <= CCredits::kMaxLines, "no more lines than the limit");
    int total = 0;
    for (const CCreditLine& line : credits) {
        OrbFuzz::Require(line.m_Height >= 0, "a line has a height");
        total += line.m_Height + 2;
    }
    // The whole text's way up the 200-pixel area, in steps of about a line.
    COffsetClippedProxyFrame target(&screen.m_Target);
    CRect area(8, 8, 312, 192);
    for (int scrolled = 0; scrolled <= total + 200; scrolled += 17) {
        credits.Draw(&target, &area);
        OrbFuzz::Require(BlitTrans.GetOpacity() == 1.0f, "the blit mode's opacity comes back");
        CFakeClocks::AdvanceMicros(17u * 1000000u / 20u);
    }
    return 0;
}

ORB_FUZZ_SEEDS(credits_file)
{
    // Credits as the data generator writes them, and the same in UTF-16.
    const std::string plain =
        "// A note\r\nFRAME:Fuzz Emblem\r\nFRAME:Missing\r\n\r\n_ORBALITH\r\n+THE TEAM\r\n"
        "Design ~ Ilse Quorrow\r\n~ Thank you ~\r\nPlain line\r\n";
    seeds.push_back(plain);
    std::string wide = "\xFF\xFE";
    for (char c : plain) {
        wide += c;
        wide += '\0';
    }
    seeds.push_back(wide);
    seeds.push_back(OrbFuzz::ReadHostFile(OrbFuzz::ShippedDataPath("Credits.txt")));
}
