/*
 * Walks each bench card's status reports from the card itself, using the output bits of its
 * base-station template as the emit mask. A card with no template goes to loseAll with kNoTemplate
 * instead, and one WalkPlan is reused with only the emitter and mask changed.
 */
#include "KindChecks.h"

namespace korvan::verify {
namespace {

constexpr const char* kNoTemplate = "the card's base station has no status-report template";
// Top 16 bits of the first word of the card-level status-report template: its output bits.
constexpr std::uint16_t kCardTemplateMask = 0x0100;

bool templateMask(const cardmodel::CardTable* table, std::uint32_t& mask) {
    if (!table)
        return false;
    for (std::uint64_t word : table->baseStation) {
        // The first word whose top 16 bits equal kCardTemplateMask wins, and its low 32 bits
        // become the mask: e.g. 0x0100'0000'0000'0006 gives mask 0x6, that is, bits 1 and 2.
        if ((word >> 48) == kCardTemplateMask) {
            mask = static_cast<std::uint32_t>(word & 0xFFFF'FFFFULL);
            return true;
        }
    }
    return false;
}

} // namespace

RouteVerdict checkStatusReports(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    WalkPlan plan;
    plan.routeId = route.id;
    plan.receivers.insert(route.receivers.begin(), route.receivers.end());
    for (const BenchCard* card : benchCards(input)) {
        const std::string from = cardLabel(input, *card);
        std::uint32_t mask = 0;
        if (!templateMask(input.tablesOf(*card), mask)) {
            loseAll(verdict, route, kNoTemplate, from);
            continue;
        }
        plan.emitter = card;
        plan.emitMask = mask;
        recordWalk(verdict, walkRoute(input, plan), route.receivers, from);
    }
    return verdict;
}

} // namespace korvan::verify
