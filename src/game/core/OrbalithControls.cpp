// The game's player actions.
#include "game/core/OrbalithControls.h"

#include "app/ConfigControl.h"
#include "gui/JWindow.h"
#include "runtime/LocalizedText.h"

namespace {

// Builds one player's control configuration from a table with a row for each action. The actions
// are defined first and bound second; the result is then saved as the default set, and last of all
// the stored settings are loaded over it. Player 0 also lends its configuration to the window
// system.
CTranslatedJString ShootString("Shoot");
CTranslatedJString RecallToShipString("Recall To Ship");
CTranslatedJString TimeoutString("Timeout");
CTranslatedJString GeneralString("General");

struct CActionRow {
    const CJString* m_pName;
    CActionType m_Type;
    unsigned int m_Key;  // player 0 only
    unsigned int m_JoystickBits;
    unsigned int m_MouseBits;
};

constexpr unsigned int kKeySpace = 57;
constexpr unsigned int kKeyDownArrow = 336;
constexpr unsigned int kKeyTimeout = 69;

}  // namespace

CControlConfiguration* CreateAOrbalithConfigControl(unsigned int player)
{
    // The row number serves as the action index in both loops, so the rows must stay in the order
    // of COrbalithAction.
    const CActionRow rows[eNumOrbalithActions] = {
        {&ShootString, eActionOncePerPress, kKeySpace, 1, 1},
        {&RecallToShipString, eActionContinuous, kKeyDownArrow, 2, 2},
        {&TimeoutString, eActionOncePerPress, kKeyTimeout, 256, 4},
    };
    auto* configuration = new CControlConfiguration(true, player, 0xFFFFFFFFu, eNumOrbalithActions);
    for (unsigned int i = 0; i < eNumOrbalithActions; ++i)
        configuration->DefineAction(i, GeneralString, *rows[i].m_pName, rows[i].m_Type, 250, 0, false);
    for (unsigned int i = 0; i < eNumOrbalithActions; ++i)
        configuration->SetActionConfig(i, player == 0 ? rows[i].m_Key : 0, 0, rows[i].m_JoystickBits,
                                       rows[i].m_MouseBits);
    // This has to run before Load, or the default copy would hold the player's own bindings and
    // not the table's.
    configuration->SaveCurrentConfigurationAsDefault();
    configuration->Load(nullptr);
    // The first player's Timeout pauses and Shoot confirms in every window.
    if (player == 0)
        CJWindow::SetupConfigControl(configuration, eActionTimeout, eActionShoot);
    return configuration;
}
