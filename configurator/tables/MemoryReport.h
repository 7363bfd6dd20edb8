#pragma once
// The memory report: for every bench card, its traffic routes and the base-station memory
// their frame buffers take.
#include <string>

namespace mwr {

class Card;
class System;

// The report text of one card.
std::string memoryReportOfCard(const std::string& equipmentName, const Card& card);
// The report of every bench card, equipment by equipment.
std::string memoryReport(const System& system);
// Writes the report of every bench card, equipment by equipment, at path (replacing it).
// A path that cannot be written throws "Error - cannot write the file " + path.
void print_memory(const System& system, const std::string& path);

} // namespace mwr
