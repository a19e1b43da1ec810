// Test helper: builds the blitters' shared colour tables (and, when asked, fills the 8-bit
// palette tables with random data) for the life of the scope, then puts everything back, so
// tests in one process do not see each other's tables.
#pragma once

#include <cstring>
#include <random>

#include "blit/Blit.h"
#include "image/Palette.h"

// Swaps the blitters' static tables for known contents while an object of this class lives. The
// constructor saves the tables and then clears, loads or randomises them according to the fill;
// the destructor writes the saved contents back. The tables are shared by the whole process, so
// nested scopes must end in reverse order, each returning the state it found. A table that a test
// changes is put back only if Save, Restore and a member here all cover it.
class CBlitTablesScope {
public:
    // kNoTables: the state before start-up builds the tables (rounding tables all zero).
    enum EFill { kNoTables, kTablesOnly, kFill8BitTables };

    explicit CBlitTablesScope(EFill fill, uint32_t seed = 99)
    {
        // Comes before the early returns below, because the destructor restores whichever fill was
        // chosen.
        Save();
        // Only the five rounding tables are cleared; the other tables keep what they held before
        // the scope.
        if (fill == kNoTables) {
            for (unsigned int* t : {CBlitType::RoundingTable8To5Bit, CBlitType::RoundingTable8To5BitShift5,
                                    CBlitType::RoundingTable8To5BitShift10, CBlitType::RoundingTable8To5BitShift11,
                                    CBlitType::RoundingTable8To6BitShift5})
                std::memset(t, 0, 256 * sizeof(unsigned int));
            return;
        }
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
        if (fill != kFill8BitTables)
            return;
        // One generator feeds all the fills below in a fixed order, so a seed gives the same
        // tables on each run. Adding or moving a fill changes the contents of those after it.
        std::mt19937 rng(seed);
        CPalette colours;
        colours.Allocate(PaletteOperation_Palette);
        for (unsigned int i = 0; i < 768; ++i)
            colours.GetData()[i] = uint8_t(rng());
        CBlitType::Set8To16BitLookups(&colours);
        FillRandom(CBlitType::Alpha20_80, PaletteOperation_Table65536, rng);
        FillRandom(CBlitType::Alpha40_60, PaletteOperation_Table65536, rng);
        FillRandom(CBlitType::InvGamePalette15, PaletteOperation_Inverse15, rng);
        FillRandom(CBlitType::InvGamePalette16, PaletteOperation_Inverse16, rng);
    }
    ~CBlitTablesScope() { Restore(); }
    CBlitTablesScope(const CBlitTablesScope&) = delete;
    CBlitTablesScope& operator=(const CBlitTablesScope&) = delete;

private:
    static void FillRandom(CPalette& p, uint32_t kind, std::mt19937& rng)
    {
        p.Allocate(kind);
        for (uint32_t i = 0; i < p.GetSize(); ++i)
            p.GetData()[i] = uint8_t(rng());
    }

    // Both arguments are references to arrays of one type and length, so a member of the wrong
    // size does not compile.
    template <class T, size_t N>
    static void Copy(T (&to)[N], const T (&from)[N])
    {
        std::memcpy(to, from, sizeof(to));
    }

    void Save()
    {
        Copy(m_R5, CBlitType::RoundingTable8To5Bit);
        Copy(m_R5s5, CBlitType::RoundingTable8To5BitShift5);
        Copy(m_R5s10, CBlitType::RoundingTable8To5BitShift10);
        Copy(m_R5s11, CBlitType::RoundingTable8To5BitShift11);
        Copy(m_R6s5, CBlitType::RoundingTable8To6BitShift5);
        // Copied by the size of the member, 256 * 256 entries, so Copy's check of matching lengths
        // does not apply here.
        std::memcpy(m_AlphaMull, CBlitType::pAlphaMullTable, sizeof(m_AlphaMull));
        Copy(m_Six, CBlitType::pOpacityLookup256LevelTo6Level);
        Copy(m_L15, CBlitType::p15BitGamePaletteLookup);
        Copy(m_L16, CBlitType::p16BitGamePaletteLookup);
        // Only the pointer is kept. Restore writes the table contents back in place, so a pointer
        // into pAlphaMullTable finds its old values again.
        m_CurAlphaMull = CBlitType::pCurAlphaMullTable;
        for (int i = 0; i < 5; ++i)
            m_Palettes[i].Set(Palette(i));
        Copy(m_TransMul[0], CBlitType::TransMul20Shift8);
        Copy(m_TransMul[1], CBlitType::TransMul40Shift8);
        Copy(m_TransMul[2], CBlitType::TransMul60Shift8);
        Copy(m_TransMul[3], CBlitType::TransMul80Shift8);
    }

    void Restore()
    {
        Copy(CBlitType::RoundingTable8To5Bit, m_R5);
        Copy(CBlitType::RoundingTable8To5BitShift5, m_R5s5);
        Copy(CBlitType::RoundingTable8To5BitShift10, m_R5s10);
        Copy(CBlitType::RoundingTable8To5BitShift11, m_R5s11);
        Copy(CBlitType::RoundingTable8To6BitShift5, m_R6s5);
        std::memcpy(CBlitType::pAlphaMullTable, m_AlphaMull, sizeof(m_AlphaMull));
        Copy(CBlitType::pOpacityLookup256LevelTo6Level, m_Six);
        Copy(CBlitType::p15BitGamePaletteLookup, m_L15);
        Copy(CBlitType::p16BitGamePaletteLookup, m_L16);
        CBlitType::pCurAlphaMullTable = m_CurAlphaMull;
        Copy(CBlitType::TransMul20Shift8, m_TransMul[0]);
        Copy(CBlitType::TransMul40Shift8, m_TransMul[1]);
        Copy(CBlitType::TransMul60Shift8, m_TransMul[2]);
        Copy(CBlitType::TransMul80Shift8, m_TransMul[3]);
        // What the palettes hold from the test is freed before the saved ones are set.
        for (int i = 0; i < 5; ++i) {
            Palette(i)->Free();
            Palette(i)->Set(&m_Palettes[i]);
        }
    }

    // The index ties each shared palette to its place in m_Palettes. Save and Restore both go
    // through here, so a further palette needs a new count in their loops and in the member array
    // too.
    static CPalette* Palette(int i)
    {
        CPalette* all[5] = {&CBlitType::GamePalette, &CBlitType::InvGamePalette15, &CBlitType::InvGamePalette16,
                            &CBlitType::Alpha20_80, &CBlitType::Alpha40_60};
        return all[i];
    }

    unsigned int m_R5[256], m_R5s5[256], m_R5s10[256], m_R5s11[256], m_R6s5[256];
    unsigned int m_AlphaMull[256][256];
    unsigned int m_Six[256];
    unsigned int m_L15[256], m_L16[256];
    const unsigned int* m_CurAlphaMull = nullptr;
    unsigned int m_TransMul[4][256];  // the 20, 40, 60 and 80 % lookup rows
    CPalette m_Palettes[5];
};
