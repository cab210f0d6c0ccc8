#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/nrbf/Graph.h"

/// How the .NET generic list (System.Collections.Generic.List`1) looks inside a graph: a system
/// class with `_items` (an array as long as the capacity), `_size` and `_version`.
namespace bh::nrbf::dotnet {

/// The full name of the runtime's core library, which every system class lives in.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// "System.Collections.Generic.List`1[[<element>, <library>]]".
std::string list_type_name(std::string_view element, std::string_view library);
/// The list type name of List<int>.
std::string int32_list_type_name();
/// The capacity a list reaches after n additions to an empty one: 0, 4, 8, 16, ...
int32_t grown_capacity(size_t n);

/// Adds a List<int> whose array is `capacity` long (slots past the items hold 0); returns its id.
int32_t add_int32_list(Graph& graph, std::span<const int32_t> items, int32_t version, int32_t capacity);
/// Adds a List<T> of objects of class `element` in `library`; `elements` are ids already in the
/// graph; slots past them are null. Returns the list's id.
int32_t add_class_list(Graph& graph, const std::string& element, const std::string& library,
                       std::span<const int32_t> elements, int32_t version, int32_t capacity);

/// A list read back: its elements in use (the first `_size` slots) and its change counter.
struct ListView {
    std::vector<Value> items;
    int32_t version = 0;
    int32_t capacity = 0;
};
/// Reads the list a value refers to; a malformed list fails with what is wrong with it ("is not a
/// list object"), for the caller to put after the member's name.
Result<ListView> read_list(const Graph& graph, const Value& list);

}  // namespace bh::nrbf::dotnet
