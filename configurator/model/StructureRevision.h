#pragma once
// A count of the structural changes made to the bench models of the process: an equipment,
// a card or a port added, a card's ports reordered. What is worked out once from a model's
// structure (the path search index) keeps the count it was built at and is built again when
// the count has moved. A change to another model only costs such a rebuild, never a stale
// answer, so the count is shared by all models rather than kept in each.
#include <cstdint>

namespace mwr {

uint64_t structureRevision();
void noteStructureChange();

} // namespace mwr
