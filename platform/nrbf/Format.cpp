/*
 * Holds the stateless rules about sizes, type codes, text and record names that parsing relies on.
 * The size and code checks let a reader refuse a bad count or type before acting on it, and
 * valid_utf8() builds on utf8_sequence_length() to check whole strings.
 */
#include "platform/nrbf/Format.h"

namespace bh::nrbf::format {

// A lower bound for testing an element count against the bytes left. It is never 0, so callers may
// divide by it; the default covers the one-byte types as well as Char and Decimal.
size_t min_size(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

// Code 4 is a gap in PrimitiveType, and Null (17) and String (18) are not declarable as
// primitives.
bool valid_member_primitive(uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

// 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5
// upwards would pass U+10FFFF, so these yield 0.
size_t utf8_sequence_length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<uint8_t>(s[i]);
        size_t n = utf8_sequence_length(lead);
        if (n == 0 || i + n > s.size()) return false;
        // The mask keeps the lead byte's payload bits: for E2 82 AC, n is 3 and the mask 0x0F,
        // leaving 2; the two continuation bytes then build 0x20AC.
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            auto c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Two-byte overlong forms were already refused by their lead byte. E0 80 80 gets this far,
        // decodes to 0 and fails here.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        i += n;
    }
    return true;
}

// The reader compares the result with "unknown" to recognise bad kinds, so that text must stay the
// same in both places.
std::string_view record_name(uint8_t kind) {
    switch (kind) {
        case SerializedStreamHeader:
            return "SerializedStreamHeader";
        case ClassWithId:
            return "ClassWithId";
        case SystemClassWithMembers:
            return "SystemClassWithMembers";
        case ClassWithMembers:
            return "ClassWithMembers";
        case SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case BinaryObjectString:
            return "BinaryObjectString";
        case BinaryArray:
            return "BinaryArray";
        case MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case MemberReference:
            return "MemberReference";
        case ObjectNull:
            return "ObjectNull";
        case MessageEnd:
            return "MessageEnd";
        case BinaryLibrary:
            return "BinaryLibrary";
        case ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case ObjectNullMultiple:
            return "ObjectNullMultiple";
        case ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case ArraySingleObject:
            return "ArraySingleObject";
        case ArraySingleString:
            return "ArraySingleString";
        case MethodCall:
            return "MethodCall";
        case MethodReturn:
            return "MethodReturn";
        default:
            return "unknown";
    }
}

}  // namespace bh::nrbf::format
