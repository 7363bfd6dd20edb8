// The bench side of `korvan_vcard --probe`: one frame of each asked route sent from its
// transmitter through the words the cards hold now, without counting it or queuing it
// anywhere, and what became of it. No I/O: the request's text in, the answer's text out.
//
// Request, one item a line: "card EQUIPMENT.CARD" for every bench card the route map knows,
// "route ID TRANSMITTER" (TRANSMITTER: EQUIPMENT.CARD.PORT, a bench card's port or the
// Extern port cabled to one), then "end".
// Answer: "bench ok" or "not this bench: WHY"; then per route "route ID", its "reached PORT"
// lines (every port the frame ended at, full names; an Extern port for a frame leaving the
// bench), its "lost CARD PORT: REASON" lines, or "no transmitter"; then "end".
#ifndef KORVAN_PLATFORM_BENCHPROBE_H
#define KORVAN_PLATFORM_BENCHPROBE_H

#include "cardmodel/CardTables.h"
#include "vcard/BenchTopology.h"

#include <string>
#include <vector>

namespace korvan::vcard {

std::string answerProbe(const BenchTopology &topology,
                        const std::vector<const cardmodel::CardTable *> &tablesOf,
                        const std::string &request);

} // namespace korvan::vcard

#endif
