// Connection-list operations on single atom records, shared by the files of
// the connection table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kro/chemistry/CStruct.h"

namespace kro::CStruct::cstruct_detail {

// EnterConn on one record: a slot holding j takes the type, else the first
// empty slot takes j and the type. False (nothing changed) when the list is
// full without j.
inline bool Enter(CTElem& a, std::int32_t j, std::int32_t type) {
    auto& conn = a.Conn.Raw();
    auto& types = a.BondType.Raw();
    for (std::size_t s = 0; s < conn.size(); ++s) {
        if (conn[s] == j || conn[s] == 0) {
            conn[s] = static_cast<std::uint8_t>(j);
            types[s] = static_cast<std::uint8_t>(type);
            return true;
        }
    }
    return false;
}

// Whether Enter(a, j, ...) would succeed.
inline bool HasRoomFor(const CTElem& a, std::int32_t j) {
    for (std::uint8_t c : a.Conn.Raw())
        if (c == j || c == 0) return true;
    return false;
}

inline bool Lists(const CTElem& a, std::int32_t j) {
    for (std::uint8_t c : a.Conn.Raw())
        if (c == j) return true;
    return false;
}

// The type of the first slot holding j, 0 when none does.
inline std::int32_t TypeOf(const CTElem& a, std::int32_t j) {
    for (std::size_t s = 0; s < a.Conn.Raw().size(); ++s)
        if (a.Conn.Raw()[s] == j) return a.BondType.Raw()[s];
    return 0;
}

inline std::int32_t FreeSlots(const CTElem& a) {
    std::int32_t n = 0;
    for (std::uint8_t c : a.Conn.Raw()) n += c == 0;
    return n;
}

// Empties every slot holding j (the slots stay where they are).
inline bool RemoveEntries(CTElem& a, std::int32_t j) {
    bool any = false;
    for (std::size_t s = 0; s < a.Conn.Raw().size(); ++s)
        if (a.Conn.Raw()[s] == j) {
            a.Conn.Raw()[s] = 0;
            a.BondType.Raw()[s] = 0;
            any = true;
        }
    return any;
}

inline void PutInFirstEmpty(CTElem& a, std::int32_t j, std::int32_t type) {
    for (std::size_t s = 0; s < a.Conn.Raw().size(); ++s)
        if (a.Conn.Raw()[s] == 0) {
            a.Conn.Raw()[s] = static_cast<std::uint8_t>(j);
            a.BondType.Raw()[s] = static_cast<std::uint8_t>(type);
            return;
        }
}

inline void Renumber(CTElem& a, std::int32_t from, std::int32_t to) {
    for (std::uint8_t& c : a.Conn.Raw())
        if (c == from) c = static_cast<std::uint8_t>(to);
}

// Empties a slot that repeats a neighbour of an earlier slot.
inline void DropRepeats(CTElem& a) {
    auto& conn = a.Conn.Raw();
    for (std::size_t s = 1; s < conn.size(); ++s)
        for (std::size_t e = 0; e < s && conn[s] != 0; ++e)
            if (conn[e] == conn[s]) {
                conn[s] = 0;
                a.BondType.Raw()[s] = 0;
            }
}

// Moves the non-empty slots to the front, keeping their order.
inline void Pack(CTElem& a) {
    auto& conn = a.Conn.Raw();
    auto& types = a.BondType.Raw();
    std::size_t to = 0;
    for (std::size_t s = 0; s < conn.size(); ++s)
        if (conn[s] != 0) {
            conn[to] = conn[s];
            types[to] = types[s];
            ++to;
        }
    for (; to < conn.size(); ++to) conn[to] = types[to] = 0;
}

}  // namespace kro::CStruct::cstruct_detail
