// The upload of the players' unsent ratings (CRatingData, progress/Ratings.h) to the catalog: the
// CSV lines of every unsent rating, the form that carries them and what a successful reply marks
// as sent.
#pragma once

#include "runtime/JString.h"

class CPlayerStats;
class CWebTransfer;

// The CSV lines of the player's unsent ratings, in the order of the player's level-set records:
// name, set name, the three grades, tags, percentage. A "," in a text becomes ";" and a line break
// a blank, so every line has exactly six commas.
CJString GetRatingDataForPlayerToSendToServer(CPlayerStats* player);
// The header line and the lines of every profile of the statistics store; empty when no rating is
// unsent.
CJString GetRatingDataToSendToServer();
void MarkAllRatingForPlayerAsSent(CPlayerStats* player);
void MarkAllRatingAsSent();

// A form POST of every unsent rating ("action", "SessionID", "ratings"), not begun; the caller owns
// it and begins it on the "Rate URL". Null when nothing is unsent. Notes which ratings, with which
// values, went into it.
CWebTransfer* SyncRatingsData();
// After a successful reply to the last SyncRatingsData: marks sent the ratings that went into it
// and still hold the values sent (one changed meanwhile is sent next time).
void SyncRatingsFinished();
