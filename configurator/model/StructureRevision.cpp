/*
 * Keeps the process-wide structure count in one atomic, so concurrent readers and incrementers
 * never race.
 */
#include "model/StructureRevision.h"

#include <atomic>

namespace mwr {

namespace {
std::atomic<uint64_t> revision{0};
} // namespace

uint64_t structureRevision() { return revision.load(); }

void noteStructureChange() { ++revision; }

} // namespace mwr
