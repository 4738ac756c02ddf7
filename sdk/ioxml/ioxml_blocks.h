// Blocks that the XML layer's messages carry from the worker to the window.
// Each starts with the live number of the connection that posted it; the
// window side delivers a block only while its object is linked under it.
#ifndef IOXML_BLOCKS_H
#define IOXML_BLOCKS_H

#include <stdint.h>
#include <stdlib.h>

#include "vxxml.h"

namespace vxlapi {

struct TIoXmlBlockHead {
    uint64_t Number;
};

struct TIoXmlConnectedBlock {
    TIoXmlBlockHead Head;
    uint8_t Request;
};

struct TIoXmlValuesBlock {
    TIoXmlBlockHead Head;
    vxxml_values_t *Values;
    vxxml_values_count_t *Counts;
    char Host[16];
    int Port;
};

struct TIoXmlSetupBlock {
    TIoXmlBlockHead Head;
    vxxml_setup_t *Setup;
    vxxml_setup_count_t *Counts;
    char Host[16];
    int Port;
    uint8_t Request;
};

struct TIoXmlErrorBlock {
    TIoXmlBlockHead Head;
    uint8_t Operation;
    vx_error_t Error;
};

// Blocks are plain memory: calloc'd by the worker side, free'd by the
// window side (or by the poster when the message cannot be queued).
template <class Block> Block *IoXmlNewBlock(uint64_t number) {
    Block *b = static_cast<Block *>(calloc(1, sizeof(Block)));
    if (b != nullptr) b->Head.Number = number;
    return b;
}

} // namespace vxlapi

#endif
