#pragma once
// The constraint document: the timing constants of the card hardware that the policing
// check needs. Each element's values go into every card of the System.
namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace mwr {

class System;

// The transmission element: ram type, per-object access times (its line-block time is
// checked but not used).
void add_tx_data_constraint(System& system, const tinyxml2::XMLElement& element);
// The reception element: ram type, per-object access times and line-block time. Its ram
// type is the one kept: one frame memory serves both directions.
void add_rx_data_constraint(System& system, const tinyxml2::XMLElement& element);
// The frame constants: EncapsSize, Interframe, InternalClock.
void add_system_info(System& system, const tinyxml2::XMLElement& element);

// The whole document: KORVAN_TX, KORVAN_RX and the frame constants, in this order, below
// the root. A missing element throws "File XML syntax incorrect", a misnamed one the tag
// check's text; values are checked as each element is read.
void readConstraintDocument(System& system, const tinyxml2::XMLDocument& document);

} // namespace mwr
