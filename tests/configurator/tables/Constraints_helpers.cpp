/*
 * Builds a constraint document text: KORVAN_TX and KORVAN_RX, each with one RAM element carrying
 * the given Type and fixed hexadecimal timings, then a SYSTEM element whose attributes are
 * inserted verbatim from systemInfo.
 */
#include "Constraints.h"

namespace mwr::test {

std::string constraintDocument(const std::string& txType, const std::string& rxType,
                               const std::string& systemInfo) {
    // The two RAM elements differ only in Type and TimePer4LinesBlock, 0x3 for transmit and 0x8
    // for reception, so a stored value shows which part it came from.
    return "<KORVAN_CONSTRAINTS>"
           "<KORVAN_TX><RAM Type=\"" +
           txType +
           "\" BsTimePerObject=\"0xA\" TimePerObject=\"0x14\" TimePer4LinesBlock=\"0x3\"/>"
           "</KORVAN_TX>"
           "<KORVAN_RX><RAM Type=\"" +
           rxType +
           "\" BsTimePerObject=\"0xA\" TimePerObject=\"0x14\" TimePer4LinesBlock=\"0x8\"/>"
           "</KORVAN_RX>"
           "<SYSTEM " +
           systemInfo +
           "/>"
           "</KORVAN_CONSTRAINTS>";
}

} // namespace mwr::test
