// "Scrap Book.object.txt" from the user data folder, as a designer may leave it: read by the level
// editor's scrap book. Every scrap the book keeps is whole, a file not read in full says why, and
// a book read whole is written again and reads back with the same scraps.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "game/core/LevelEditorOptions.h"
#include "game/editor/ScrapBook.h"
#include "object/ObjectClipboard.h"
#include "object/ObjectComment.h"

namespace {

void RemoveFile() { std::remove(OrbFuzz::UserPath(CScrapBookData::kFileName).c_str()); }

}  // namespace

ORB_FUZZ_TARGET(scrap_book)
{
    RemoveFile();
    if (!OrbFuzz::WriteHostFile(OrbFuzz::UserPath(CScrapBookData::kFileName), data, size))
        return 0;
    CScrapBookData book;
    CJString why;
    const CScrapBookData::CLoadResult result = book.Load(&why);
    OrbFuzz::Require(result != CScrapBookData::eNoFile, "a file that is there is read");
    OrbFuzz::Require((result == CScrapBookData::eNotReadWhole) == why.ContainsSomething(),
                     "a file not read in full, and only such a file, says why");
    // What the window lists of each scrap.
    for (unsigned int i = 0; i < book.GetNumScraps(); ++i) {
        CObject* scrap = book.GetScrap(i);
        OrbFuzz::Require(scrap != nullptr, "every scrap kept is whole");
        CJString description;
        scrap->GetDescription(description, nullptr);
        GetObjectComment(scrap);
    }

    if (result == CScrapBookData::eLoaded) {
        OrbFuzz::Require(book.Save(), "the scrap book can be written");
        CScrapBookData again;
        OrbFuzz::Require(again.Load() == CScrapBookData::eLoaded, "a written scrap book reads back");
        OrbFuzz::Require(again.GetNumScraps() == book.GetNumScraps(), "a written scrap book keeps its scraps");
    }
    RemoveFile();
    return 0;
}

ORB_FUZZ_SEEDS(scrap_book)
{
    CScrapBookData book;
    book.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(book, false));
    // Plain text (one line, and lines with tabs), the editor's options and a scrap book inside
    // the book, newest first.
    book.InsertScrap(0, new CStringWrappedInAnObject(CJString("Brick#12")));
    book.InsertScrap(0, new CStringWrappedInAnObject(CJString("two\tcolumns\r\nand a second line")));
    auto* options = new CLevelEditorOptions;
    options->ResetToDefault();
    options->m_SnapDistance = 9;
    book.InsertScrap(0, options);
    auto* inner = new CScrapBookData;
    inner->ResetToDefault();
    inner->InsertScrap(0, new CStringWrappedInAnObject(CJString("inside")));
    book.InsertScrap(0, inner);
    seeds.push_back(OrbFuzz::WriteObjectText(book, false));
    // A scrap of a class the game lacks between two good ones, a book that never ends, and
    // another class.
    seeds.push_back(
        "CScrapBookData\r\n{\r\n\tScraps=Array\r\n\t{\r\n\t\tScrap=CStringWrappedInAnObject\r\n\t\t{\r\n"
        "\t\t\tString=first\r\n\t\t}\r\n\t\tScrap=CNoSuchScrap\r\n\t\t{\r\n\t\t}\r\n"
        "\t\tScrap=CStringWrappedInAnObject\r\n\t\t{\r\n\t\t\tString=last\r\n\t\t}\r\n\t}\r\n}\r\n");
    seeds.push_back(
        "CScrapBookData\r\n{\r\n\tScraps=Array\r\n\t{\r\n\t\tScrap=CStringWrappedInAnObject\r\n\t\t{\r\n"
        "\t\t\tString=cut short\r\n");
    seeds.push_back("CLevelEditorOptions\r\n{\r\n}\r\n");
}
