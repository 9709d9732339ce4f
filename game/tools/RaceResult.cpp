/*
 * Puts a race's figures into text: one JSON object, a sentence for the race and a line for the
 * chest room after it. The fixed parts are formatted into stack buffers with snprintf, which cuts
 * text that is too long instead of running past the end. The shop draws, whose number varies, are
 * appended to a growing string.
 */
#include "game/tools/RaceResult.h"

#include <cstdio>

#include "game/config/RewardKey.h"

// The player's win is tested first, so it stands even when aiWon is set too. An ordinary level
// that was not won goes to "ai" even with aiWon false; only a bonus level needs aiWon for that.
const char* RaceResult::Winner() const {
    // A bonus level lost by dying is nobody's; its computer lanes still race, and one
    // of them finishing first wins it.
    if (playerWon) return "player";
    return bonus && !aiWon ? "none" : "ai";
}

// The object is built in pieces that are valid JSON only once joined: the first ends in a comma,
// the second opens the shop_draws array, and the return closes both array and object.
std::string RaceResult::ToJson() const {
    char line[640];
    std::snprintf(line, sizeof line,
                  "{\"name\":\"%s\",\"level\":%d,\"bonus\":%s,\"winner\":\"%s\",\"seconds\":%.2f,"
                  "\"deaths\":%d,\"portals\":%d,\"apples\":%d,\"boosts\":%d,\"crystals\":%d,"
                  "\"keys\":%d,\"start_taps\":%d,\"keys_held\":%d,\"revive_offers\":%d,"
                  "\"revived\":%d,\"revive_declined\":%d,\"balance_start\":%d,\"balance_end\":%d,"
                  "\"stranded\":%d,",
                  name.c_str(), level, bonus ? "true" : "false", Winner(), seconds, deaths, portals,
                  apples, boosts, crystals, keys, startTaps, keysHeld, reviveOffers, revived,
                  reviveDeclined, balanceAtStart, balanceAtEnd, static_cast<int>(strands.size()));
    std::string out = line;
    const CrystalLedger& l = ledger;
    std::snprintf(line, sizeof line,
                  "\"payouts\":{\"level\":%d,\"bonus\":%d,\"revive\":%d,\"chest_room\":%d,"
                  "\"box\":%d,\"shop_prize\":%d,\"other\":%d,\"total\":%d},"
                  "\"prices\":{\"shop_draws\":%d,\"total\":%d},\"shop_draws\":[",
                  l.level, l.bonus, l.revive, l.chestRoom, l.box, l.shopPrize, l.other, l.Payouts(),
                  l.shopPrices, l.Prices());
    out += line;
    // The comma goes before every draw but the first, so no draws leave an empty array.
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const ShopDraw& d = draws[i];
        std::snprintf(line, sizeof line,
                      "%s{\"cost\":%d,\"before\":%d,\"after\":%d,\"prize\":\"%s\",\"unlocked\":%s}",
                      i ? "," : "", d.cost, d.before, d.after, RewardKeyName(d.prize).c_str(),
                      d.unlocked ? "true" : "false");
        out += line;
    }
    return out + "]}";
}

std::string RaceResult::Summary() const {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "Level %d%s: %s in %.1f s; the player ate %d apples (%d boosts), picked up %d "
        "keys, died %d times (revived %d of %d offers); %d crystals picked up on the level, "
        "%d in hand at the start",
        level, bonus ? " (bonus)" : "",
        playerWon         ? "the player won"
        : bonus && !aiWon ? "the player did not finish"
                          : "a computer walker won",
        seconds, apples, boosts, keys, deaths, revived, reviveOffers, crystals, balanceAtStart);
    std::string out = line;
    // A draw costing 100 from a balance of 250 reads "for 100 crystals (250 -> 150)"; several
    // draws follow one another in list order.
    for (const ShopDraw& d : draws)
        out += "; before it the shop drew " + RewardKeyName(d.prize) + " for " +
               std::to_string(d.cost) + " crystals (" + std::to_string(d.before) + " -> " +
               std::to_string(d.after) + ")";
    return out;
}

std::string RaceResult::ChestRoomSummary() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "After level %d, the chest room: %d chests opened, crystals %d -> %d", level,
                  chestsOpened, crystalsBefore, crystalsAfter);
    return line;
}
