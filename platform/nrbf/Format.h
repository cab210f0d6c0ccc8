#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/nrbf/Graph.h"

// Record kinds and small helpers that the reader and the writer share.
namespace bh::nrbf::format {

enum Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// Bytes one value of the type takes at least (Char, Decimal: one or more).
size_t min_size(PrimitiveType t);
/// True for the types a member or an array element may be declared as.
bool valid_member_primitive(uint8_t code);
/// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view s);
/// Byte length of the UTF-8 sequence that starts with lead, or 0 if lead cannot start one.
size_t utf8_sequence_length(uint8_t lead);
std::string_view record_name(uint8_t kind);

}  // namespace bh::nrbf::format
