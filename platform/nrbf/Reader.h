#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/nrbf/Graph.h"

namespace bh::nrbf {

/// Why a stream was refused: where (byte offset from the start) and a plain sentence.
struct ReadError {
    size_t offset = 0;
    std::string message;
    /// "byte 42: the file ends inside a string".
    std::string describe() const;
};

/// Limits that keep a hostile stream from costing much memory or time.
struct ReadLimits {
    size_t max_depth = 64;               ///< objects nested inline inside other objects
    int32_t max_members = 4096;          ///< members of one class
    int32_t max_array_length = 1 << 20;  ///< elements of one array
    size_t max_total_values = 1 << 21;   ///< member and element values in the whole stream
    int32_t max_string_bytes = 1 << 24;  ///< bytes of one string
    int32_t max_rank = 32;               ///< dimensions of one array
};

/// The graph, or the reason there is none.
struct ReadResult {
    std::optional<Graph> graph;
    ReadError error;
    explicit operator bool() const { return graph.has_value(); }
};

/// Reads one object graph (header to message end). Never throws and never recurses; a malformed,
/// truncated or hostile stream yields an error with its offset.
ReadResult read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace bh::nrbf
