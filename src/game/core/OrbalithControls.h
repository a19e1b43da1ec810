// The game's three player actions on the engine's control bindings: "Shoot", "Recall To Ship"
// and "Timeout", with their default key, joystick and mouse bindings.
#pragma once

class CControlConfiguration;

// Action indexes (and bits) of a player's configuration.
enum COrbalithAction : unsigned int {
    eActionShoot = 0,
    eActionRecallToShip = 1,
    eActionTimeout = 2,
    eNumOrbalithActions = 3,
};

// A new configuration for the player (0, 1 or 2), owned by the caller: the three actions with
// their defaults (keys for player 0 only: Space, Down arrow and 69), kept as the default copy,
// then overridden by what the configuration file holds.
CControlConfiguration* CreateAOrbalithConfigControl(unsigned int player);
