// Figures of the card's events lists: the cost per id of adding many event ids to a list
// and of deleting that list, for 1,000 to 100,000 ids. The cost per id stays flat when
// adding an id costs the same whatever the card already holds (before, every addition
// rebuilt the whole watch filter from every id of every list: the cost per id grew in
// proportion to the ids held, and adding n ids took time in n squared).
#include "vcard/Board.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr korvan::vcard::ClientId kOwner = 1;

double nsPer(Clock::duration elapsed, uint32_t count) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / count;
}

} // namespace

int main() {
    std::printf("%10s %18s %21s\n", "ids", "add, ns per id", "delete, ns per id");
    double tenThousand = 0;
    double last = 0;
    for (uint32_t ids : {1000u, 10000u, 100000u}) {
        korvan::vcard::Board board;
        const uint32_t list = board.createList(kOwner, 10);
        const auto start = Clock::now();
        for (uint32_t id = 0; id < ids; ++id)
            board.addEvent(kOwner, list, 0x10000 + id * 7);
        const auto added = Clock::now();
        board.deleteList(kOwner, list);
        const auto deleted = Clock::now();
        const double addNs = nsPer(added - start, ids);
        std::printf("%10u %18.1f %21.1f\n", ids, addNs, nsPer(deleted - added, ids));
        if (ids == 10000u)
            tenThousand = addNs;
        last = addNs;
    }
    // Small lists stay in the processor's caches: the ratio is taken from 10,000 ids up.
    std::printf("cost per id at 100,000 ids / at 10,000 ids: %.1f (flat: about 1; in proportion to the ids "
                "held it would be 10)\n",
                last / tenThousand);
    return 0;
}
