// Load blocks read from a KTB configuration file: one block per header line, holding the
// binary words of that header's data lines, enriched with what the load protocol needs.
#ifndef XLD_DATA_H
#define XLD_DATA_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int XLD_BLOCK_NAME_SIZE = 52; // header text kept: up to 50 characters
constexpr int XLD_BLOCK_NAME_LENGTH = 50;
constexpr int XLD_TAG_SIZE = 16;
constexpr int XLD_WORD_SIZE = 8;
constexpr int XLD_FLASH_FORMAT_LENGTH = 128;
constexpr int XLD_MM_REQUEST_LENGTH = 32;

// Sections of a KTB file.
enum xld_section { XLD_SECTION_RAM = 0, XLD_SECTION_FLASH_RAM = 1, XLD_SECTION_NVM = 2 };

constexpr uint32_t XLD_ID_HOST_PCI = 0x500;     // the host's own PCI card
constexpr uint32_t XLD_ID_FIRST_SWITCH = 0x501; // the first switch to receive the configuration

struct xld_block {
    char name[XLD_BLOCK_NAME_SIZE] = {};
    uint32_t id = 0;
    uint32_t comset = 0;
    uint16_t index = 0; // rank among the blocks of the same id, from 1
    uint8_t isPci = 0;
    uint16_t count = 0;        // number of blocks of the same id
    std::vector<uint8_t> data; // payload; its size is the block's length
    uint8_t isFlashFormat = 0;
    uint32_t comsetMask = 0;
    uint16_t equipmentId = 0;
    uint16_t cardId = 0;
    int16_t speed = 0; // Mbit/s, 0 when unknown
    uint8_t tag[XLD_TAG_SIZE] = {};

    int32_t length() const { return static_cast<int32_t>(data.size()); }
    // Byte k (0 = most significant) of the word at word position w.
    uint8_t wordByte(size_t w, int k) const { return data[w * XLD_WORD_SIZE + static_cast<size_t>(k)]; }
    size_t wordCount() const { return data.size() / XLD_WORD_SIZE; }
};

// The growable list of blocks, in file order.
struct xld_data {
    std::vector<xld_block> blocks;
    int32_t count() const { return static_cast<int32_t>(blocks.size()); }
};

int xld_data_init(xld_data *list, int *err);
void xld_data_free(xld_data *list);

// Read one section (xld_section) of a KTB text into the list. 0 success, 1 failure with err.
int xld_data_parse_file(xld_data *list, const char *path, int *err, int section);
int xld_data_parse_buffer(xld_data *list, const char *text, int size, int *err, int section);
int xld_data_parse(xld_data *list, FILE *file, int *err, int section);

// Where a KTB text stopped being readable: the line's number (from 1) and its text
// without the line end. Number 0 when no line is to blame.
struct xld_text_position {
    int line = 0;
    std::string text;
};

// The same readings on a text held in memory, naming the line a formatting error stops
// at when `where` is given.
int xld_data_parse_text(xld_data *list, const std::string &text, int *err, int section,
                        xld_text_position *where);
int xld_data_parse_for_mm_read_text(xld_data *list, const std::string &text, int *err,
                                    xld_text_position *where);

// The memory-read request list: one 32-byte state request per header line of the file.
int xld_data_parse_for_mm_read(xld_data *list, const char *path, int *err);

void xld_data_enrich(xld_data *list);

// Selectors of a memory-read request: what the card reports.
enum xld_read_selector { XLD_READ_FLASH = 0, XLD_READ_VERSION = 1, XLD_READ_STATE = 4 };

// Makes the block's data a 32-byte memory-read request: the words 0x0007000004000000 and
// the selector's word, then two zero words.
void xld_fill_read_request(xld_block *block, uint8_t selector);

// The first block with that id, or null.
xld_block *searchForBlock(xld_data *list, uint32_t id);

int xld_block_init(xld_block *block, int size, int *err);
void xld_block_free(xld_block *block, int *err);

#endif
