/*
 * Runs both system message functions under CatchFatal and checks the printed line, and that only
 * FatalSystemMessage exits, with status -1.
 */
#include "FatalCatcher.h"

TEST(Fatal, SystemMessageFormatAndStatus)
{
    FatalResult r = CatchFatal([] { FatalSystemMessage("Fatal Error", "Bad data"); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.output, "SYSTEM MESSAGE: Fatal Error ... Bad data\n");
}

TEST(Fatal, ShowSystemMessageDoesNotExit)
{
    FatalResult r = CatchFatal([] { ShowSystemMessage("Title", "Text"); });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.output, "SYSTEM MESSAGE: Title ... Text\n");
}
