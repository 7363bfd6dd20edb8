// Enrichment of the load blocks: per card, the rank and number of its blocks, the
// communication sets it will report as initialised, the identity it must answer with,
// and the link speed of the first switch.
#include "xld_data.h"

#include <cstring>

namespace {

const uint8_t kHeadWordKind = 0x07;     // byte 1 of a comset head word
const uint8_t kIdentityWordKind = 0x06; // byte 1 of an identity word
const uint8_t kSpeedWordKind = 0x1A;    // byte 1 of a port speed word
const int kEquipmentByte = 5;
const int kCardByte = 6;
const int kComsetByte = 4;
const uint8_t kFirstSwitchPortWord[XLD_WORD_SIZE] = {0x60, 0x31, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFE};
const int16_t kSpeedByIndex[] = {10, 100, 1000, 10000};

struct CardRecord {
    uint32_t id = 0;
    uint16_t count = 0;
    uint32_t comsetMask = 0;
    uint16_t equipmentId = 0;
    uint16_t cardId = 0;
};

CardRecord &recordFor(std::vector<CardRecord> &records, uint32_t id) {
    for (CardRecord &record : records) {
        if (record.id == id) {
            return record;
        }
    }
    records.emplace_back();
    records.back().id = id;
    return records.back();
}

bool isComsetBlock(const xld_block &block) {
    return block.wordCount() > 0 && block.wordByte(0, 1) == kHeadWordKind;
}

// Position of the first word of kind (byte 0 zero, byte 1 the kind), searching every word
// but the last; -1 when there is none.
long findWordOfKind(const xld_block &block, uint8_t kind, size_t limit) {
    for (size_t w = 0; w < limit; ++w) {
        if (block.wordByte(w, 0) == 0 && block.wordByte(w, 1) == kind) {
            return static_cast<long>(w);
        }
    }
    return -1;
}

void countBlock(CardRecord &record, const xld_block &block) {
    ++record.count;
    if (!isComsetBlock(block)) {
        record.comsetMask |= 1u;
        return;
    }
    uint8_t comset = block.wordByte(0, kComsetByte);
    // The mask holds the 32 sets a state answer is compared on.
    if (comset < 32) {
        record.comsetMask |= 1u << comset;
    }
    long identity = findWordOfKind(block, kIdentityWordKind, block.wordCount());
    if (identity >= 0) {
        record.equipmentId = block.wordByte(static_cast<size_t>(identity), kEquipmentByte);
        record.cardId = block.wordByte(static_cast<size_t>(identity), kCardByte);
    }
}

bool holdsFirstSwitchPortWord(const xld_block &block, size_t limit) {
    for (size_t w = 0; w < limit; ++w) {
        if (std::memcmp(&block.data[w * XLD_WORD_SIZE], kFirstSwitchPortWord, XLD_WORD_SIZE) == 0) {
            return true;
        }
    }
    return false;
}

// The first switch's speed, from its port words when no header of it names one.
void enrichSpeed(xld_data *list) {
    for (const xld_block &block : list->blocks) {
        if (!block.isFlashFormat && block.id == XLD_ID_FIRST_SWITCH && block.speed != 0) {
            return;
        }
    }
    for (xld_block &block : list->blocks) {
        if (block.isFlashFormat || block.id != XLD_ID_FIRST_SWITCH || block.wordCount() == 0) {
            continue;
        }
        size_t limit = block.wordCount() - 1;
        if (!holdsFirstSwitchPortWord(block, limit)) {
            continue;
        }
        long word = findWordOfKind(block, kSpeedWordKind, limit);
        if (word < 0) {
            continue;
        }
        unsigned index = block.wordByte(static_cast<size_t>(word), 7) & 0x0Fu;
        if (index < sizeof kSpeedByIndex / sizeof kSpeedByIndex[0]) {
            block.speed = kSpeedByIndex[index];
        }
    }
}

} // namespace

void xld_data_enrich(xld_data *list) {
    if (list == nullptr) {
        return;
    }
    std::vector<CardRecord> records;
    for (const xld_block &block : list->blocks) {
        if (!block.isFlashFormat) {
            countBlock(recordFor(records, block.id), block);
        }
    }
    for (const CardRecord &record : records) {
        uint16_t index = 0;
        for (xld_block &block : list->blocks) {
            if (block.isFlashFormat || block.id != record.id) {
                continue;
            }
            block.index = ++index;
            block.count = record.count;
            block.comsetMask = record.comsetMask;
            block.equipmentId = record.equipmentId;
            block.cardId = record.cardId;
        }
    }
    enrichSpeed(list);
}
