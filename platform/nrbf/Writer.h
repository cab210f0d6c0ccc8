#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nrbf/Graph.h"

namespace bh::nrbf {

/// The bytes, or why the graph could not be written (a value that does not fit its declared
/// type, a reference to an object the graph lacks).
struct WriteResult {
    std::vector<uint8_t> bytes;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Writes the graph as the .NET serializer would lay it out: header (root id 1), then each object
/// in the order it was first referenced (breadth first), a library record just before the first
/// record that needs it, ids renumbered from one counter shared by objects and libraries, the
/// first object of a class with its member names and types and later ones as ClassWithId,
/// strings inline at first use, null runs in arrays folded, and the message end last.
WriteResult write(const Graph& graph);

}  // namespace bh::nrbf
