// Floating power-up text: a name that rises from where a power-up was caught and fades away, and
// the general object "Power Up Text Display Options" that sets the font, timing, speed and fading
// of every such text. Texts spawned in quick succession make the older ones run out faster.
#pragma once

#include "game/core/BackgroundSprite.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"

class CPowerUpTextDisplayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CPowerUpTextDisplayOptions, CObject)
    CPowerUpTextDisplayOptions();
    ~CPowerUpTextDisplayOptions() override;

    // The general object "Power Up Text Display Options" (a missing one is fatal), found once and
    // fetched by index on every call.
    static CPowerUpTextDisplayOptions* Instance();

    unsigned int m_FontToPrintWith = 0;            // "Font To Print With": item of the font list
    float m_DisplayTime = 2.0f;                    // "Display Time", seconds
    float m_RemainOpaque = 75.0f;                  // "Remain Opaque", percent of the life
    float m_Speed = 10.0f;                         // "Speed", pixels per second upward
    float m_SpeedIncreasePerMultipleItems = 1.0f;  // "Speed Increase Per Multiple Items"
    int m_MaxHeightToDrawAt = 600;                 // "Max Height To Draw At": the lowest starting y
};

class CPrintPowerUpTextAI : public CSpriteAIBackground {
    DECLARE_PERSISTENT_CLASS(CPrintPowerUpTextAI, CSpriteAIBackground)
    CPrintPowerUpTextAI();
    // Counts one more text; the count is its serial.
    explicit CPrintPowerUpTextAI(const CJString& text);
    ~CPrintPowerUpTextAI() override;

    // One floating text at the point, in the playfield's foreground sprite list.
    static void SpawnPowerUpText(const CFPoint& point, const CJString& text);

    // ---- CSpriteAI ----
    // The sprite keeps its speed (friction 1.0); the text lives "Display Time".
    void AttachedMessage(CSprite* sprite) override;
    // Ages by one step, faster for every text spawned after this one; ends below 0.
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    // Prints the text centred, risen by the time it has lived, faded over its last part.
    using CSpriteAI::Draw;
    void Draw(CSprite* sprite, CFrameInterface* target) override;

    // The opacity of a text with that much time left under the options (1 while opaque).
    static float GetOpacity(const CPowerUpTextDisplayOptions& options, float timeLeft);
    // Where a text of that width and font height, spawned at the position, is printed (centred
    // on x, top at y) with that much time left: risen by the time it has lived, starting no
    // lower than "Max Height To Draw At", 4 pixels inside the playfield's sides.
    static CPoint GetTextOrigin(const CPowerUpTextDisplayOptions& options, const CPoint& position, float timeLeft,
                                int width, int fontHeight, const CRect& playfield);

    CJString m_Text;
    float m_TimeLeft = 0.0f;    // seconds
    unsigned int m_Serial = 0;  // s_NumCreatedSoFar right after this text was counted

    // Texts constructed with a string so far; never reset.
    static unsigned int s_NumCreatedSoFar;
};
