// The name contract table. A change that fetches a new name adds its row here and the item's
// recipe in the same commit.
#include "NameContract.h"

const std::vector<CNameContractEntry>& NameContract()
{
    using K = CLookupKind;
    static const std::vector<CNameContractEntry> s_Table = {
        // Item 0 of the lists that treat index 0 as none.
        {"Frames", "!None", K::eNone, 18},
        {"Sequences", "!None", K::eNone, 18},
        {"Fonts", "Fonts/!None", K::eNone, 18},
        {"Sound List", "!None.wav", K::eNone, 20},
        {"Frame Overlay Options", "!None", K::eNone, 24},
        {"PlayerShipStyleSheet", "!None", K::eNone, 26},
        {"BrickStyleSheet", "!None", K::eNone, 28},
        {"PowerUp", "!None", K::eNone, 29},
        {"Particle Generators", "!None", K::eNone, 29},
        {"Background Definition", "!None", K::eNone, 29},
        {"Achievement", "!None", K::eNone, 32},
        {"Tutorial", "!None", K::eNone, 32},

        // Start-up: the slide show, the splash screen and the system fonts.
        {"Frames", "CompanyLogo", K::eFind, 19},
        {"Frames", "Splash", K::eFindNoFail, 19},
        {"Fonts", "OCR Monospaced Numbers", K::eFindNoFail, 19},
        {"Fonts", "Small Blue", K::eFindNoFail, 19},
        {"Fonts", "Editor", K::eFindNoFail, 18},
        {"Sequences", "MouseCursor", K::eFindNoFail, 19},
        {"Music", "Intro.ogg", K::eFind, 19},
        {"Music", "Lattice Drift.ogg", K::eFind, 20},
        {"Frame Overlay Options", "CompanyLogo", K::eFind, 24},
        {"Frame Overlay Options", "Splash", K::eFindNoFail, 24},

        // The window toolkit: textures, icons, the theme and its frames, interface sounds.
        {"User Interface Textures", "Window Texture", K::eFind, 22},
        {"User Interface Textures", "Window Title Tile", K::eFind, 22},
        {"User Interface Textures", "Inactive Window Texture", K::eFind, 22},
        {"User Interface Textures", "Inactive Window Title Tile", K::eFind, 22},
        {"Frames", "Folder Open Icon", K::eFind, 23},
        {"Frames", "Folder Closed Icon", K::eFind, 23},
        {"Frames", "File Icon", K::eFind, 23},
        {"Frames", "Skins/Orbalith/Panel", K::eFindNoFail, 22},
        {"Frames", "Skins/Orbalith/Button", K::eFindNoFail, 22},
        {"Frames", "Skins/Orbalith/Button Hover", K::eFindNoFail, 22},
        {"Frames", "Skins/Orbalith/Button Pressed", K::eFindNoFail, 22},
        {"Skin Themes", "Orbalith", K::eFindNoFail, 22},
        {"Sound List", "UI/Button Action.wav", K::eFind, 22},
        {"Sound List", "UI/Button Switch.wav", K::eFind, 22},
        {"Sound List", "Player Error.wav", K::eFind, 22},

        // The project's own fonts, named by the layouts and the theme.
        {"Fonts", "Title", K::eFindNoFail, 24},
        {"Fonts", "Heading", K::eFindNoFail, 24},
        {"Fonts", "UI Text", K::eFindNoFail, 22},
        {"Fonts", "UI Heading", K::eFindNoFail, 22},
        {"Fonts", "Score Digits", K::eFindNoFail, 33},

        // Game rules: the game types, the ship style sheets and the default ship's pictures.
        {"Game Type", "Quest", K::eFindNoFail, 26},
        {"Game Type", "Competitive", K::eFind, 26},
        {"PlayerShipStyleSheet", "Default Player Ship", K::eFindNoFail, 26},
        {"Sequences", "Player Ship/Default Ship", K::eFind, 26, true},
        {"Sequences", "Big Default Ship", K::eFindNoFail, 34},
        {"Sequences", "Icon Default Ship", K::eFindNoFail, 34},

        // Power-ups and effects: the registry's old name, the floating names' options and font,
        // the bursts the game asks for by name and their bubbles, the spark sound.
        {"General Objects", "Power Up Text Display Options", K::eFindNoFail, 29},
        {"Fonts", "Power Up Text", K::eFindNoFail, 29},
        {"Particle Generators", "Ship Thruster", K::eFindNoFail, 29},
        {"Particle Generators", "Ball Hit Ship Small", K::eFindNoFail, 29},
        {"Particle Generators", "Ball Hit Wall", K::eFindNoFail, 29},
        {"Particle Generators", "Ball Hit Wall Small", K::eFindNoFail, 29},
        {"Particle Generators", "Ball Hit Brick", K::eFindNoFail, 29},
        {"Particle Generators", "Ball Hit Brick Small", K::eFindNoFail, 29},
        {"Particle Generators", "Recall Balll", K::eFindNoFail, 29},
        {"Particle Generators", "Ship Recall", K::eFindNoFail, 29},
        {"Particle Generators", "brick layer", K::eFindNoFail, 31},
        {"Particle Generators", "Effects/Particle Generators/Bricks/Brick Change Type", K::eFindNoFail, 29},
        {"Particle Generators", "Effects/Particle Generators/stinger missiles", K::eFindNoFail, 29},
        {"Sequences", "ParticleBasicBlur", K::eFind, 29},
        {"Sequences", "UnderwaterBlueSmall", K::eFind, 29},
        {"Sequences", "UnderwaterBlueParticle", K::eFind, 29},
        {"Sound List", "Default Spark.wav", K::eFind, 29},

        // Backgrounds and their music: the definitions the code names, the pickers' songs.
        {"Background Definition", "Common", K::eFindNoFail, 29},
        {"Background Definition", "Canvas", K::eFind, 29},
        {"Background Definition", "Main Menu", K::eFindNoFail, 29},
        {"Background Definition", "Alien", K::eFindNoFail, 29},
        {"Background Definition", "Backgrounds/Vessa Shallows", K::eFind, 29},
        {"Background Definition", "Backgrounds/Korrin Deep", K::eFind, 29},
        {"Sequences", "Backgrounds/Alien Example Brick", K::eFind, 29},
        {"Music", "!None.ogg", K::eFindNoFail, 29},
        {"Music", "Ambient.ogg", K::eFindNoFail, 29},
        {"Music", "Alien.ogg", K::eFindNoFail, 29},
        {"Music", "Theme.ogg", K::eFind, 29},
        {"Music", "Song 1.ogg", K::eFind, 29},
        {"Music", "Song 2.ogg", K::eFind, 29},

        // The playfield: the sounds of a round and the burst that scores a ball or bonus brick.
        {"Sound List", "Start Round.wav", K::eFind, 27},
        {"Sound List", "Ball In Play.wav", K::eFind, 27},
        {"Sound List", "Lost Ball.WAV", K::eFind, 27},
        {"Sound List", "Game Over.WAV", K::eFind, 27},
        {"Sound List", "Level Ending Tune.WAV", K::eFind, 27},
        {"Sound List", "Score.WAV", K::eFind, 27},
        {"Sound List", "Difficulty Bonus.ogg", K::eFind, 27},
        {"Sound List", "Rings Earn Ball.ogg", K::eFind, 27},
        {"Sequences", "Small Gore", K::eFind, 27},

        // Bricks: the default break sound, the ship's polygons (the first by name, the other
        // four follow it in list order, one per shield size) and the starter brick kinds with
        // their pictures.
        {"Sound List", "Pop Brick.wav", K::eFindNoFail, 28},
        {"BrickStyleSheet", "ShipPolygon1", K::eFindNoFail, 30},
        {"BrickStyleSheet", "ShipPolygon2", K::eFind, 30},
        {"BrickStyleSheet", "ShipPolygon3", K::eFind, 30},
        {"BrickStyleSheet", "ShipPolygon4", K::eFind, 30},
        {"BrickStyleSheet", "ShipPolygon5", K::eFind, 30},
        {"BrickStyleSheet", "Normal/Red", K::eFind, 28},
        {"BrickStyleSheet", "Normal/Blue", K::eFind, 28},
        {"BrickStyleSheet", "Normal/Green", K::eFind, 28},
        {"BrickStyleSheet", "Normal/Yellow", K::eFind, 28},
        {"BrickStyleSheet", "Three Hit", K::eFind, 28},
        {"BrickStyleSheet", "Indestructible", K::eFind, 28},
        {"BrickStyleSheet", "Bonus", K::eFind, 28},
        {"Sequences", "Bricks/Normal/Red", K::eFind, 28, true},
        {"Sequences", "Bricks/Normal/Blue", K::eFind, 28, true},
        {"Sequences", "Bricks/Normal/Green", K::eFind, 28, true},
        {"Sequences", "Bricks/Normal/Yellow", K::eFind, 28, true},
        {"Sequences", "Bricks/Three Hit", K::eFind, 28, true},
        {"Sequences", "Bricks/Three Hit Cracked", K::eFind, 28, true},
        {"Sequences", "Bricks/Three Hit Broken", K::eFind, 28, true},
        {"Sequences", "Bricks/Indestructible", K::eFind, 28, true},
        {"Sequences", "Bricks/Bonus", K::eFind, 28, true},

        // Statistics, ranks, the HUD and the campaign: the general objects found by name, the
        // ball every profile starts with, the standard quest.
        {"General Objects", "Achievement Display Options", K::eFindNoFail, 32},
        {"General Objects", "Tutorial Display Options", K::eFindNoFail, 32},
        {"General Objects", "Ranks", K::eFindNoFail, 32},
        {"General Objects", "UI Layout", K::eFindNoFail, 32},
        {"Sequences", "Ball", K::eFindNoFail, 32, true},
        {"Quests", "Orbalith Quenzara", K::eFindNoFail, 32},

        // The main menu and the campaign's pages: the menu's record, the pages' layouts (quest
        // and planet select cannot do without theirs), their badges, the level grid's theme,
        // and the pictures and marks the menu layouts offer.
        {"General Objects", "Main Menu Options", K::eFindNoFail, 34},
        {"Frame Overlay Options", "Main Menu", K::eFind, 34},
        {"Frame Overlay Options", "Quest Select", K::eFindNoFail, 34},
        {"Frame Overlay Options", "Planet Select", K::eFindNoFail, 34},
        {"Frame Overlay Options", "Level Select", K::eFind, 34},
        {"Frame Overlay Options", "MyStuff", K::eFind, 34},
        {"Frame Overlay Options", "ShipSpecialtyOverlay", K::eFind, 34},
        {"Frame Overlay Options", "ShipSpecialtyBackgroundOverlay", K::eFind, 34},
        {"Frame Overlay Options", "BallShip Unlock tutorial", K::eFind, 34},
        {"Frame Overlay Options", "SuggestOtherModes", K::eFind, 34},
        {"Sequences", "Planet Complete", K::eFindNoFail, 34},
        {"Sequences", "Coin", K::eFindNoFail, 34},
        {"Sequences", "Locked Checkpoint", K::eFindNoFail, 34},
        {"Skin Themes", "Quenzara Plain", K::eFindNoFail, 34},
        {"Frames", "Large Folder", K::eFind, 34},
        {"Frames", "CheckBoxChecked", K::eFind, 34},
        {"Frames", "CheckBoxUnchecked", K::eFind, 34},
    };
    return s_Table;
}
