// The settings the option pages read back from the configuration file, as outside data: the
// volumes and the brightness (brought into their sliders' ranges), the developer switches (a
// stored value other than 0 or 1 counts as the default) and a player's control bindings, which
// the control dialog then shows.
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "app/ConfigControl.h"
#include "gui/ConfigControlUI.h"
#include "gui/JScreenWindow.h"
#include "gui/JSlider.h"
#include "gui/SoundOptionsDialog.h"
#include "gui/TinkerOption.h"
#include "gui/VideoOptionsDialog.h"
#include "runtime/Config.h"
#include "sound/SoundOptions.h"

namespace {

const char kName[] = "Fuzz Options.INI";

// The configuration file is this target's own (others of the process name theirs).
OrbFuzz::CWindowScreen& Screen()
{
    ConfigFile.SetFileName("./Fuzz Options.INI");
    return OrbFuzz::WindowScreen();
}

// The player's configuration as the game defines it: two groups, one action unbound.
std::unique_ptr<CControlConfiguration> MakeControls()
{
    auto controls = std::make_unique<CControlConfiguration>(true, 0, CControlConfiguration::kNone, 4);
    const char* groups[] = {"Ship", "Ship", "Game", "Ship"};
    const char* names[] = {"Left", "Fire", "Pause", "Launch"};
    for (unsigned int i = 0; i < 4; ++i)
        controls->DefineAction(i, CJString(groups[i]), CJString(names[i]), eActionOncePerPress, 0, 0, false);
    return controls;
}

// What a switch must hold after reading the file: "0" and "1" (blanks around them allowed) are
// taken, anything else (or a missing key) leaves the default.
bool ExpectedSwitch(const char* key, bool fallback)
{
    CJString stored;
    if (!ReadValueStringFromIniFile(ConfigFile.GetFileName(), ConfigFile.GetSection(), key, ConfigFile.GetLocation(),
                                    stored))
        return fallback;
    stored.LTrim();
    stored.RTrim();
    return stored.Compare("1") == 0 ? true : stored.Compare("0") == 0 ? false : fallback;
}

}  // namespace

ORB_FUZZ_TARGET(option_settings)
{
    OrbFuzz::CWindowScreen& screen = Screen();
    if (!OrbFuzz::WriteHostFile(OrbFuzz::UserPath(kName), data, size))
        return 0;

    const int master = ReadMasterVolumeSetting();
    const float ratio = ReadSFxVolumeSetting(false);
    const int music = ReadMusicVolumeSetting();
    const float gamma = CVideoSettings::ReadScreenBrightness();
    OrbFuzz::Require(master >= 0 && master <= 3333, "master slider within 0..3333");
    OrbFuzz::Require(ratio >= 0.5f && ratio <= 1.0f, "effects ratio within 0.5..1");
    OrbFuzz::Require(music >= -3333 && music <= 0, "music volume within -3333..0");
    OrbFuzz::Require(gamma >= 1.0f && gamma <= 1.5f, "brightness within 1..1.5");

    CTinkerCheckBox on("Fuzz On", "Fuzz On", true, "");
    CTinkerCheckBox off("Fuzz Off", "Fuzz Off", "Debug", false, "");
    on.LoadInitialValueFromConfigFile();
    off.LoadInitialValueFromConfigFile();
    OrbFuzz::Require(on.GetValue() == ExpectedSwitch("Fuzz On", true), "switch on by default");
    OrbFuzz::Require(off.GetValue() == ExpectedSwitch("Fuzz Off", false), "switch off by default");

    CScreenWindow* root = new CScreenWindow(&screen.m_Target, &screen.m_Font);
    CSoundOptions* sound = new CSoundOptions(root);
    root->OpenWindow(sound, eWinPosCentred);
    for (CJSlider* slider : {sound->GetMasterSlider(), sound->GetSFxSlider(), sound->GetMusicSlider()})
        OrbFuzz::Require(slider->GetValue() <= 3333, "a volume slider within its positions");
    CVideoOptions* video = new CVideoOptions(root);
    root->OpenWindow(video, eWinPosCentred);
    OrbFuzz::Require(video->GetBrightnessSlider()->GetValue() <= 100, "the brightness slider within 0..100");

    auto controls = MakeControls();
    controls->Load(nullptr);
    root->OpenWindow(new CConfigControlWindow(root, controls.get(), true), eWinPosCentred);
    root->Update(1.0f / 60.0f);
    root->Draw();
    delete root;
    return 0;
}

ORB_FUZZ_SEEDS(option_settings)
{
    Screen();
    const std::string path = OrbFuzz::UserPath(kName);
    std::remove(path.c_str());
    seeds.push_back("");

    // A file as the pages and the dialog leave it.
    ConfigFile.WriteInt("Master Volume", 2000);
    ConfigFile.WriteInt("Master Mute", 0);
    ConfigFile.WriteFloat("SFx Voume", 0.75f);
    ConfigFile.WriteInt("SFx Mute", 1);
    ConfigFile.WriteInt("Music Volume", -1112);
    ConfigFile.WriteInt("Music Mute", 0);
    ConfigFile.WriteFloat("Screen Brightness", 1.25f);
    ConfigFile.WriteInt("Fuzz On", 0);
    ConfigFile.WriteInt("Fuzz Off", 1);
    auto controls = MakeControls();
    controls->SetActionConfig(0, 331, 0, 0, 0);
    controls->SetActionConfig(1, 57, 42, 4, 1);
    controls->SetActionConfig(2, 0, 0, 0, CControlActionConfiguration::kMouseWheelUp);
    controls->Save(nullptr);
    seeds.push_back(OrbFuzz::ReadHostFile(path));

    // Values outside every range.
    ConfigFile.WriteString("Master Volume", CJString("-2147483648"));
    ConfigFile.WriteString("SFx Voume", CJString("nan"));
    ConfigFile.WriteString("Music Volume", CJString("99999"));
    ConfigFile.WriteString("Screen Brightness", CJString("-inf"));
    ConfigFile.WriteString("Fuzz On", CJString(" 2 "));
    seeds.push_back(OrbFuzz::ReadHostFile(path));
    std::remove(path.c_str());
}
