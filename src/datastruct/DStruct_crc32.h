// CRC-32 routines behind CalcNextCRC32 and CRC32ofBuffer: the byte-table
// routine every CPU runs, and a carry-less-multiply routine that x86-64 CPUs
// with PCLMULQDQ run over the bulk of long buffers. Private to the library;
// the tests include it to cover both routines on one machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kro::DStruct::detail {

// The reflected CRC-32 register after n more bytes, sixteen bytes per step
// through lookup tables.
std::uint32_t Crc32Table(const std::uint8_t* p, std::size_t n, std::uint32_t crc);

// True when the library was built for x86-64 and this CPU has PCLMULQDQ and
// SSE4.1.
bool Crc32CarrylessSupported();

// The register after n more bytes by carry-less multiplication. n must be a
// nonzero multiple of 64 and p 16-byte aligned; call only when supported.
std::uint32_t Crc32Carryless(const std::uint8_t* p, std::size_t n, std::uint32_t crc);

// Whether buffers take the carry-less routine where the CPU supports it
// (the default). Tests turn it off to cover the table routine everywhere.
void SetCrc32CarrylessEnabled(bool enabled);
// True when buffers currently take the carry-less routine.
bool Crc32CarrylessInUse();

}  // namespace kro::DStruct::detail
