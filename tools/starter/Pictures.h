// Picture recipes: each names an image item, its size and file type, the function that draws
// it, and the build options its ".txt" file ships with. Sequence recipes group pictures into a
// "-Name" folder with the sequence's "Properties.txt".
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "ObjectRecords.h"

enum class CImageFileType {
    eTGA,  // run-length TGA written by the engine's own writer (small art)
    ePNG,  // full-screen pictures
};

struct CPictureRecipe {
    // Below the data folder, without extension: "Resources/Splash". In a sequence recipe, the
    // frame's file name inside the sequence folder.
    std::string m_Path;
    unsigned int m_Width;
    unsigned int m_Height;
    CImageFileType m_Type;
    void (*m_Draw)(CCanvas& canvas);
    // Keys of the frame's ".txt" (a CStandAloneFrame) that differ from the class's defaults.
    std::vector<COverride> m_Options;
};

struct CSequenceRecipe {
    // The item below the data folder: "Resources/MouseCursor" is the folder
    // "Resources/-MouseCursor" and the sequence "MouseCursor".
    std::string m_Path;
    // In playback order (the files are named so that they sort that way).
    std::vector<CPictureRecipe> m_Frames;
    // Keys of "Properties.txt" (a CSequence) that differ from the class's defaults.
    std::vector<COverride> m_Properties;
};

// Build options of soft-edged art (straight alpha, no colour-0 cropping), and of the frames of
// sequences that sprites collide with (the same, not run-length encoded: plain 32-bit frames
// whose pixels the sprite pixel test reads).
inline const std::vector<COverride> kTranslucentArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}};
inline const std::vector<COverride> kCollidableArt = {
    {"Crop Color 0", "0"}, {"Blended With Black", "0"}, {"Run Length Encode", "0"}};

// The frames of an animation, named "<stem> <n>" (two digits when there are more than ten, so
// that the files sort in playback order): frame I is drawn by draw(std::integral_constant<int, I>),
// which names the instance of the drawing template for that frame.
template <size_t... I, class TPick>
std::vector<CPictureRecipe> AnimationFrames(std::index_sequence<I...>, const char* stem, unsigned int w,
                                            unsigned int h, TPick draw, const std::vector<COverride>& options)
{
    constexpr bool kTwoDigits = sizeof...(I) > 10;
    auto name = [stem](size_t i) {
        return std::string(stem) + " " + (kTwoDigits && i < 10 ? "0" : "") + std::to_string(i);
    };
    return {CPictureRecipe{name(I), w, h, CImageFileType::eTGA, draw(std::integral_constant<int, int(I)>{}),
                           options}...};
}

template <size_t N, class TPick>
std::vector<CPictureRecipe> AnimationFrames(const char* stem, unsigned int w, unsigned int h, TPick draw,
                                            const std::vector<COverride>& options)
{
    return AnimationFrames(std::make_index_sequence<N>{}, stem, w, h, draw, options);
}

// The tables, one function per area of the game (see the README of this folder).
std::vector<CPictureRecipe> ScreenPictures();     // PicturesScreens.cpp
std::vector<CPictureRecipe> InterfacePictures();  // PicturesInterface.cpp
std::vector<CSequenceRecipe> InterfaceSequences();
std::vector<CPictureRecipe> FontPictures();       // PicturesFonts.cpp
std::vector<CSequenceRecipe> ShipSequences();     // PicturesShips.cpp
std::vector<CSequenceRecipe> EffectSequences();   // PicturesEffects.cpp
std::vector<CSequenceRecipe> SmokeSequences();    // PicturesSmoke.cpp
std::vector<CPictureRecipe> BackgroundPictures(); // PicturesBackgrounds.cpp
std::vector<CSequenceRecipe> PlayfieldSequences();  // PicturesPlayfield.cpp
std::vector<CSequenceRecipe> FrontEndSequences(); // PicturesFrontEnd.cpp
std::vector<CSequenceRecipe> AchievementSequences();  // PicturesAchievements.cpp
std::vector<CSequenceRecipe> TutorialSequences();     // Tutorials.cpp
std::vector<CSequenceRecipe> BrickSequences();      // PicturesBricks.cpp
std::vector<CSequenceRecipe> BallShipSequences();   // PicturesBallShip.cpp
std::vector<CSequenceRecipe> PowerUpSequences();    // PicturesPowerUps.cpp
std::vector<CSequenceRecipe> ShotSequences();       // PicturesShots.cpp
std::vector<CSequenceRecipe> BallEffectSequences();  // PicturesBallEffects.cpp
std::vector<CPictureRecipe> LevelPictures();        // PicturesLevels.cpp
std::vector<CSequenceRecipe> LevelSequences();
std::vector<CPictureRecipe> MenuPictures();         // PicturesMenus.cpp
std::vector<CSequenceRecipe> MenuSequences();
std::vector<CSequenceRecipe> RatingSequences();     // PicturesRatings.cpp
std::vector<CPictureRecipe> DecorationPictures();   // PicturesDecorations.cpp
std::vector<CSequenceRecipe> DecorationSequences();
std::vector<CSequenceRecipe> SpecialWeaponSequences();  // PicturesSpecialWeapons.cpp
std::vector<CSequenceRecipe> CreatureSequences();  // PicturesCreatures.cpp
std::vector<CSequenceRecipe> RotateAndScaleSequences();  // RecordsRotateAndScale.cpp
std::vector<CPictureRecipe> SpecialWeaponPictures();

// A bitmap font's strip made from a TrueType face (PicturesFonts.cpp): the font "Fonts/<name>",
// the face, the size its glyphs are rendered at and their colour (0xRRGGBB).
struct CGlyphStrip {
    const char* m_Name;
    const char* m_Face;
    float m_PointSize;
    uint32_t m_Color;
};
const std::vector<CGlyphStrip>& GlyphStrips();
// The strip's line: its font's point size (and so height), taller than the glyphs' point size.
int GlyphStripLineHeight(const CGlyphStrip& strip);

// The shared look: one palette for every picture of the game.
namespace Palette {
constexpr CRgba Void = Hex(0x05071A);       // deepest space
constexpr CRgba Night = Hex(0x0B1236);      // navy
constexpr CRgba Indigo = Hex(0x1D1F5C);
constexpr CRgba Violet = Hex(0x4A2B7E);
constexpr CRgba Nebula = Hex(0xB23A86);     // magenta dust
constexpr CRgba Ember = Hex(0xE8734A);      // warm rim light
constexpr CRgba Gold = Hex(0xF4C35A);
constexpr CRgba Sand = Hex(0xE9D3A6);
constexpr CRgba Teal = Hex(0x2FD0C8);       // the interface accent
constexpr CRgba DeepTeal = Hex(0x11656F);
constexpr CRgba Ice = Hex(0xEAF4FF);
constexpr CRgba Steel = Hex(0x8FA3C4);
constexpr CRgba Slate = Hex(0x2A3352);
constexpr CRgba Ink = Hex(0x070914);
}  // namespace Palette

// Writes the picture (image file and its ".txt") below the data folder. False with the reason.
bool WritePicture(const CPictureRecipe& recipe, std::string* error);
// Writes the sequence's pictures and its "Properties.txt". False with the reason.
bool WriteSequence(const CSequenceRecipe& recipe, std::string* error);

// Draws a recipe into a fresh canvas (for tests and for pictures drawn from other pictures).
std::unique_ptr<CCanvas> DrawPicture(const CPictureRecipe& recipe);
