// The one thing the engine assumes of the machine's byte order: it is little-endian.
// CommonPrefix in natural_order.cpp reads four UTF-16 units as one 64-bit word and takes
// the lowest differing bits as the first differing unit. Every target the programs are built
// for (x86-64 Linux, x86-64 Windows) is little-endian; a big-endian one would swap that word
// first. Every file that relies on the byte order includes this header.
#pragma once

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "the engine reads UTF-16 text a 64-bit word at a time, lowest unit first");
