// The ship control method: data naming it loads, and its fixed input gives one position.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/ShipControlMethod.h"
#include "runtime/MemFile.h"

namespace {

// Answers the object as its base class, since the class is named by the text itself. The message
// in error explains a failed load.
std::unique_ptr<CObject> LoadFromText(const std::string& text, CJString* error)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position behind the last byte, so the buffer is rewound before loading.
    buffer->SeekAbsolute(0);
    return std::unique_ptr<CObject>(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, error, true));
}

}  // namespace

TEST(ShipControlMethod, DataNamingTheClassLoadsItWithItsDescription)
{
    struct Case {
        const char* text;
        const char* description;
    };
    // The second case has an empty body, so the description must be the class's own default.
    const Case cases[] = {
        {"CShipControlMethod\r\n{\r\n\tDescription=Tilt to steer\r\n}\r\n", "Tilt to steer"},
        {"CShipControlMethod\r\n{\r\n}\r\n", "<please set a description>"},
    };
    for (const Case& c : cases) {
        CJString error;
        std::unique_ptr<CObject> read = LoadFromText(c.text, &error);
        auto* method = TemplateSafeCast<CShipControlMethod>(read.get());
        // Stops the test before method is dereferenced if nothing was loaded or the object is of
        // another class.
        ASSERT_NE(method, nullptr) << error.GetCharPtr();
        EXPECT_STREQ(method->m_Description.GetCharPtr(), c.description);
    }
}

TEST(ShipControlMethod, TheFixedInputAlwaysGivesTheSamePositionAndClearsTheFlag)
{
    const CShipControlParams starts[] = {{0.0f, true}, {1.0f, false}, {0.25f, true}};
    CShipControlMethod method;
    // Taken by value, because ApplyControls changes the parameters and the table is const.
    for (CShipControlParams params : starts) {
        // The wrap is -225 + 360 = 135, and 135 / 325 is about 0.4154; the starting fraction plays
        // no part.
        method.ApplyControls(params);
        // 45 degrees less 270, brought into -180..180, is 135: 135 / 325 + 0.5.
        EXPECT_FLOAT_EQ(params.m_PositionFraction, 0.9153846f);
        EXPECT_FALSE(params.m_Flag);
    }
}
