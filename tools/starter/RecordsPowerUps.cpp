// The power-ups' records: the registry's item 0 (list "PowerUp", "Resources/Power Ups/<name>.PowerUp"),
// the general object that sets how the names of caught power-ups float up, and the shipped
// types of the simple kinds, each with its capsule ("Power Ups/Capsule <name>") and the
// activation sound of its karma ("Power Ups/Good.wav", "Bad.wav", "Neutral.wav").
#include <string>

#include "StarterAreas.h"

namespace {

// A type of the class: its name (also its file and capsule), karma, lottery weight, description,
// and the keys of its kind.
CObjectRecord Type(const char* className, const char* name, const char* karma, const char* weight,
                   const char* description, std::vector<COverride> keys = {})
{
    const std::string karmaName = std::string(karma);
    const char* sound = karmaName == "Good" ? "Power Ups/Good.wav" : karmaName == "Bad" ? "Power Ups/Bad.wav"
                                                                                       : "Power Ups/Neutral.wav";
    std::vector<COverride> values = {{"Name", name},
                                     {"Description", description},
                                     {"Primary Sequence", std::string("Power Ups/Capsule ") + name},
                                     {"Activation Sound", sound},
                                     {"Karma Type", karmaName + " Effect"},
                                     {"Occurrence Frequency Weighting", weight}};
    values.insert(values.end(), keys.begin(), keys.end());
    return {className, std::string("Resources/Power Ups/") + name + ".PowerUp", values};
}

}  // namespace

std::vector<CObjectRecord> PowerUpRecords()
{
    return {
        // Item 0 of the registry: never a power-up, never drawn by the lottery.
        {"CPowerUpBase", "Resources/Power Ups/!None.PowerUp", {{"Occurrence Frequency Weighting", "0"}}},
        {"CPowerUpTextDisplayOptions",
         "Resources/Power Up Text Display Options.Object.txt",
         {{"Font To Print With", "Power Up Text"}}},
        Type("CPowerUpExtraBall", "Extra Ball", "Good", "3", "One more ion sphere in reserve."),
        Type("CPowerUpShipSpecialty", "Ship Specialty", "Neutral", "4", "Awards the power-ups your ship is built for.",
             {{"Powerup Image Y Offset", "-30"},
              {"Powerup Image Velocity", "-40"},
              {"Small Ship Overlay Sequence", "Power Ups/Ship Specialty Overlay"},
              {"Large Ship Overlay Sequence", "Power Ups/Ship Specialty Overlay"}}),
        Type("CPowerUpExpandPaddle", "Expand", "Good", "10", "Widens the shield by one size."),
        Type("CPowerUpShrinkPaddle", "Shrink", "Bad", "6", "Narrows the shield by one size."),
        Type("CPowerUpSlow", "Slow", "Good", "8", "Slows every ion sphere down."),
        Type("CPowerUpFast", "Fast", "Bad", "6", "Speeds every ion sphere up."),
        Type("CPowerUpSplitBall", "Split Ball", "Good", "8", "Splits your ion sphere into three.",
             {{"New Angle Range", "1.57079637"}, {"Split Triggered Sequence", "Effects/RespawnShipFromMultiplayerBombHit"}}),
    };
}
