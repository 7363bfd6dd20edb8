/*
 * Reads the constraint XML document and writes its constants into every card of every equipment of
 * the System. readConstraintDocument walks the root's first child as the TX element and its next
 * sibling as the RX element, taking the first child of each as the timing element, and treats the
 * element after RX as the frame constants. For each direction, readDirection collects the values
 * into a DirectionTiming before any card is touched, and the add_ functions then copy them card by
 * card. Each failure throws mwr_text_exception, either with the syntax message or with the bad ram
 * type.
 */
#include "tables/ConstraintDocument.h"

#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/System.h"
#include "xml/DocumentHelpers.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include <tinyxml2.h>

namespace mwr {

namespace {

const char* const SYNTAX_INCORRECT = "File XML syntax incorrect";
const char* const BAD_RAM_TYPE = "Error - Bad Ram type : ";
const char* const TX_TAG = "KORVAN_TX";
const char* const RX_TAG = "KORVAN_RX";
const char* const RLDRAM3_TEXT = "RLDRAM3";
const char* const DDR3_TEXT = "DDR3";
// These are the values stored in Card::ramType for the two accepted Type texts.
const uint32_t RLDRAM3 = 1;
const uint32_t DDR3 = 0;

// The constants of one direction, read in document attribute order.
struct DirectionTiming {
    uint32_t ramType = 0;
    uint32_t bsTimePerObject = 0;
    uint32_t timePerObject = 0;
    uint32_t timePer4LinesBlock = 0;
};

// Exact, case-sensitive; a missing Type is refused like any other word.
uint32_t readRamType(const tinyxml2::XMLElement& element) {
    const char* text = element.Attribute("Type");
    // The null check keeps strcmp away from a missing attribute; a missing Type falls through to
    // the throw with an empty name.
    if (text && std::strcmp(text, RLDRAM3_TEXT) == 0)
        return RLDRAM3;
    if (text && std::strcmp(text, DDR3_TEXT) == 0)
        return DDR3;
    throw mwr_text_exception(std::string(BAD_RAM_TYPE) + (text ? text : ""));
}

uint32_t readNumber(const tinyxml2::XMLElement& element, const char* name) {
    // The attribute text, which may be absent, goes straight to hexStrToUInt.
    return hexStrToUInt(element.Attribute(name));
}

DirectionTiming readDirection(const tinyxml2::XMLElement& element) {
    DirectionTiming timing;
    // The ram type is read first, so a bad Type throws before any number is parsed and before any
    // card changes.
    timing.ramType = readRamType(element);
    timing.bsTimePerObject = readNumber(element, "BsTimePerObject");
    timing.timePerObject = readNumber(element, "TimePerObject");
    timing.timePer4LinesBlock = readNumber(element, "TimePer4LinesBlock");
    return timing;
}

void forEachCard(System& system, const std::function<void(Card&)>& apply) {
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            apply(*card);
}

const tinyxml2::XMLElement& present(const tinyxml2::XMLElement* element) {
    if (!element)
        throw mwr_text_exception(SYNTAX_INCORRECT);
    return *element;
}

} // namespace

void add_tx_data_constraint(System& system, const tinyxml2::XMLElement& element) {
    DirectionTiming timing = readDirection(element);
    forEachCard(system, [&timing](Card& card) {
        card.ramType = timing.ramType;
        card.txBsTimePerObject = timing.bsTimePerObject;
        card.txTimePerObject = timing.timePerObject;
    });
}

void add_rx_data_constraint(System& system, const tinyxml2::XMLElement& element) {
    DirectionTiming timing = readDirection(element);
    forEachCard(system, [&timing](Card& card) {
        card.ramType = timing.ramType;
        card.rxBsTimePerObject = timing.bsTimePerObject;
        card.rxTimePerObject = timing.timePerObject;
        card.rxTimePer4LinesBlock = timing.timePer4LinesBlock;
    });
}

void add_system_info(System& system, const tinyxml2::XMLElement& element) {
    // All three values are read before the loop, so a parse failure leaves every card unchanged.
    uint32_t encapsSize = readNumber(element, "EncapsSize");
    uint32_t interframe = readNumber(element, "Interframe");
    uint32_t internalClock = readNumber(element, "InternalClock");
    forEachCard(system, [&](Card& card) {
        card.encapsSize = encapsSize;
        card.interframe = interframe;
        card.internalClock = internalClock;
    });
}

void readConstraintDocument(System& system, const tinyxml2::XMLDocument& document) {
    // A parse error reported by tinyxml2 becomes the same syntax message as a missing element.
    if (document.Error())
        throw mwr_text_exception(SYNTAX_INCORRECT);
    const tinyxml2::XMLElement& root = present(document.RootElement());
    const tinyxml2::XMLElement& tx = present(root.FirstChildElement());
    // The timing child is fetched before the tag check, so a TX element without children fails
    // with the syntax message even when its name is also wrong.
    const tinyxml2::XMLElement& txTiming = present(tx.FirstChildElement());
    check_tag_name(&tx, TX_TAG);
    // The cards get the TX values before RX is even looked at, so a later failure leaves them
    // holding these values.
    add_tx_data_constraint(system, txTiming);

    const tinyxml2::XMLElement& rx = present(tx.NextSiblingElement());
    const tinyxml2::XMLElement& rxTiming = present(rx.FirstChildElement());
    check_tag_name(&rx, RX_TAG);
    add_rx_data_constraint(system, rxTiming);

    // Only the third element is read; anything after it is ignored.
    add_system_info(system, present(rx.NextSiblingElement()));
}

} // namespace mwr
