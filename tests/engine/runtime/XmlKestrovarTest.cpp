/*
 * Checks that characters not allowed in an XML name each become one underscore, and that the tag
 * makers wrap a name in brackets without changing the name.
 */
#include <gtest/gtest.h>

#include "runtime/XmlKestrovar.h"

TEST(XmlKestrovar, LegalNamesAndTags)
{
    EXPECT_STREQ(ConvertToLegalXmlName("Is It Done?").GetCharPtr(), "Is_It_Done_");
    EXPECT_STREQ(ConvertToLegalXmlName("Tom & Jerry's").GetCharPtr(), "Tom___Jerry_s");
    CJString name("Score");
    CJString tag;
    MakeXmlOpeningTag(&tag, name);
    EXPECT_STREQ(tag.GetCharPtr(), "<Score>");
    MakeXmlClosingTag(&tag, name);
    EXPECT_STREQ(tag.GetCharPtr(), "</Score>");
    // Unchanged source: the copy is written, not the shared block.
    EXPECT_STREQ(name.GetCharPtr(), "Score");
}
